#pragma once
// Pixel data and the bitmap that shows it.
//
// BitmapData holds premultiplied ARGB32 (cairo's format, native byte order).
// Colours in and out of the API are unpremultiplied 0xAARRGGBB. Every
// operation clips to the buffers; after dispose() operations do nothing and
// reads give 0. Bitmaps that show a BitmapData are redrawn when it changes.
//
// A writer that fills the pixels itself (the video decoder) writes through
// pixels() and then calls markChanged().
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/geom.h"
#include "runtime/display/display_object.h"
#include "runtime/display/types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt::display {

class Bitmap;

class BitmapData {
 public:
  // The largest side accepted (larger requests give a 0 × 0 buffer).
  static constexpr int MAX_SIDE = 8192;

  // width × height filled with `fill`. transparent false keeps alpha at 255.
  static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                            std::uint32_t fill = 0);
  // Decodes PNG bytes; nullptr with a message in *error when they are not a
  // readable PNG or the image is too large.
  static std::shared_ptr<BitmapData> fromPng(std::span<const std::uint8_t> bytes,
                                             std::string* error = nullptr);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  bool disposed() const { return surface_ == nullptr; }
  Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

  std::uint32_t getPixel32(int x, int y) const;
  void setPixel32(int x, int y, std::uint32_t argb);
  void fillRect(const Rectangle& r, std::uint32_t argb);

  // Copies src's srcRect to destPoint. With an alpha source, each pixel's
  // alpha is multiplied by the alpha source's pixel at alphaPoint + (the same
  // offset). mergeAlpha paints over the pixels underneath instead of
  // replacing them.
  void copyPixels(const BitmapData& src, const Rectangle& srcRect, Point destPoint,
                  const BitmapData* alphaSrc = nullptr, Point alphaPoint = {},
                  bool mergeAlpha = false);

  // Draws an object (with its children) into the pixels. `m` maps the
  // object's space to pixels; the object's own transform, colour transform
  // and visibility are not used, its children's are. `ct` applies on top.
  // Bitmaps inside follow their own smoothing setting.
  void draw(const DisplayObject& src, const Matrix& m = {}, const ColorTransform* ct = nullptr,
            BlendMode mode = BlendMode::Normal, const Rectangle* clip = nullptr);
  // Draws other pixels; smoothing filters them bilinearly when scaled.
  void draw(const BitmapData& src, const Matrix& m = {}, const ColorTransform* ct = nullptr,
            BlendMode mode = BlendMode::Normal, const Rectangle* clip = nullptr,
            bool smoothing = false);

  void colorTransform(const Rectangle& r, const ColorTransform& ct);
  // Applies a filter to src's srcRect and writes the result at destPoint.
  void applyFilter(const BitmapData& src, const Rectangle& srcRect, Point destPoint,
                   const Filter& f);

  enum class Compare { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };
  // Tests (pixel & mask) against (threshold & mask) for src's srcRect; pixels
  // that pass become `color` here at destPoint, the others are copied from
  // src when copySource is set and left alone otherwise. Gives the number of
  // pixels that passed.
  int threshold(const BitmapData& src, const Rectangle& srcRect, Point destPoint, Compare op,
                std::uint32_t threshold, std::uint32_t color = 0, std::uint32_t mask = 0xffffffff,
                bool copySource = false);
  // The smallest rectangle holding every pixel with (pixel & mask) == color
  // (findColor) or != color; empty when there is none. With mask 0xff000000,
  // color 0 and findColor false: the bounds of the non-transparent area.
  Rectangle getColorBoundsRect(std::uint32_t mask, std::uint32_t color, bool findColor = true) const;

  std::shared_ptr<BitmapData> clone() const;
  // Releases the pixels. The object stays, 0 × 0.
  void dispose();

  // Premultiplied pixels, stride() pixels a row (nullptr once disposed).
  std::uint32_t* pixels();
  const std::uint32_t* pixels() const;
  int stride() const { return stridePx_; }
  // Tells the bitmaps that show these pixels to redraw.
  void markChanged();
  std::uint64_t version() const { return version_; }
  // The cairo surface behind the pixels (flushed).
  cairo_surface_t* surface() const;

  void addObserver(Bitmap* b);
  void removeObserver(Bitmap* b);

 private:
  BitmapData(int w, int h, bool transparent);
  // Makes src's srcRect, clipped against both buffers, fit the destination.
  bool clipCopy(const BitmapData& src, Rectangle& srcRect, Point& dest) const;

  int width_, height_;
  bool transparent_;
  cairo_surface_t* surface_ = nullptr;
  int stridePx_ = 0;
  std::uint64_t version_ = 0;
  std::vector<Bitmap*> observers_;
};

// Shows a BitmapData; many bitmaps may share one. smoothing: bilinear
// filtering when scaled or turned.
class Bitmap final : public DisplayObject {
 public:
  static std::shared_ptr<Bitmap> create(std::shared_ptr<BitmapData> data = nullptr,
                                        bool smoothing = false);
  ~Bitmap() override;
  const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
  void setBitmapData(std::shared_ptr<BitmapData> d);
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool s);
  // Says that the pixels changed (the same as bitmapData()->markChanged()).
  void markChanged();

  Rectangle contentBounds() const override;
  void paint(cairo_t* cr, const ColorTransform& ct, bool coverage) const override;

 private:
  Bitmap();
  std::shared_ptr<BitmapData> data_;
  bool smoothing_ = false;
};

// Pixel helpers shared by the renderer.
std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t p);

}  // namespace rt::display
