// The story check: a new clue's page in main areas, the chapter gate with
// and without its deduction, after arrival and after a box closes, and
// never once the screen has begun to leave.
#include <gtest/gtest.h>

#include "framework/screens/area/walking_transition.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "tests/framework/screens/area/area_play_fixture.h"

namespace zmtest {
namespace {

// The gate of chapter 1 is clue 3 found; its conversation is Sally's
// special 2 (1002).
class AreaStory : public AreaPlayTest {
 protected:
  static constexpr std::uint32_t kGateClue = 3;
  static constexpr std::uint32_t kChapterTalk = 1002;

  // The base constructor has already handed these tables to GameData, and the tables are shared,
  // so a clue added here is one the screens can look up.
  AreaStory() {
    clues->addClue(kGateClue, "photo", 1, {1}, 1);
    story->chapter = 1;
  }
  // Registers chapter 1 with speaker 0 (Sally) and one condition, that clue 3 is found. A mindID
  // of 0 means the gate has no deduction.
  void gate(std::uint32_t mindID) {
    story->addChapter(1, mindID, 0, kChapterTalk,
                      std::make_shared<ConditionGroup>(
                          std::vector<Condition>{Condition(Condition::CLUE_FOUND, kGateClue)}));
  }
};

// A screen that stands for a puzzle or a video: nothing of an area's own.
class Elsewhere : public GpuScreen {
 public:
  // stackNames() reads this name, so the last test can tell which screen is left on the stack.
  std::string traceName() const override { return "elsewhere"; }
};

TEST_F(AreaStory, theCheckAfterArrivalOpensANewCluesPageOrPassesTheChapterGate) {
  struct Case {
    const char* name;
    bool closeUp;
    std::uint32_t clueFound;
    bool lookedAt;
    std::uint32_t mindID;
    // Expected screen names, bottom first, once the check after arrival has run.
    std::vector<std::string> stack;
    std::int32_t chapter;
  };
  // The order of precedence shows in the rows for clue 3. Found but not looked at in a main area,
  // it opens its own page and the chapter stays 1; in a close-up no page opens, so the same clue
  // passes the gate at once.
  const Case cases[] = {
      {"a new clue in a main area", false, 1, false, 0, {"dock", "MenuClueScreen"}, 1},
      {"a new clue in a close-up", true, 1, false, 0, {"dock"}, 1},
      {"a found clue already looked at", false, 1, true, 0, {"dock"}, 1},
      {"a new clue before a met gate", false, kGateClue, false, 0, {"dock", "MenuClueScreen"}, 1},
      {"a gate without a deduction", false, kGateClue, true, 0, {"dock", "TalkingScreen"}, 2},
      {"a gate with a deduction",
       false,
       kGateClue,
       true,
       kDeduction,
       {"dock", "TalkingScreen", "MindsScreen"},
       2},
      {"a gate in a close-up", true, kGateClue, false, 0, {"dock", "TalkingScreen"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    story->chapter = 1;
    story->chapters.clear();
    gate(c.mindID);
    // Both clues are reset because the tables outlive a case: a clue left found by one row would
    // open a page or meet the gate in the next.
    for (std::uint32_t id : {1u, kGateClue}) {
      clues->byID(id)->hasFound = false;
      clues->byID(id)->hasLookedAt = false;
    }
    clues->lastFound = 0;
    // A parent of -1 makes the dock a main area; a real area ID makes it a close-up.
    areas->byID(0)->parentAreaID = c.closeUp ? 1 : -1;
    // Must come before enterDock(), whose last frame runs the story check.
    clues->findClue(c.clueFound, c.lookedAt);
    enterDock();
    EXPECT_EQ(stackNames(), c.stack);
    EXPECT_EQ(story->chapter, c.chapter);
    if (c.stack.size() > 1 && c.stack[1] == "MenuClueScreen") {
      EXPECT_EQ(GameScreens::CLUE()->clue, clues->byID(c.clueFound));
    }
    if (c.chapter == 2) {
      EXPECT_EQ(story->chapters, (std::vector<std::int32_t>{2}));
      const auto& talking = GameScreens::TALKING();
      EXPECT_EQ(talking->getChar(), chars->byID(0));
      EXPECT_EQ(talking->conversation, kChapterTalk);
      EXPECT_FALSE(AreaScreen::examineTapAnimation()->visible());
      if (c.mindID != 0) {
        // The deduction shows; the conversation waits under it, never shown.
        EXPECT_EQ(manager().currentScreen(), GameScreens::MIND());
        EXPECT_EQ(GameScreens::MIND()->mind, minds->byID(c.mindID));
        EXPECT_EQ(talking->screenManager, nullptr);
      } else {
        EXPECT_EQ(manager().currentScreen(), talking);
      }
    }
    // The check pushed a further screen after enterDock() had settled, so that swap has to end
    // before the stage is cleared for the next row.
    settle();
    clearStage();
  }
}

TEST_F(AreaStory, aClueFoundOnABoxPageOpensItsPageWhenTheBoxClosesInMainAreasOnly) {
  for (bool closeUp : {false, true}) {
    SCOPED_TRACE(closeUp ? "close-up" : "main area");
    areas->byID(0)->parentAreaID = closeUp ? 1 : -1;
    clues->byID(kClueOnPage2)->hasFound = false;
    clues->byID(kClueOnPage2)->info = {};
    clues->lastFound = 0;
    auto screen = enterDock();
    // With cells of 100 from (-450, -300), this is column (-150 + 450) / 100 = 3 and row (0 + 300)
    // / 100 = 3. The lookup there holds 2, and examineFrames[2] is {2}.
    tap(-150, 0);  // pages [2], with the clue's marker
    waitMs(AreaScreen::kExamineBoxDelayMs);
    EXPECT_TRUE(clues->byID(kClueOnPage2)->hasFound);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock"})) << "not while the box is open";
    pressNext(*screen);
    // Page 2 is the only page, so the press closes the box; the check that follows gets one more
    // frame.
    runFrames(1);
    const std::vector<std::string> expected =
        closeUp ? std::vector<std::string>{"dock"} : std::vector<std::string>{"dock", "MenuClueScreen"};
    EXPECT_EQ(stackNames(), expected);
    settle();
    clearStage();
  }
}

TEST_F(AreaStory, aGateThatNamesRecordsTheTablesLackStaysShut) {
  struct Case {
    const char* name;
    std::uint32_t speaker, mindID;
  };
  for (const Case c : {Case{"no such character", 7, 0}, Case{"no such deduction", 0, 9}}) {
    SCOPED_TRACE(c.name);
    // The empty condition group is met at once, so only the failed lookup of character 7 or
    // deduction 9 can hold the gate shut.
    story->addChapter(1, c.mindID, c.speaker, kChapterTalk,
                      std::make_shared<ConditionGroup>(std::vector<Condition>{}));
    // Has to exist before enterDock(), since the message is traced during the check after arrival.
    rt::TraceCapture traces;
    enterDock();
    EXPECT_TRUE(
        traces.contains("[AreaScreen.checkForStoryProgression] chapter 1 names a character or deduction"));
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock"}));
    EXPECT_EQ(story->chapter, 1);
    clearStage();
  }
}

TEST_F(AreaStory, aCheckThatFallsDueOnceTheScreenLeavesDoesNothing) {
  // Clue 3 is not found yet, so the check after arrival leaves the gate shut.
  gate(0);
  auto screen = enterDock();
  // The gate is met while the box shows; the last page walks away.
  auto elsewhere = std::make_shared<Elsewhere>();
  screen->afterExamine = [&](std::uint32_t) {
    manager().replaceScreen(elsewhere, std::make_shared<WalkingTransition>());
  };
  screen->showExamineBox({5});
  // Marked as looked at, so the clue's own page cannot take precedence and the gate is what a late
  // check would pass.
  clues->findClue(kGateClue, true);
  pressNext(*screen);
  runFrames(3);  // the check falls due while the walk fades out
  // Proves that the frames above fell within the transition; had the walk already ended, the test
  // would not cover a check during leaving.
  EXPECT_TRUE(screen->screenManager) << "still leaving";
  settle();
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"elsewhere"}));
  EXPECT_EQ(story->chapter, 1);
  // The fixture resets the shared screens, so a character here could only come from this test's
  // gate opening the conversation.
  EXPECT_FALSE(GameScreens::TALKING()->getChar());
}

}  // namespace
}  // namespace zmtest
