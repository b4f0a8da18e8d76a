// Arriving at a game and ending it: no autosave on arrival, the game
// layer's touch, and the three ways endMinigame leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/data/save/save_data.h"
#include "framework/screens/game_screens.h"
#include "tests/framework/screens/minigames/minigame_fixture.h"
#include "tests/support/scratch_store.h"

namespace zmtest {
namespace {

using End = MinigameTest;

// The cases pair the way in with the way out, so that the stack length and the current screen
// together tell which exit was taken. Pushed over the dock, the game makes a stack of two: a pop
// leaves one, a callback leaves both. Entered by a replace it stands alone, and ending it must
// keep the length at one.
TEST_F(End, endMinigameReportsToTheCallbackOrGoesToTheParentOrPops) {
  struct Case {
    const char* name;
    std::uint32_t gameID;
    bool replacesDock;  // entered from its area by a replace, else pushed over it
    bool callback;
    std::size_t stackAfter;
    bool gameStays;
  };
  const Case cases[] = {
      {"a callback hears the result; the game stays", kPuzzle, false, true, 2, true},
      {"no callback: the parent's screen replaces the game", kPuzzle, true, false, 1, false},
      {"no parent: the game is popped", kLoose, false, false, 1, false},
      {"a parent without a screen: the game is popped", kOrphan, false, false, 1, false},
  };
  const MinigameResult result{"choice2", false};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh game for the area, so that no callback or state of the case before carries over.
    auto g = gameFor(c.gameID);
    push(dock);
    if (c.replacesDock) {
      // The dock leaves the stack here. Finding it on show at the end therefore proves that it was
      // looked up as the parent's screen, since a pop would have nothing below to reveal.
      manager().replaceScreen(g);
      settle();
    } else {
      push(g);
    }
    ASSERT_TRUE(g->isRunning);
    std::vector<std::optional<MinigameResult>> reports;
    ScreenManager* reportedTo = nullptr;
    if (c.callback) {
      g->onComplete = [&](const std::optional<MinigameResult>& data, ScreenManager& sm) {
        reports.push_back(data);
        reportedTo = &sm;
      };
    }
    g->endMinigame(result);
    settle();

    EXPECT_EQ(manager().stackLength(), c.stackAfter);
    EXPECT_EQ(manager().currentScreen() == g, c.gameStays);
    if (!c.gameStays) {
      EXPECT_EQ(manager().currentScreen(), dock);
    }
    EXPECT_FALSE(manager().lastTransition()) << "no transition";
    if (c.callback) {
      ASSERT_EQ(reports.size(), 1u);
      ASSERT_TRUE(reports[0]);
      EXPECT_EQ(reports[0]->choice, result.choice);
      EXPECT_EQ(reports[0]->correct, result.correct);
      EXPECT_EQ(reportedTo, &manager());
      EXPECT_TRUE(g->onComplete) << "the game keeps its callback";
    }
    // Empties the stack, as the next case counts from its own push of the dock. The callback
    // refers to locals of this pass, so the game must not report again once the pass is over.
    manager().clear();
  }
}

TEST_F(End, aCallbackMayReplaceItselfAndHearsNothingForNoResult) {
  push(dock);
  push(game);
  int calls = 0;
  // Starts with a value, so that the nullopt expected below can only have come from the callback.
  std::optional<MinigameResult> heard{MinigameResult{}};
  game->onComplete = [&](const std::optional<MinigameResult>& data, ScreenManager& sm) {
    ++calls;
    heard = data;
    // Empties the function that is being run. The manager is a parameter and not a capture, so the
    // pop that follows reads nothing from the closure.
    game->onComplete = nullptr;  // the caller is done with the game
    sm.popScreen();
  };
  game->endMinigame();
  settle();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(heard, std::nullopt);
  EXPECT_EQ(manager().currentScreen(), dock);
}

TEST_F(End, aDropThatSolvesThePuzzleEndsItFromWithinTheRelease) {
  push(dock);
  // Set by hand because showGame would push the game and leave two screens; the replace keeps the
  // stack at one.
  game->registerParts = [](TestGame& g) { g.addDraggable("part", std::vector<rt::Point>{{0, 0}}); };
  manager().replaceScreen(game);
  settle();
  ASSERT_TRUE(game->isRunning);
  // Runs inside onHitTarget, after the base's own handling, so the part is removed and the game
  // ended while the release is still being handled.
  game->afterHit = [this](const std::string& path) {
    game->removeDraggable(path);
    areas->byID(kPuzzle)->hasSolved = true;
    game->endMinigame();
  };
  // The drop at (10, 10) is about 14.1 from the target at (0, 0), well inside the radius of 50.
  dragTo({100, 0}, {10, 10});
  // dragTo has already run the release's frame; these two let the change of screen asked for
  // during it finish.
  runFrames(2);
  EXPECT_EQ(game->events, std::vector<std::string>{"hit part 0,0"});
  EXPECT_EQ(manager().currentScreen(), dock);
  EXPECT_EQ(manager().stackLength(), 1u);
  EXPECT_FALSE(game->_gamePlayer) << "the game's layers are gone";
}

TEST_F(End, aConversationReachesTheCallbackThroughTheReporterItLooksFor) {
  push(dock);
  push(game);
  // The conversation knows a game only as the area's screen that reports.
  const std::shared_ptr<AbstractScreen>& screen = areas->byID(kPuzzle)->screen;
  auto* reporter = dynamic_cast<GameResultReporter*>(screen.get());
  ASSERT_NE(reporter, nullptr);
  std::vector<std::optional<std::string>> choices;
  reporter->onComplete = [&](const std::optional<GameResult>& r, ScreenManager&) {
    choices.push_back(r ? r->choice : std::nullopt);
  };
  game->endMinigame(MinigameResult{"choice4", std::nullopt});
  // Checked without settling: the report is made within endMinigame and not in a later frame.
  EXPECT_EQ(choices, (std::vector<std::optional<std::string>>{"choice4"}));
}

TEST_F(End, aGameNotOnShowEndsNothing) {
  int calls = 0;
  game->onComplete = [&](const std::optional<MinigameResult>&, ScreenManager&) { ++calls; };
  rt::TraceCapture traces;
  // The fixture has made the game but nothing has pushed it, so the call must leave a trace and
  // not reach the callback.
  game->endMinigame();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(traces.contains("[MinigameScreen.endMinigame] the game is not on show"));
}

// Puts a known save in slot 1. The members are built before the constructor's body runs, although
// they are declared below it, so the slot's save exists when it is stored.
class Arrival : public MinigameTest {
 protected:
  Arrival() {
    GameData::setSaveSlotID(1);
    SaveData::slots[1] = slot;
  }

  ScratchStore store{"zm-minigame"};
  std::shared_ptr<SaveData> slot = std::make_shared<SaveData>();
};

TEST_F(Arrival, arrivingAtAGameMarksItVisitedButDoesNotSave) {
  rt::TraceCapture traces;
  showGame(bothParts);
  EXPECT_TRUE(areas->byID(kPuzzle)->hasFound);
  // Compares pointers, not contents: saving puts a new object in the slot, as the end of this test
  // shows.
  EXPECT_EQ(SaveData::slots[1], slot);
  EXPECT_FALSE(traces.contains("[GameData.saveToSlot]"));
  EXPECT_FALSE(std::filesystem::exists(store.folder() / "ZandermoorSave.zmstore"));

  // What the game found reaches the slot when its area is entered again.
  areas->byID(kPuzzle)->hasSolved = true;
  manager().replaceScreen(dock);
  settle();
  EXPECT_TRUE(traces.contains("[GameData.saveToSlot] 1"));
  EXPECT_NE(SaveData::slots[1], slot);
  EXPECT_TRUE(std::filesystem::exists(store.folder() / "ZandermoorSave.zmstore"));
}

TEST_F(Arrival, theGameLayerTakesTouchesOnlyWhileTheGameShows) {
  showGame(bothParts);
  // A second owner, as the game lets go of its layer when it leaves and the checks still have to
  // look at it.
  auto layer = game->_gamePlayer;
  EXPECT_TRUE(layer->graphic->touchable());
  EXPECT_FALSE(layer->onTouch.empty());
  bool checked = false;
  // Called straight after the base's exitStart, so the layer must already be closed to touches
  // when the exit begins, not just when it is over.
  game->afterExitStart = [&] {
    checked = true;
    EXPECT_FALSE(layer->graphic->touchable());
    EXPECT_TRUE(layer->onTouch.empty()) << "its listeners are gone";
  };
  manager().replaceScreen(dock);
  settle();
  EXPECT_TRUE(checked);
}

// A met chapter gate: clue 3 is found, and chapter 1's conversation is
// Sally's 1002 without a deduction.
class StoryGate : public MinigameTest {
 protected:
  StoryGate() {
    GameScreens::reset();
    clues->addCatagory(1, "clues");
    clues->addClue(3, "photo", 1, {1}, 1);
    clues->findClue(3, true);
    chars->addChar(0, "sally");
    story->chapter = 1;
    story->addChapter(
        1, 0, 0, 1002,
        std::make_shared<ConditionGroup>(std::vector<Condition>{Condition(Condition::CLUE_FOUND, 3)}));
    GameData::clueList = clues;
    GameData::charList = chars;
    GameData::story = story;
  }
  ~StoryGate() override { GameScreens::reset(); }

  std::shared_ptr<TestClues> clues = std::make_shared<TestClues>();
  std::shared_ptr<TestChars> chars = std::make_shared<TestChars>();
  std::shared_ptr<TestStory> story = std::make_shared<TestStory>();
};

TEST_F(StoryGate, aGameRunsNoStoryCheckWhereAnAreaPassesTheGate) {
  // No dock is pushed first, so the game is alone on the stack and a story screen laid over it
  // would show in the length.
  showGame(bothParts);
  runFrames(3);
  EXPECT_EQ(story->chapter, 1);
  EXPECT_EQ(manager().currentScreen(), game);
  EXPECT_EQ(manager().stackLength(), 1u);

  // Back in its area the same gate passes.
  manager().replaceScreen(dock);
  settle();
  runFrames(2);
  EXPECT_EQ(story->chapter, 2);
  // A single entry, although more frames ran after the gate was met: it passes once.
  EXPECT_EQ(story->chapters, std::vector<std::int32_t>{2});
}

}  // namespace
}  // namespace zmtest
