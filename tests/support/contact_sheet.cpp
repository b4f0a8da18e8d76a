/*
 * Shrinks each picture by averaging square blocks of pixels and keeps only the small copy, so a
 * long run does not hold its full-size pictures. Composing lays the copies out on a grid whose
 * cells take the largest width and height among them, and writing composes first and then encodes
 * the result as PNG.
 */
#include "tests/support/contact_sheet.h"

#include <algorithm>
#include <array>

namespace zmtest {

namespace {

// The mean of each channel over the scale × scale block (fewer at the
// right and bottom edges).
std::uint32_t blockMean(const rt::gpu::Bitmap& from, int x0, int y0, int scale) {
  std::array<std::uint32_t, 4> sum{};
  std::uint32_t n = 0;
  for (int y = y0; y < std::min(y0 + scale, from.height); ++y)
    for (int x = x0; x < std::min(x0 + scale, from.width); ++x) {
      const std::uint32_t v = from.at(x, y);
      for (int c = 0; c < 4; ++c) sum[static_cast<std::size_t>(c)] += (v >> (8 * c)) & 0xFF;
      ++n;
    }
  std::uint32_t out = 0;
  // Adding n / 2 rounds to the nearest value instead of down: a channel sum of 10 over 4 pixels
  // gives (10 + 2) / 4 = 3.
  for (int c = 0; c < 4; ++c) out |= ((sum[static_cast<std::size_t>(c)] + n / 2) / n) << (8 * c);
  return out;
}

}  // namespace

void ContactSheet::add(const rt::gpu::Bitmap& picture) {
  if (picture.empty()) return;
  const int scale = std::max(options_.scale, 1);
  // Rounds up so that a partial block at the edge keeps its own pixel: 20 pixels at scale 8 give
  // 3.
  rt::gpu::Bitmap small((picture.width + scale - 1) / scale, (picture.height + scale - 1) / scale);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) small.at(x, y) = blockMean(picture, x * scale, y * scale, scale);
  thumbnails_.push_back(std::move(small));
}

rt::gpu::Bitmap ContactSheet::compose() const {
  if (thumbnails_.empty()) return {};
  int cellW = 0, cellH = 0;
  for (const auto& t : thumbnails_) {
    cellW = std::max(cellW, t.width);
    cellH = std::max(cellH, t.height);
  }
  // The early return above keeps the upper bound at 1 or more, as std::clamp needs.
  const int columns = std::clamp(options_.columns, 1, static_cast<int>(thumbnails_.size()));
  const int rows = (static_cast<int>(thumbnails_.size()) + columns - 1) / columns;
  const int gap = std::max(options_.gap, 0);
  rt::gpu::Bitmap sheet(columns * cellW + (columns + 1) * gap, rows * cellH + (rows + 1) * gap, 0xFF000000u);
  for (std::size_t i = 0; i < thumbnails_.size(); ++i) {
    // With a gap of 2 and cells 128 wide, picture 1 starts at 2 + 130 = 132.
    const int left = gap + static_cast<int>(i) % columns * (cellW + gap);
    const int top = gap + static_cast<int>(i) / columns * (cellH + gap);
    const auto& t = thumbnails_[i];
    for (int y = 0; y < t.height; ++y)
      std::copy_n(&t.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width)], t.width,
                  &sheet.at(left, top + y));
  }
  return sheet;
}

bool ContactSheet::write(const std::filesystem::path& file, std::string& error) const {
  const rt::gpu::Bitmap sheet = compose();
  if (sheet.empty()) {
    error = file.string() + ": no pictures to put on the sheet";
    return false;
  }
  return rt::gpu::writePng(file, sheet, error);
}

}  // namespace zmtest
