/*
 * Converts straight-alpha pictures to premultiplied pixels and shares them between textures
 * through TextureData. The factories build that shared picture first, then a Texture covering it,
 * which works out its opacity once, on construction. Disposing marks the shared data, so all
 * textures over it see the change, and gives the upload back to its owner; destruction does the
 * same for an upload still held.
 */
#include "runtime/gpu/texture.h"

#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

namespace rt::gpu {

// The size test reads the member `pixels_`, already filled because it is declared before `solid_`;
// the parameter has been moved from by then.
TextureData::TextureData(Bitmap pixels, std::string name, bool solid)
    : pixels_(std::move(pixels)),
      name_(std::move(name)),
      solid_(solid && pixels_.width == 1 && pixels_.height == 1) {
  // Kept as the software renderer draws them, so that it needs no copy.
  if (solid_) return;
  for (std::uint32_t& v : pixels_.pixels) {
    const std::uint32_t a = v >> 24;
    // Clear pixels become 0 whatever their colour bits: 0x00FF0000 would otherwise still add red
    // when blended.
    if (a != 0xFF) v = a == 0 ? 0u : premultiply(v);
  }
}

TextureData::~TextureData() { releaseUpload(); }

bool TextureData::opaque(const Rectangle& region) const {
  if (disposed_) return false;
  const int x0 = std::max(0, static_cast<int>(region.x));
  const int y0 = std::max(0, static_cast<int>(region.y));
  const int x1 = std::min(width(), static_cast<int>(region.right()));
  const int y1 = std::min(height(), static_cast<int>(region.bottom()));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((pixels_.at(x, y) >> 24) != 0xFF) return false;
  return true;
}

void TextureData::releaseUpload() {
  if (upload_ == nullptr) return;
  // The owner is called while the handle is still set, so it can read it; if the owner has gone,
  // the handle is just forgotten.
  if (auto owner = uploadOwner_.lock()) owner->release(*this);
  clearUpload();
}

void TextureData::dispose() {
  if (disposed_) return;
  disposed_ = true;
  releaseUpload();
  pixels_ = Bitmap();
}

Texture::Texture(std::shared_ptr<TextureData> data, Rectangle region, Rectangle content, double width,
                 double height, std::string name)
    : data_(std::move(data)),
      region_(region),
      content_(content),
      width_(width),
      height_(height),
      name_(std::move(name)),
      opaque_(data_->opaque(region)) {}

void reportUploadLater(std::weak_ptr<const void> alive, std::function<void()> done) {
  if (!done) return;
  rt::setTimeout(0, std::move(done), std::move(alive));
}

std::shared_ptr<Texture> Texture::fromPng(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                          std::string* error, std::function<void()> onUploaded) {
  Bitmap pixels;
  std::string message;
  if (!decodePng(bytes, fileName, pixels, message)) {
    rt::trace("[Texture.fromPng]", message);
    if (error) *error = message;
    return nullptr;
  }
  auto texture = fromBitmap(std::move(pixels), std::string(fileName));
  reportUploadLater(texture, std::move(onUploaded));
  return texture;
}

std::shared_ptr<Texture> Texture::fromBitmap(Bitmap pixels, std::string name) {
  // Read before the move below takes the bitmap away.
  const double w = pixels.width, h = pixels.height;
  auto data = std::make_shared<TextureData>(std::move(pixels), name);
  return std::make_shared<Texture>(std::move(data), Rectangle{0, 0, w, h}, Rectangle{0, 0, w, h}, w, h,
                                   std::move(name));
}

std::shared_ptr<Texture> Texture::solid(double width, double height, std::uint32_t argb) {
  auto data = std::make_shared<TextureData>(Bitmap(1, 1, argb), "solid", true);
  return std::make_shared<Texture>(std::move(data), Rectangle{0, 0, 1, 1}, Rectangle{0, 0, width, height},
                                   width, height, "solid");
}

}  // namespace rt::gpu
