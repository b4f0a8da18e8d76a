#pragma once
// Textures of the GPU display list.
//
// Our GPU texture format is PNG: a texture file is a PNG picture, loaded at
// scale 1 (one texture pixel is one stage pixel at scale 1) and without
// mipmaps. The pixels are kept on the CPU side (premultiplied) and uploaded
// to the renderer the first time they are drawn (the software renderer
// draws from them as they are); the load reports the upload done in a later
// frame, as a GPU upload would.
//
// A Texture is a rectangle of a shared picture (TextureData): a whole PNG, a
// named region of an atlas, or a one-pixel solid colour stretched to any size.
// A region may be trimmed: the texture then stands for a larger picture of
// width() x height() and the stored pixels cover content() inside it.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "runtime/core/geom.h"
#include "runtime/gpu/bitmap.h"

namespace rt::gpu {

class TextureData;

// Where a renderer keeps its uploads; it frees them when the picture goes.
class UploadOwner {
 public:
  virtual ~UploadOwner() = default;
  virtual void release(TextureData& data) = 0;
};

// The pixels of one picture and its upload, if any. They are given straight
// (not premultiplied) and kept premultiplied, as the software renderer
// composites them (it draws from them without a copy); a solid colour keeps
// its one straight pixel.
class TextureData {
 public:
  explicit TextureData(Bitmap pixels, std::string name, bool solid = false);
  ~TextureData();
  TextureData(const TextureData&) = delete;
  TextureData& operator=(const TextureData&) = delete;

  int width() const { return pixels_.width; }
  int height() const { return pixels_.height; }
  const Bitmap& pixels() const { return pixels_; }
  const std::string& name() const { return name_; }
  // A one-pixel solid colour: drawn as coloured geometry, never uploaded.
  bool solid() const { return solid_; }
  // True when every pixel in the rectangle is fully opaque.
  bool opaque(const Rectangle& region) const;

  bool disposed() const { return disposed_; }
  // Frees the pixels and the upload; textures over this picture draw nothing.
  void dispose();

  // The renderer's upload (an opaque handle) and the owner that frees it.
  void* upload() const { return upload_; }
  void setUpload(void* handle, std::weak_ptr<UploadOwner> owner) {
    releaseUpload();  // another renderer's upload goes first
    upload_ = handle;
    uploadOwner_ = std::move(owner);
  }
  void clearUpload() {
    upload_ = nullptr;
    uploadOwner_.reset();
  }

 private:
  void releaseUpload();

  Bitmap pixels_;
  std::string name_;
  bool solid_ = false;
  bool disposed_ = false;
  void* upload_ = nullptr;
  std::weak_ptr<UploadOwner> uploadOwner_;
};

class Texture {
 public:
  // A region of `data` (pixels of the picture) standing for a picture of
  // width x height whose stored pixels cover `content` inside it.
  Texture(std::shared_ptr<TextureData> data, Rectangle region, Rectangle content, double width, double height,
          std::string name);

  // A whole PNG picture. On failure gives none, traces the message and, when
  // `error` is given, stores it there. `onUploaded` runs in a later frame
  // while the texture still exists.
  static std::shared_ptr<Texture> fromPng(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                          std::string* error = nullptr,
                                          std::function<void()> onUploaded = {});
  // A picture held in memory (straight ARGB).
  static std::shared_ptr<Texture> fromBitmap(Bitmap pixels, std::string name = {});
  // A texture of one solid colour (0xAARRGGBB, straight alpha), w x h.
  static std::shared_ptr<Texture> solid(double width, double height, std::uint32_t argb);

  // The size of the picture the texture stands for (the untrimmed size).
  double width() const { return width_; }
  double height() const { return height_; }
  // The stored pixels in the shared picture, in its pixels.
  const Rectangle& region() const { return region_; }
  // Where the stored pixels lie inside the picture (its own coordinates).
  const Rectangle& content() const { return content_; }
  const std::string& name() const { return name_; }
  bool opaque() const { return opaque_; }
  const std::shared_ptr<TextureData>& data() const { return data_; }

  bool disposed() const { return data_->disposed(); }
  // Disposes the shared picture: every texture of it draws nothing after.
  void dispose() { data_->dispose(); }

 private:
  std::shared_ptr<TextureData> data_;
  Rectangle region_;
  Rectangle content_;
  double width_;
  double height_;
  std::string name_;
  bool opaque_;
};

// Runs `done` in a later frame, unless `alive` has expired by then.
void reportUploadLater(std::weak_ptr<const void> alive, std::function<void()> done);

}  // namespace rt::gpu
