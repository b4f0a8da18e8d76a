// The pack's vector movies drawn on the vector stage as a player sees them.
// Each test writes its pictures under build/test-shots/standin/ and checks
// that the words and parts it expects are drawn where they should be.
#include <gtest/gtest.h>

#include "tests/tools/standin/standin_movies.h"

namespace {

using namespace zmtest;

class StandinPictures : public StandinFixture {};

// The viewport's centre on a stage of the shortest viewport.
constexpr double kCentreX = 512, kCentreY = 341.5;

TEST_F(StandinPictures, anExamineBoxShowsItsPageWithTheMarkersBadge) {
  const auto movie = packMovie("movies/centralboxes/CentralBoxAreaE.json");
  ASSERT_TRUE(movie.library) << movie.error;
  auto box = mainClipOf(*movie.library);
  auto pages = clipChild(*box, "centralBox");
  ASSERT_TRUE(pages);
  pages->gotoAndStop(2);  // the black-and-white photo
  const auto marked = drawPicture(box, kCentreX, kCentreY, "box-clearing-page2");
  pages->gotoAndStop(3);
  const auto plain = drawPicture(box, kCentreX, kCentreY, "box-clearing-page3");
  // The heading and the words are on the plate on both pages; the badge
  // (top right of the plate) only where the page carries a fact.
  const int plateX = static_cast<int>(kCentreX) - 420, plateY = static_cast<int>(kCentreY) + 120;
  EXPECT_GT(inkedPixels(marked, plateX, plateY, 800, 100), 2000);
  EXPECT_GT(inkedPixels(plain, plateX, plateY, 800, 100), 2000);
  const int badgeX = static_cast<int>(kCentreX) - 30, badgeY = static_cast<int>(kCentreY) + 92;
  EXPECT_GT(inkedPixels(marked, badgeX, badgeY, 400, 24), 1000);
  EXPECT_EQ(inkedPixels(plain, badgeX, badgeY, 400, 24), 0);
}

}  // namespace
