// The ending chain on the real case tables and the manual clock: every step
// from the Dock's officer to the title, a back-out at each step and its
// replay, and the chain started again by a slot opening.
#include "game/screens/cutscenes/ending_screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/minigames/minigame_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_minds.h"
#include "game/zm_videos.h"
#include "tests/game/screens/areas/area_scripts_fixture.h"

namespace zmtest {
namespace {

using A = ZMAreas;
using C = ZMChars;

constexpr rt::Point kOfficer{-280, -80};

// What each step shows, in the chain's order.
struct StepCase {
  enum Kind { Talk, Puzzle, Deduction, Video, Title } kind;
  std::uint32_t special = 0;
  bool challenge = false;
  int titleLevel = TalkingScreen::TITLE_NORMAL;
  std::uint32_t area = 0;
};
constexpr int kD = TalkingScreen::TITLE_DRAMATIC;
const StepCase kSteps[] = {
    {StepCase::Talk, C::QUORVELL_ENDING_1, true},
    {StepCase::Talk, C::QUORVELL_ENDING_2, true, kD},
    {StepCase::Talk, C::QUORVELL_ENDING_3, false, kD},
    {StepCase::Puzzle, 0, false, 1, A::ID_MINIGAME_Sound},
    {StepCase::Talk, C::QUORVELL_ENDING_4, false, kD},
    {StepCase::Puzzle, 0, false, 1, A::ID_MINIGAME_Costume},
    {StepCase::Talk, C::QUORVELL_ENDING_5, false, kD},
    {StepCase::Talk, C::QUORVELL_ENDING_6, false, kD},
    {StepCase::Deduction},
    {StepCase::Talk, C::QUORVELL_ENDING_7, false, TalkingScreen::TITLE_INTENSE},
    {StepCase::Video},
    {StepCase::Talk, C::QUORVELL_EPILOGUE},
    {StepCase::Title},
};

// Opens the protected back button of a game.
struct GameBack : MinigameScreen {
  static void press(MinigameScreen& game) { (game.*(&GameBack::onClickBack))(); }
};

class EndingChain : public AreaScriptsTest {
 protected:
  EndingChain() { writeDetectiveMovie(); }

  // The detective's talk movie: a silent clip of three seconds on every
  // frame his conversations name, so each one plays to its end.
  void writeDetectiveMovie() {
    int frames = 1;
    for (std::uint32_t n = C::QUORVELL_ENDING_1; n <= C::QUORVELL_EPILOGUE; ++n) {
      const auto* entry = C::QUORVELL->conversation(Conversations::special(n));
      const auto* frame = entry ? std::get_if<std::uint32_t>(entry) : nullptr;
      ASSERT_TRUE(frame) << n;
      frames = std::max(frames, static_cast<int>(*frame));
    }
    std::ostringstream j;
    j << R"({"format": "zm-movie", "version": 1, "main": "Talk", "symbols": {)"
      << R"("Backdrop": {"type": "shape", "shapes": [{"kind": "rect", "x": -300, "y": -200, "width": 600, )"
      << R"("height": 200, "fill": "#203040"}]},)"
      << R"("Convo": {"type": "clip", "frames": 90, "placements": [{"symbol": "Backdrop", "name": "portrait"}]},)"
      << R"("Talk": {"type": "clip", "frames": )" << frames << R"(, "stops": [)";
    for (int f = 1; f <= frames; ++f) j << (f > 1 ? ", " : "") << f;
    j << R"(], "placements": [{"symbol": "Convo", "name": "convo", "from": 1, "to": )" << frames << "}]}}}";
    files->files[TalkingScreen::moviePath(C::QUORVELL->name)] = j.str();
  }

  const std::shared_ptr<EndingScreen>& ending() { return ZMStory::ENDING_SCREEN(); }

  // Chapter 4 at the Dock, the officer tapped: the ending's first step.
  void startAtTheDock() {
    A::AREA_A_Dock->hasFound = true;
    setChapter(4);
    if (manager().stackLength() == 0) manager().pushScreen(A::AREA_A_Dock->screen);
    settle();
    ASSERT_EQ(top(), A::AREA_A_Dock->screen);
    tap(kOfficer.x, kOfficer.y);
    waitMs(1100);
    settle();
  }

  // The step on top is the case's; checks what it pushed.
  void expectShowing(const StepCase& c) {
    const auto& stack = manager().screenStack();
    ASSERT_FALSE(stack.empty());
    switch (c.kind) {
      case StepCase::Talk: {
        const auto& talk = GameScreens::TALKING();
        ASSERT_EQ(top(), talk);
        EXPECT_EQ(talk->getChar(), C::QUORVELL);
        EXPECT_EQ(talk->conversation, Conversations::special(c.special));
        EXPECT_EQ(talk->challenge, c.challenge);
        EXPECT_TRUE(talk->alwaysPop);
        EXPECT_EQ(talk->titleLevel, c.titleLevel);
        break;
      }
      case StepCase::Puzzle:
        EXPECT_EQ(top(), GameData::areaList->byID(c.area)->screen);
        break;
      case StepCase::Deduction:
        ASSERT_EQ(top(), GameScreens::MIND());
        EXPECT_EQ(GameScreens::MIND()->mind, ZMMinds::ENDING);
        break;
      case StepCase::Video: {
        const auto* video = dynamic_cast<VideoScreen*>(top().get());
        ASSERT_TRUE(video);
        EXPECT_NE(video->videoPath().find(ZMVideos::ENDING), std::string::npos);
        EXPECT_EQ(manager().display().vectorBack->numChildren(), 0) << "the Dock's picture goes first";
        break;
      }
      case StepCase::Title:
        EXPECT_TRUE(dynamic_cast<TitleScreen*>(top().get()));
        EXPECT_EQ(stack.size(), 1u);
        break;
    }
    if (c.kind != StepCase::Title && c.kind != StepCase::Video) {
      ASSERT_EQ(stack.size(), 2u);
      EXPECT_EQ(stack.front(), ending());
    }
  }

  // Plays the step on top out: a conversation to its end, a puzzle or a
  // deduction popping itself as at its end, the video to its end.
  void playOut(const StepCase& c) {
    switch (c.kind) {
      case StepCase::Talk: {
        const auto& talk = GameScreens::TALKING();
        const auto playing = talk->conversation;
        for (int i = 0; i < 300 && top() == talk && talk->conversation == playing; ++i) runFrames(1);
        break;
      }
      case StepCase::Puzzle:
      case StepCase::Deduction:
        if (top() != ending()) manager().popScreen();
        break;
      case StepCase::Video:
        for (int i = 0; i < 300 && dynamic_cast<VideoScreen*>(top().get()); ++i) runFrames(1);
        break;
      case StepCase::Title:
        break;
    }
    settle();
  }

  // Leaves the step on top the player's way back: a conversation's back
  // button, a puzzle's back button.
  void backOut(const StepCase& c) {
    if (c.kind == StepCase::Talk) {
      rt::display::Event tapped(rt::display::EventType::Click, false);
      GameScreens::TALKING()->onClickBack(tapped);
    } else {
      auto* game = dynamic_cast<MinigameScreen*>(top().get());
      ASSERT_TRUE(game);
      GameBack::press(*game);
    }
    settle();
  }
};

TEST_F(EndingChain, theChainRunsEveryStepFromTheDockToTheTitle) {
  startAtTheDock();
  EXPECT_TRUE(manager().display().vectorBack->numChildren() > 0 || !AreaScreen::drawnBmp())
      << "the darkened Dock stays behind the conversations";
  for (unsigned i = 0; i < EndingScreen::kSteps; ++i) {
    SCOPED_TRACE(i + 1);
    expectShowing(kSteps[i]);
    if (kSteps[i].kind != StepCase::Title) {
      EXPECT_EQ(ending()->step(), i + 1);
      playOut(kSteps[i]);
    }
  }
  EXPECT_EQ(ending()->step(), 0u);
}

TEST_F(EndingChain, backingOutOfAConversationOrAPuzzleGoesToTheDockAndTheNextTapReplaysTheStep) {
  startAtTheDock();
  for (unsigned i = 0; i < EndingScreen::kSteps; ++i) {
    const StepCase& c = kSteps[i];
    SCOPED_TRACE(i + 1);
    if (c.kind == StepCase::Talk || c.kind == StepCase::Puzzle) {
      backOut(c);
      EXPECT_EQ(manager().screenStack(),
                (std::vector<std::shared_ptr<AbstractScreen>>{A::AREA_A_Dock->screen}));
      EXPECT_EQ(ending()->step(), i);
      startAtTheDock();
      expectShowing(c);
      EXPECT_EQ(ending()->step(), i + 1);
    }
    if (c.kind != StepCase::Title) playOut(c);
  }
  EXPECT_TRUE(dynamic_cast<TitleScreen*>(top().get()));
}

TEST_F(EndingChain, openingASlotStartsAChainLeftHalfWayAgain) {
  startAtTheDock();
  for (unsigned i = 0; i < 3; ++i) playOut(kSteps[i]);
  ASSERT_EQ(ending()->step(), 4u);
  backOut(kSteps[3]);
  ASSERT_EQ(ending()->step(), 3u);
  manager().clear();
  settle();

  // Same game: the chain resumes at the step left.
  startAtTheDock();
  EXPECT_EQ(ending()->step(), 4u);
  backOut(kSteps[3]);
  manager().clear();
  settle();

  // Another slot opened: the tables are built again, the chain starts at 1.
  ZMGameAnd::setupGameData();
  startAtTheDock();
  EXPECT_EQ(ending()->step(), 1u);
  expectShowing(kSteps[0]);
}

}  // namespace
}  // namespace zmtest
