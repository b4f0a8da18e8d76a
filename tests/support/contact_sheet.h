#pragma once
// ContactSheet: a run's pictures side by side in one PNG, each made small,
// in the order they were taken, left to right and row by row, so that a
// person can look over a long playthrough at a glance.
//
//   ContactSheet sheet({.scale = 8, .columns = 24});
//   sheet.add(shot);            // a 1024 x 683 stage becomes 128 x 85
//   sheet.write("build/shots/whole-case/contact-sheet.png", error);
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/gpu/bitmap.h"

namespace zmtest {

class ContactSheet {
 public:
  struct Options {
    int scale = 8;     // each picture's side divided by this (box-filtered)
    int columns = 24;  // pictures in a row
    int gap = 2;       // black pixels between pictures
  };
  explicit ContactSheet(Options options) : options_(options) {}

  // A picture made small and kept; an empty one is left out.
  void add(const rt::gpu::Bitmap& picture);
  std::size_t size() const { return thumbnails_.size(); }
  // The sheet as one picture: black behind and between the small ones;
  // empty when nothing was added.
  rt::gpu::Bitmap compose() const;
  // The sheet as a PNG file; false with a message naming the file.
  bool write(const std::filesystem::path& file, std::string& error) const;

 private:
  Options options_;
  std::vector<rt::gpu::Bitmap> thumbnails_;
};

}  // namespace zmtest
