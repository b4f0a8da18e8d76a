// The menu movies of the pack (the map, the case file, the talk menu) read
// back through the movie reader: the children, frames and labels their
// screens look up, for every record of the case's tables.
#include <gtest/gtest.h>

#include <set>

#include "game/zm_areas.h"
#include "tests/tools/standin/standin_movies.h"

namespace {

using namespace zmtest;
using rt::display::MovieClip;

class StandinMenus : public StandinFixture {
 protected:
  StandinMenus() : areas(std::make_shared<ZMAreas>()) {}

  std::shared_ptr<MovieClip> menu(const std::string& stem) {
    const auto movie = packMovie("movies/menus/" + stem + ".json");
    EXPECT_TRUE(movie.library) << movie.error;
    if (!movie.library) return nullptr;
    keep.push_back(mainClipOf(*movie.library));
    return keep.back();
  }

  std::shared_ptr<ZMAreas> areas;
  std::vector<std::shared_ptr<MovieClip>> keep;
};

TEST_F(StandinMenus, theMapHasALocationPerMainAreaAndALinePerPath) {
  const auto map = menu("MapGraphic");
  ASSERT_TRUE(map);
  const auto hints = clipChild(*map, "hints");
  ASSERT_TRUE(hints);
  // The story's map hints run from 1 to 6.
  EXPECT_EQ(hints->totalFrames(), 6);
  const auto locations = clipChild(*map, "locations");
  ASSERT_TRUE(locations);
  std::set<std::string> lines, expectedLines;
  for (std::size_t i = 0; i < areas->size(); ++i) {
    const auto a = areas->itemAt(i);
    if (!a->isMainArea()) {
      EXPECT_FALSE(locations->getChildByName(a->name)) << a->name;
      continue;
    }
    SCOPED_TRACE(a->name);
    const auto button = clipChild(*locations, a->name);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->totalFrames(), 3);
    // The same marker on the three frames: the screen hides it once.
    const auto here = clipChild(*button, "here");
    ASSERT_TRUE(here);
    EXPECT_GT(here->totalFrames(), 1);
    for (int f : {2, 3}) {
      button->gotoAndStop(f);
      EXPECT_EQ(clipChild(*button, "here"), here) << f;
    }
    for (std::uint32_t next : a->pathsAll) {
      const auto b = areas->byID(next);
      expectedLines.insert(a->id < b->id ? a->name + b->name : b->name + a->name);
    }
  }
  for (int i = 0; i < locations->numChildren(); ++i) {
    const auto child = locations->getChildAt(i);
    if (!std::dynamic_pointer_cast<MovieClip>(child)) lines.insert(child->name());
  }
  EXPECT_EQ(lines, expectedLines);
  EXPECT_EQ(lines.size(), 14u);
}

}  // namespace
