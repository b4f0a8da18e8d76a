// The menu movies of the pack (the map, the case file, the talk menu) read
// back through the movie reader: the children, frames and labels their
// screens look up, for every record of the case's tables.
#include <gtest/gtest.h>

#include <set>

#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "runtime/display/text_field.h"
#include "tests/tools/standin/standin_movies.h"

namespace {

using namespace zmtest;
using rt::display::MovieClip;

// Each test loads a menu movie as a fresh clip, walks its named children frame by frame and
// compares them with the area, character and clue tables. The checks mostly run both ways: what a
// table lists must be there, and what it leaves out must not. Children depend on the frame a clip
// stands on, so a test jumps with gotoAndStop before it looks a child up. A missing movie comes
// back as null, so tests assert the clip before using it.
class StandinMenus : public StandinFixture {
 protected:
  StandinMenus()
      : areas(std::make_shared<ZMAreas>()),
        chars(std::make_shared<ZMChars>()),
        clues(std::make_shared<ZMClues>()) {}

  std::shared_ptr<MovieClip> menu(const std::string& stem) {
    return packMainClip("movies/menus/" + stem + ".json");
  }
  // A selection and its page, both browsing with the shared design.
  std::pair<std::shared_ptr<MovieClip>, std::shared_ptr<MovieClip>> browsing(const std::string& selection,
                                                                             const std::string& page) {
    // Selection first, then page: callers unpack the pair in that order.
    auto pair = std::pair{menu(selection), menu(page)};
    for (const auto& m : {pair.first, pair.second}) {
      // menu has already recorded the failure for a movie that did not load, so the other one is
      // still checked and the caller's own assert ends the test.
      if (!m) continue;
      EXPECT_TRUE(clipOf(*m, "next", 137));
      EXPECT_TRUE(clipOf(*m, "prev", 137));
    }
    return pair;
  }

  // Whether a child is a clip of that many frames.
  static ::testing::AssertionResult clipOf(const rt::display::DisplayObjectContainer& parent,
                                           const std::string& name, int frames) {
    const auto c = clipChild(parent, name);
    if (!c) return ::testing::AssertionFailure() << "no clip " << name;
    // Both counts go into the message, since a bare EXPECT_TRUE would only say that the check was
    // false.
    if (c->totalFrames() != frames)
      return ::testing::AssertionFailure()
             << name << " has " << c->totalFrames() << " frames, not " << frames;
    return ::testing::AssertionSuccess();
  }

  // The words of every one-line text field that do not fit on its line, on
  // any frame of the clip or of a clip in it: the player would see them cut.
  static void collectCutWords(rt::display::MovieClip& clip, std::set<std::string>& cut, int depth = 0) {
    // Clips at depths 0 to 6 are walked. Anything nested deeper is passed over without a failure,
    // so words down there are not checked.
    if (depth > 6) return;
    for (int f = 1; f <= clip.totalFrames(); ++f) {
      // The walk leaves the clip on its last frame, so a caller that goes on using it must set the
      // frame again.
      clip.gotoAndStop(f);
      for (const auto& child : clip.children()) {
        // Two signs of a cut line: a break that makes a second line, or a width beyond the box
        // less a gutter on both sides, with half a unit of tolerance. With a gutter of 2, a box
        // 100 wide would let 96.5 through and report 96.6. Fields that wrap are not judged.
        if (auto text = std::dynamic_pointer_cast<rt::display::TextField>(child)) {
          // A line that does not wrap overflows its box, and the box
          // clips it.
          if (!text->wordWrap() &&
              (text->numLines() > 1 ||
               text->textWidth() > text->boxWidth() - 2 * rt::display::TextField::GUTTER + 0.5))
            cut.insert(text->text());
        } else if (auto inner = std::dynamic_pointer_cast<MovieClip>(child)) {
          // A nested clip is walked again for each outer frame that shows it; the set keeps a
          // repeated text once.
          collectCutWords(*inner, cut, depth + 1);
        }
      }
    }
  }

  std::shared_ptr<ZMAreas> areas;
  std::shared_ptr<ZMChars> chars;
  std::shared_ptr<ZMClues> clues;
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
    // Areas that are not main areas must have no button, so a surplus location fails as well as a
    // missing one.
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
    // This compares pointers, not looks: a new marker clip on frame 2 or 3 would be visible again
    // after the screen hid the one from frame 1.
    for (int f : {2, 3}) {
      button->gotoAndStop(f);
      EXPECT_EQ(clipChild(*button, "here"), here) << f;
    }
    // A line's name joins both area names, lower id first, so a path listed from both ends gives
    // one entry. Areas 3 and 5 give the name of 3 followed by the name of 5, whichever is visited
    // first.
    for (std::uint32_t next : a->pathsAll) {
      const auto b = areas->byID(next);
      expectedLines.insert(a->id < b->id ? a->name + b->name : b->name + a->name);
    }
  }
  for (int i = 0; i < locations->numChildren(); ++i) {
    const auto child = locations->getChildAt(i);
    // Whatever is not a movie clip counts as a line, so a stray shape among the locations makes
    // the comparison fail.
    if (!std::dynamic_pointer_cast<MovieClip>(child)) lines.insert(child->name());
  }
  EXPECT_EQ(lines, expectedLines);
  // The number is pinned as well, so a path added to or dropped from the tables shows up here even
  // if the movie follows it.
  EXPECT_EQ(lines.size(), 14u);
}

TEST_F(StandinMenus, theOverviewHasItsDisplaysHintsAndSectionButtons) {
  const auto overview = menu("MainMenuGraphic");
  ASSERT_TRUE(overview);
  for (const char* display : {"percentageSuspects", "percentageClues", "percentageNotes", "percentage"})
    EXPECT_TRUE(clipOf(*overview, display, 101));
  EXPECT_TRUE(clipOf(*overview, "challenges", 8));
  EXPECT_TRUE(clipOf(*overview, "hints", 24));
  for (const char* button : {"suspects", "clues", "notes"})
    EXPECT_TRUE(overview->getChildByName(button)) << button;
  // This menu is not browsed, unlike the pairs that browsing loads.
  EXPECT_FALSE(overview->getChildByName("next"));
}

TEST_F(StandinMenus, theSuspectsHaveAButtonWithAMeterAndAPagePerProfile) {
  const auto [select, page] = browsing("ProfileSelectGraphic", "ProfileGraphic");
  ASSERT_TRUE(select && page);
  int pages = 0;
  for (std::size_t i = 0; i < chars->size(); ++i) {
    const auto c = chars->itemAt(i);
    // A profile frame of 0 means the character has no profile, and so must have no button either.
    if (!c->profileFrame) {
      EXPECT_FALSE(select->getChildByName(c->name)) << c->name;
      continue;
    }
    SCOPED_TRACE(c->name);
    // The highest frame any profile uses becomes the number of frames the page must have, so
    // neither missing nor spare pages pass.
    pages = std::max(pages, static_cast<int>(c->profileFrame));
    // This has to be an ASSERT: the next line dereferences the same child.
    ASSERT_TRUE(clipOf(*select, c->name, 2));
    const auto meter = clipChild(*clipChild(*select, c->name), "suspicion");
    ASSERT_TRUE(meter);
    EXPECT_TRUE(clipOf(*meter, "bad", 9));
    EXPECT_TRUE(clipOf(*meter, "good", 9));
    EXPECT_TRUE(clipOf(*meter, "bar", 6));
    EXPECT_TRUE(clipOf(*meter, "challenge", 3));
  }
  EXPECT_EQ(page->totalFrames(), pages);
  for (const char* tab : {"profileTab", "page1Tab", "page2Tab"}) EXPECT_TRUE(clipOf(*page, tab, 2));
  const auto profile = clipChild(*page, "profile");
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->totalFrames(), 3);
  // One profile clip whatever the character: the screen keeps it as it browses.
  page->gotoAndStop(pages);
  EXPECT_EQ(clipChild(*page, "profile"), profile);
  EXPECT_TRUE(clipOf(*profile, "challenge", 3));
  EXPECT_TRUE(clipChild(*profile, "suspicion"));
  for (int n = 1; n <= 8; ++n) {
    profile->gotoAndStop(n <= 4 ? 2 : 3);
    const auto line = clipChild(*profile, "info" + std::to_string(n));
    ASSERT_TRUE(line) << n;
    EXPECT_TRUE(clipOf(*line, "stone", 2)) << n;
  }
}

TEST_F(StandinMenus, everyListedClueHasAButtonAndItsPagesWithALinePerFact) {
  const auto [select, page] = browsing("ClueSelectGraphic", "ClueGraphic");
  ASSERT_TRUE(select && page);
  for (const auto& [id, name] : clues->catagories) EXPECT_TRUE(clipOf(*select, name, 4));
  for (std::size_t i = 0; i < clues->size(); ++i) {
    const auto c = clues->itemAt(i);
    SCOPED_TRACE(c->name);
    const std::string id = std::to_string(c->id);
    // One comparison covers both cases: a listed clue needs its button, a hidden one must not have
    // it.
    EXPECT_EQ(select->getChildByName("clue" + id) != nullptr, !c->isHidden);
    for (std::size_t k = 0; k < c->pages.size(); ++k) {
      page->gotoAndStop(static_cast<int>(c->pages[k]));
      // Confirms that the jump landed, so the children read below belong to this page.
      EXPECT_EQ(page->currentFrame(), static_cast<int>(c->pages[k]));
      for (std::uint32_t n = 1; n <= c->infoNum; ++n)
        EXPECT_TRUE(clipOf(*page, "info" + std::to_string(n), 5));
      // Fixes the exact count: with infoNum 3, info1 to info3 must exist and info4 must not.
      EXPECT_FALSE(page->getChildByName("info" + std::to_string(c->infoNum + 1)));
      // The size test in the loop condition keeps single-page clues out. A clue of two pages needs
      // page1 and page2 on both of them.
      for (std::size_t t = 1; c->pages.size() > 1 && t <= c->pages.size(); ++t)
        EXPECT_TRUE(clipOf(*page, "page" + std::to_string(t), 2));
      if (c->pages.size() == 1) {
        EXPECT_FALSE(page->getChildByName("page1"));
      }
    }
  }
  // The film clue's page: its sound buttons and the timeline they move.
  const auto film = clues->byID(ZMClues::ID_FILM_FOOTAGE);
  page->gotoAndStop(static_cast<int>(film->pages.front()));
  EXPECT_TRUE(clipOf(*page, "timeline", 8));
  for (const char* button : {"creakingBtn", "outcry1Btn", "blastBtn", "clang1Btn", "outcry2Btn", "rippingBtn",
                             "thudBtn", "clang2Btn"})
    EXPECT_TRUE(page->getChildByName(button)) << button;
}

TEST_F(StandinMenus, theAreasHaveTheMapsLocationsAndAPageOfNotesPerMainArea) {
  const auto [select, page] = browsing("AreaNotesSelectGraphic", "AreaNotesGraphic");
  ASSERT_TRUE(select && page);
  const auto locations = clipChild(*select, "locations");
  ASSERT_TRUE(locations);
  for (std::size_t i = 0; i < areas->size(); ++i) {
    const auto a = areas->itemAt(i);
    // Other areas are skipped here without checking that they are absent, which the map test does
    // for its own movie.
    if (!a->isMainArea()) continue;
    SCOPED_TRACE(a->name);
    EXPECT_TRUE(clipOf(*locations, a->name, 3));
    const int frame = page->frameOfLabel(a->name);
    // Frames count from 1, so a result of 0 or less cannot be a page to jump to.
    ASSERT_GT(frame, 0);
    page->gotoAndStop(frame);
    for (std::uint32_t n = 1; n <= a->infoNum; ++n) EXPECT_TRUE(clipOf(*page, "note" + std::to_string(n), 2));
    EXPECT_FALSE(page->getChildByName("note" + std::to_string(a->infoNum + 1)));
  }
}

// Every plate's words fit on it: the browse buttons name the longest clues
// ("< explorersJournal") and the headers the longest categories.
TEST_F(StandinMenus, theCaseFileWordsFitTheirPlates) {
  // The stems come from the screens' own constants, so the test reads the movies those screens
  // name.
  for (const char* stem :
       {MenuClueScreen::MOVIE_STEM, MenuClueSelectScreen::MOVIE_STEM, MenuProfileScreen::MOVIE_STEM}) {
    SCOPED_TRACE(stem);
    const auto clip = menu(stem);
    ASSERT_TRUE(clip);
    std::set<std::string> cut;
    collectCutWords(*clip, cut);
    EXPECT_TRUE(cut.empty()) << "cut: " << ::testing::PrintToString(cut);
  }
}

}  // namespace
