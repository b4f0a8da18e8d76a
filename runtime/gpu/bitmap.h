#pragma once
// A CPU bitmap of 32-bit pixels, one uint32 a pixel in native byte order
// (0xAARRGGBB read as a number), rows packed with no padding.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt::gpu {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Bitmap() = default;
  Bitmap(int w, int h, std::uint32_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  std::uint32_t& at(int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool empty() const { return width <= 0 || height <= 0; }
};

// The largest picture side we accept from a file (pixels): at most 64
// million pixels, 256 MiB as 32-bit pixels, as the vector display list.
inline constexpr int MAX_PICTURE_SIDE = 8192;

// Decodes a PNG file held in memory into straight (not premultiplied) ARGB.
// On failure returns false and sets `error` to a one-line message that names
// `fileName`. The size is checked from the header, before any pixel memory
// is taken.
bool decodePng(std::span<const std::uint8_t> bytes, std::string_view fileName, Bitmap& out,
               std::string& error);
// The same; `reason` says what is wrong without naming a file ("damaged PNG
// (IDAT: incorrect data check)").
bool decodePng(std::span<const std::uint8_t> bytes, Bitmap& out, std::string& reason);

// Encodes straight-alpha ARGB pixels as an RGBA PNG file in memory.
bool encodePng(const Bitmap& bitmap, std::vector<std::uint8_t>& out, std::string& error);

// Writes straight-alpha ARGB pixels as an RGBA PNG file. On failure returns
// false with a message naming the file.
bool writePng(const std::filesystem::path& path, const Bitmap& bitmap, std::string& error);

// Premultiplied to straight alpha, pixel by pixel (and back).
std::uint32_t unpremultiply(std::uint32_t argb);
std::uint32_t premultiply(std::uint32_t argb);

}  // namespace rt::gpu
