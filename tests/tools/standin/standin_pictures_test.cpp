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
  auto box = packMainClip("movies/centralboxes/CentralBoxAreaE.json");
  ASSERT_TRUE(box);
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

// The map hangs from the right edge: its origin is the viewport's right
// edge, its back button rests at the top left.
TEST_F(StandinPictures, theMapShowsEveryLocationWithItsLinesAndAHint) {
  auto map = packMainClip("movies/menus/MapGraphic.json");
  ASSERT_TRUE(map);
  auto locations = clipChild(*map, "locations");
  ASSERT_TRUE(locations);
  // A fresh case's first steps: the dock visited and current, the entrance
  // visited, the line between them shown.
  for (int i = 0; i < locations->numChildren(); ++i) {
    auto child = locations->getChildAt(i);
    if (auto button = std::dynamic_pointer_cast<rt::display::MovieClip>(child)) {
      const bool visited = child->name() == "areaA" || child->name() == "areaB";
      button->gotoAndStop(visited ? 2 : 1);
      if (auto here = clipChild(*button, "here")) here->setVisible(child->name() == "areaA");
    } else {
      child->setVisible(child->name() == "areaAareaB");
    }
  }
  const auto picture = drawPicture(map, 1024, kCentreY, "map");
  // The back button's corner is left clear.
  EXPECT_EQ(inkedPixels(picture, 0, 0, 110, 100), 0);
  EXPECT_GT(inkedPixels(picture, 160, 40, 840, 600), 20000);
  // Everything visited: every location open and every line drawn. The
  // lines between the main row's neighbours lie between their plates.
  for (int i = 0; i < locations->numChildren(); ++i) {
    auto child = locations->getChildAt(i);
    child->setVisible(true);
    if (auto button = std::dynamic_pointer_cast<rt::display::MovieClip>(child)) button->gotoAndStop(2);
  }
  const auto all = drawPicture(map, 1024, kCentreY, "map-all-visited");
  const auto clearing = locations->getChildByName("areaE"), path = locations->getChildByName("areaF");
  ASSERT_TRUE(clearing && path);
  const int between = static_cast<int>(1024 + (clearing->x() + path->x()) / 2);
  const int row = static_cast<int>(kCentreY + clearing->y());
  EXPECT_GT(inkedPixels(all, between - 2, row - 10, 4, 20), 0);
  EXPECT_EQ(inkedPixels(picture, between - 2, row - 10, 4, 20), 0);
}

// A conversation clip as the conversation screen shows it: 40 units below
// the middle at 1.07 times its size.
TEST_F(StandinPictures, aConversationShowsItsQuestionsAndTitleCardsOverThePortrait) {
  const struct {
    const char* movie;
    int convoFrame;
    const char* label;
    std::vector<const char*> children;
  } cases[] = {
      {"sally", 1, "options4", {"option1", "option2", "option3"}},
      {"quorvell", 1, "title1", {"continueBtn", "backBtn"}},
      {"rarad", 5, "branch2", {"option1", "option2", "option3", "backBtn"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.movie);
    auto main = packMainClip(std::string("movies/talk/") + c.movie + ".json");
    ASSERT_TRUE(main);
    main->gotoAndStop(c.convoFrame);
    auto convo = std::dynamic_pointer_cast<rt::display::MovieClip>(main->getChildAt(0));
    ASSERT_TRUE(convo);
    const int frame = convo->frameOfLabel(c.label);
    ASSERT_GT(frame, 0);
    convo->gotoAndStop(frame);
    main->removeChild(convo.get());
    convo->setScaleX(1.07);
    convo->setScaleY(1.07);
    const auto picture =
        drawPicture(convo, kCentreX, kCentreY + 40, std::string("talk-") + c.movie + "-" + c.label);
    for (const char* name : c.children) {
      const auto child = convo->getChildByName(name);
      ASSERT_TRUE(child) << name;
      // Drawn where it stands, words and all.
      const auto b = child->getBounds(nullptr);
      ASSERT_GT(b.width, 20) << name;
      EXPECT_GT(inkedPixels(picture, static_cast<int>(b.x + 4), static_cast<int>(b.y + 4),
                            static_cast<int>(b.width - 8), static_cast<int>(b.height - 8)),
                50)
          << name;
    }
  }
}

}  // namespace
