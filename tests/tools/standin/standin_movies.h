#pragma once
// The pack's vector movies read back as the game reads them: the movie
// reader with the files a movie names read from below its folder, clips
// made from the main symbol, and pictures of them drawn on the vector stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "runtime/display/bitmap_data.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/movie_file.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"
#include "runtime/gpu/bitmap.h"
#include "tests/tools/standin/standin_fixture.h"
#include "tools/common/files.h"

namespace zmtest {

// A movie of the pack by its path in the asset tree ("movies/talk/sally.json").
inline rt::display::MovieResult packMovie(const std::string& path) {
  const fs::path file = standinPack() / path;
  std::vector<std::uint8_t> bytes;
  if (!tools::readFile(file.string(), bytes) || bytes.empty())
    return {nullptr, path + ": missing from the pack"};
  return rt::display::parseMovie(bytes, path, rt::display::folderReader(file.parent_path().string()));
}

// A fresh main clip of a movie that loaded.
inline std::shared_ptr<rt::display::MovieClip> mainClipOf(const rt::display::MovieLibrary& movie) {
  return std::dynamic_pointer_cast<rt::display::MovieClip>(movie.instantiate(movie.main->name));
}

// A fresh main clip of a movie of the pack; null, with a failure naming the
// reason, when the movie does not load.
inline std::shared_ptr<rt::display::MovieClip> packMainClip(const std::string& path) {
  const auto movie = packMovie(path);
  if (!movie.library) {
    ADD_FAILURE() << movie.error;
    return nullptr;
  }
  return mainClipOf(*movie.library);
}

inline std::shared_ptr<rt::display::MovieClip> clipChild(const rt::display::DisplayObjectContainer& parent,
                                                         const std::string& name) {
  return parent.child<rt::display::MovieClip>(name);
}

// A stage's picture as straight-alpha pixels, written to
// build/test-shots/standin/<name>.png for a person to look at.
inline rt::gpu::Bitmap savePicture(rt::display::Stage& stage, const std::string& name) {
  const auto shot = stage.snapshot();
  rt::gpu::Bitmap out(shot->width(), shot->height());
  for (int row = 0; row < shot->height(); ++row) {
    for (int col = 0; col < shot->width(); ++col) {
      out.at(col, row) = rt::gpu::unpremultiply(shot->pixels()[row * shot->stride() + col]);
    }
  }
  const fs::path dir = fs::path(ZM_BINARY_DIR) / "test-shots" / "standin";
  fs::create_directories(dir);
  std::string error;
  EXPECT_TRUE(rt::gpu::writePng(dir / (name + ".png"), out, error)) << error;
  return out;
}

// Draws `object` on a stage of the shortest viewport (1024 × 683 units at
// scale 1) with the object's origin at (x, y) of the stage, over a dark
// backdrop, and saves the picture (savePicture).
inline rt::gpu::Bitmap drawPicture(const rt::display::DisplayObjectPtr& object, double x, double y,
                                   const std::string& name) {
  auto stage = rt::display::Stage::create(1024, 683);
  auto backdrop = rt::display::Sprite::create();
  backdrop->graphics().beginFill(0x40524a);
  backdrop->graphics().drawRect(0, 0, 1024, 683);
  backdrop->graphics().endFill();
  stage->addChild(backdrop);
  stage->addChild(object);
  object->setX(x);
  object->setY(y);
  auto out = savePicture(*stage, name);
  stage->removeChild(object.get());
  return out;
}

// How many pixels of a rectangle of the picture differ from its most common
// colour: a plate with words on it has some, an empty plate none.
inline int inkedPixels(const rt::gpu::Bitmap& picture, int x, int y, int w, int h) {
  std::map<std::uint32_t, int> counts;
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) ++counts[picture.at(col, row)];
  }
  int most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  return w * h - most;
}

}  // namespace zmtest
