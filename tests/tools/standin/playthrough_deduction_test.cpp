// Chapter 1's gate played through on the stand-in pack: from a new game to
// the clearing on foot (the girl, the gate, the crossroads' tutorial, the
// outside office's note), the black-and-white photo found on its page, on to
// the cafe, whose bin puzzle gives the costume designs, the chapter's
// deduction solved by dragging and turning (one wrong sentence first) and
// chapter 2 reached, with a picture of every step under
// build/shots/<script>/ (docs/playthrough.md).
#include <gtest/gtest.h>

#include <cmath>

#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/area/central_box.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_minds.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tests/tools/standin/small_puzzle_play.h"

namespace {

using namespace zmtest;

class DeductionPlaythrough : public PlaythroughScript {
 protected:
  static std::shared_ptr<AbstractScreen> screenOf(std::uint32_t areaID) {
    const auto area = GameData::areaList ? GameData::areaList->byID(areaID) : nullptr;
    return area ? area->screen : nullptr;
  }
  static bool clueFact(std::uint32_t clueID, std::uint32_t fact) {
    return GameData::clueList->byID(clueID)->info.get(fact);
  }
};

TEST_F(DeductionPlaythrough, chapterOneGateTheDeductionAndChapterTwo) {
  ASSERT_TRUE(newGameToTheDock());

  // On foot to the clearing, where the suspects have come; its arrival
  // saved.
  const auto clearingArea = toTheClearing();
  ASSERT_TRUE(clearingArea);
  EXPECT_EQ(GameData::areaList->currentAreaID, static_cast<std::int32_t>(clearingArea->id));
  const auto clearing = screenOf(ZMAreas::ID_AREA_E_Clearing);
  EXPECT_EQ(SaveData::slots[1]->areaCurrent, static_cast<std::int32_t>(ZMAreas::ID_AREA_E_Clearing))
      << "the arrival saved";

  // The hotspot of page 2: its marker finds the photo.
  const auto spot = Playthrough::hotspotOf(ZMAreas::ID_AREA_E_Clearing, {2});
  ASSERT_TRUE(spot);
  play->tapAt(*spot);
  play->wait(12);  // a quarter of a second to the box
  play->shot("clearing page 2");
  auto* area = dynamic_cast<AreaScreen*>(clearing.get());
  ASSERT_TRUE(area && AreaBox::of(*area));
  EXPECT_EQ(AreaBox::of(*area)->currentPage(), 2u);
  EXPECT_TRUE(play->find("clue9_1")) << "the marker shows while the fact is new";
  EXPECT_TRUE(clueFact(ZMClues::ID_BW_PHOTO, 0));
  EXPECT_TRUE(GameData::clueList->byID(ZMClues::ID_BW_PHOTO)->hasFound);

  // Closing the box: the story check opens the new clue's page.
  ASSERT_TRUE(play->tap("next"));
  ASSERT_TRUE(play->waitForScreen(GameScreens::CLUE()));
  play->wait(10);
  play->shot("photo page");
  EXPECT_TRUE(GameData::clueList->byID(ZMClues::ID_BW_PHOTO)->hasLookedAt);

  // Back in the clearing, then on foot to the cafe, whose bin puzzle gives
  // the costume designs.
  ASSERT_TRUE(play->tap("backButton"));
  ASSERT_TRUE(play->waitForScreen(clearing));
  play->wait(10);
  for (const char* name : {"areaF", "areaG", "areaH", "areaI"}) ASSERT_TRUE(walkTo(name)) << name;
  const auto cafe = screenOf(ZMAreas::ID_AREA_I_Cafe);
  SmallPuzzlePlay puzzles{*play};
  ASSERT_TRUE(puzzles.solveBin());
  EXPECT_EQ(GameData::story->chapter, 1);

  // Back in the cafe the check opens the designs' page first (a clue found
  // in the puzzle); back again, the gate passes.
  ASSERT_TRUE(play->waitUntil("the designs' page", [&] {
    return play->settled() && play->top() == GameScreens::CLUE() &&
           GameScreens::CLUE()->clue->id == ZMClues::ID_COSTUME_DESIGNS;
  }));
  play->wait(10);
  play->shot("designs page");
  ASSERT_TRUE(play->tap("backButton"));
  ASSERT_TRUE(play->waitForScreen(GameScreens::MIND()));
  play->wait(10);
  play->shot("deduction 2");

  // The stack: the cafe, the chapter conversation unshown, the
  // deduction above it; the chapter is 2 already.
  const auto& stack = play->manager().screenStack();
  ASSERT_EQ(stack.size(), 3u);
  EXPECT_EQ(stack[0], cafe);
  EXPECT_EQ(stack[1], GameScreens::TALKING());
  EXPECT_EQ(stack[2], GameScreens::MIND());
  EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(ZMChars::QUORVELL_CHAPTER_2));
  EXPECT_EQ(GameScreens::TALKING()->getChar()->id, ZMChars::ID_QUORVELL);
  const auto& minds = GameScreens::MIND();
  ASSERT_EQ(minds->mind, GameData::mindList->byID(ZMMinds::ID_CHAPTER_1_TO_2));
  EXPECT_EQ(GameData::story->chapter, 2);
  EXPECT_TRUE(clueFact(ZMClues::ID_BW_PHOTO, 2)) << "the new chapter's fact of the photo";

  // The answer is "6010": thought 7, the first statement, thought 2, the
  // first statement. First a sentence with the left reel one statement
  // off: nearly right.
  const std::string& answer = minds->mind->winningSentence;
  ASSERT_EQ(answer, "6010");
  const auto digit = [&](std::size_t at) { return answer[at] - '0'; };
  ASSERT_TRUE(dragThought(digit(0), 1));
  ASSERT_TRUE(dragThought(digit(2), 2));
  ASSERT_TRUE(turnReel("joiner1", minds->reel1(), (digit(1) + 1) % 4));
  ASSERT_TRUE(turnReel("joiner2", minds->reel2(), digit(3)));
  play->shot("a sentence one statement off");
  ASSERT_TRUE(play->tap("confirm"));
  EXPECT_TRUE(minds->speaking());
  ASSERT_TRUE(play->waitUntil(
      "the remark", [&] { return !minds->speaking(); }, 300));
  play->wait(3);
  play->shot("nearly right remark");
  ASSERT_TRUE(minds->remarkBox() && minds->remarkBox()->isOpen());
  const std::uint32_t remark = minds->remarkBox()->currentPage();
  EXPECT_GE(remark, MindsScreen::FIRST_NEAR_PAGE);
  EXPECT_LT(remark, MindsScreen::FIRST_NEAR_PAGE + MindsScreen::NUM_NEAR_PAGES);
  ASSERT_TRUE(play->tap("next"));
  play->wait(3);
  EXPECT_EQ(minds->missCount(), 1u);
  EXPECT_EQ(play->top(), minds);

  // The right sentence: the deduction closes and the chapter card plays.
  ASSERT_TRUE(turnReel("joiner1", minds->reel1(), digit(1)));
  play->shot("the right sentence");
  ASSERT_TRUE(play->tap("confirm"));
  ASSERT_TRUE(play->waitForScreen(GameScreens::TALKING(), 300));
  EXPECT_EQ(play->manager().stackLength(), 2u);
  play->wait(2);
  play->shot("chapter 2 conversation");
  // The chapter card waits for its button; the lines play by themselves.
  bool card = false;
  ASSERT_TRUE(play->waitUntil(
      "the cafe again",
      [&] {
        if (!card && play->find("continueBtn")) {
          play->shot("chapter 2 card");
          card = play->tap("continueBtn");
        }
        return play->settled() && play->top() == cafe;
      },
      900));
  EXPECT_TRUE(card) << "the chapter card was shown";
  play->wait(10);
  play->shot("back in the cafe");
  EXPECT_EQ(GameData::story->chapter, 2);

  // The arrival saved the new chapter: the slot on disk says so.
  const auto saved = slotOnDisk(1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->storyChapter, 2);
  EXPECT_EQ(saved->areaCurrent, static_cast<std::int32_t>(ZMAreas::ID_AREA_I_Cafe));
}

}  // namespace
