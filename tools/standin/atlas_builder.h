#pragma once
// AtlasBuilder: gathers the pictures of one atlas under their prefixes and
// packs them into one PNG with its ".xml" description (docs/gpu.md). Each
// prefix numbers its pictures from 0 without gaps (b0, b1, …), the way the
// texture cache serves them to the Vrim players.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/standin/painter.h"

namespace standin {

class AtlasBuilder {
 public:
  struct Packed {
    std::vector<std::uint8_t> png;
    std::string xml;
    int width = 0, height = 0;
  };

  // Adds a picture; its image id within the prefix.
  int add(const std::string& prefix, PicturePtr picture);
  // Adds a picture under a texture name of its own (no prefix, no id).
  void addNamed(std::string name, PicturePtr picture);
  // The picture's size, by prefix and id.
  int width(const std::string& prefix, int id) const;
  int height(const std::string& prefix, int id) const;
  std::size_t size() const { return entries_.size(); }

  // Shelves of pictures, tallest first, in a picture at most kMaxWidth wide.
  // Throws std::runtime_error when the PNG cannot be made.
  Packed pack() const;

  static constexpr int kMaxWidth = 2048;
  // Space between pictures, so that filtering never bleeds one into the next.
  static constexpr int kGap = 2;

 private:
  struct Entry {
    std::string name;
    PicturePtr picture;
  };
  const Picture& at(const std::string& prefix, int id) const;

  std::vector<Entry> entries_;
  std::map<std::string, std::vector<std::size_t>> byPrefix_;
};

}  // namespace standin
