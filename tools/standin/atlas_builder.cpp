/*
 * Gathers pictures in one list, entries_, and lays them out on a single bitmap that comes out as a
 * PNG with a matching XML list of names and rectangles. Pictures added under a prefix are also
 * indexed in byPrefix_, which is how at() finds them for the size queries; those added by full
 * name get no id to ask by. pack() leaves the builder unchanged: it sorts indexes, sets shelves,
 * then copies pixels in the order of adding.
 */
#include "tools/standin/atlas_builder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include "runtime/gpu/bitmap.h"

namespace standin {

int AtlasBuilder::add(const std::string& prefix, PicturePtr picture) {
  auto& ids = byPrefix_[prefix];
  const int id = static_cast<int>(ids.size());
  // Taken before the push below, the size is the index the new entry is about to get.
  ids.push_back(entries_.size());
  // Cairo may hold drawing back; after the flush pack() can read the pixels straight from memory.
  cairo_surface_flush(picture->surface());
  entries_.push_back({prefix + std::to_string(id), std::move(picture)});
  return id;
}

void AtlasBuilder::addNamed(std::string name, PicturePtr picture) {
  cairo_surface_flush(picture->surface());
  entries_.push_back({std::move(name), std::move(picture)});
}

const Picture& AtlasBuilder::at(const std::string& prefix, int id) const {
  return *entries_.at(byPrefix_.at(prefix).at(static_cast<std::size_t>(id))).picture;
}

int AtlasBuilder::width(const std::string& prefix, int id) const { return at(prefix, id).width(); }
int AtlasBuilder::height(const std::string& prefix, int id) const { return at(prefix, id).height(); }

AtlasBuilder::Packed AtlasBuilder::pack() const {
  struct Place {
    int x = 0, y = 0;
  };
  std::vector<std::size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return entries_[a].picture->height() > entries_[b].picture->height();
  });
  // As wide as the widest picture, and wider when that makes it squarer.
  int width = 16;
  double area = 0;
  for (const auto& e : entries_) {
    width = std::max(width, e.picture->width());
    area += static_cast<double>(e.picture->width() + kGap) * (e.picture->height() + kGap);
  }
  if (width > kMaxWidth) throw std::runtime_error("a picture is wider than an atlas may be");
  // Ten pictures of 98 by 98 make an area of 100000 with their gaps, so the width is 363 and three
  // fit on a shelf.
  width = std::clamp(static_cast<int>(std::sqrt(area) * 1.15), width, kMaxWidth);
  // Shelves: left to right, a new shelf when the next picture does not fit.
  std::vector<Place> places(entries_.size());
  int x = 0, y = 0, shelf = 0;
  for (std::size_t i : order) {
    const Picture& p = *entries_[i].picture;
    // The first picture of a shelf needs no test, since the width is at least that of the widest
    // picture.
    if (x > 0 && x + p.width() > width) {
      x = 0;
      y += shelf + kGap;
      shelf = 0;
    }
    places[i] = {x, y};
    x += p.width() + kGap;
    shelf = std::max(shelf, p.height());
  }
  // Without pictures the bitmap is still one pixel high.
  const int height = std::max(1, y + shelf);

  rt::gpu::Bitmap bitmap(width, height, 0);
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atlas>\n";
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Picture& p = *entries_[i].picture;
    const auto* src = cairo_image_surface_get_data(p.surface());
    const int stride = cairo_image_surface_get_stride(p.surface());
    for (int row = 0; row < p.height(); ++row) {
      const auto* line =
          reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(row) * stride);
      for (int col = 0; col < p.width(); ++col) {
        // Cairo keeps colours multiplied by alpha, while PNG stores them plain.
        bitmap.at(places[i].x + col, places[i].y + row) = rt::gpu::unpremultiply(line[col]);
      }
    }
    xml << "  <texture name=\"" << entries_[i].name << "\" x=\"" << places[i].x << "\" y=\"" << places[i].y
        << "\" width=\"" << p.width() << "\" height=\"" << p.height() << "\"/>\n";
  }
  xml << "</atlas>\n";
  Packed out;
  std::string error;
  if (!rt::gpu::encodePng(bitmap, out.png, error)) throw std::runtime_error(error);
  out.xml = xml.str();
  out.width = width;
  out.height = height;
  return out;
}

}  // namespace standin
