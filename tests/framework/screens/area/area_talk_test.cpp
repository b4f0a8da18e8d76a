// Talking: a character tap poses and sounds, and 1000 ms later opens the
// talk menu or the first meeting; a name without a record does nothing;
// hiding characters.
#include <gtest/gtest.h>

#include <set>

#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "tests/framework/screens/area/area_play_fixture.h"

namespace zmtest {
namespace {

using AreaTalking = AreaPlayTest;

// A tap on Sally (the timeline "sally" at (-300, -100)).
constexpr rt::Point kSally{-280, -80};

// The same character is tapped in both cases and only its hasFound flag differs, so that flag
// alone decides which screen lands on top of the dock.
TEST_F(AreaTalking, aMetCharacterOpensTheTalkMenuAndAnUnmetOneTheFirstMeetingAfterASecond) {
  struct Case {
    bool met;
    const char* screen;
  };
  for (const Case c : {Case{true, "TalkingOptionsScreen"}, Case{false, "TalkingScreen"}}) {
    SCOPED_TRACE(c.screen);
    GameScreens::reset();
    chars->byID(0)->hasFound = c.met;
    auto screen = enterDock();
    clearSounds();
    tap(kSally.x, kSally.y);
    EXPECT_EQ(screen->_charPlayer->getCurrentFrame("sally"), AreaScreen::kCharTappedFrame);
    ASSERT_EQ(effectsPlayed(), (std::vector<unsigned>{Sfx::CLICK_CHAR}));
    EXPECT_EQ(sound.mixer->plays.front()->levels.front(), AreaScreen::kCharClickVolume);
    // The area takes no input while the talk is pending, so a second tap cannot start another one.
    EXPECT_FALSE(screen->graphic->touchable());
    runFrames(28);  // 966 ms
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock"}));
    // At the 34.5 ms a frame that 966 ms over 28 frames gives, three more frames reach about 1070
    // ms, just past the 1000 ms delay.
    runFrames(3);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock", c.screen}));
    if (c.met) {
      EXPECT_EQ(GameScreens::TALKING_OPTIONS()->char_, chars->byID(0));
    } else {
      EXPECT_EQ(GameScreens::TALKING()->getChar(), chars->byID(0));
      EXPECT_EQ(GameScreens::TALKING()->conversation, AreaScreen::kFirstMeeting);
    }
    clearStage();
  }
}

// The clip is picked anew on each tap, so the test gathers what it hears over twelve visits. If
// both clips are equally likely, the chance of hearing just one of them is 2 / 4096, about 1 in
// 2000.
TEST_F(AreaTalking, aSurprisedCharacterAlsoPlaysOneOfItsClips) {
  const std::vector<std::string> clips{"gasp", "oh"};
  for (const auto& clip : clips) files->add("audio/surprised/sally/" + clip + ".mp3");
  chars->byID(0)->surprised = clips;
  std::set<std::string> heard;
  for (int i = 0; i < 12; ++i) {
    auto screen = enterDock();
    clearSounds();
    tap(kSally.x, kSally.y);
    const auto played = soundsUnder("audio/surprised/");
    ASSERT_EQ(played.size(), 1u);
    heard.insert(played.front());
    clearStage();
  }
  EXPECT_EQ(heard, (std::set<std::string>{"audio/surprised/sally/gasp.mp3", "audio/surprised/sally/oh.mp3"}));
}

TEST_F(AreaTalking, aCharacterWithoutARecordDoesNothing) {
  // Tom's timeline is on the layer, but the table has no Tom.
  auto onlySally = std::make_shared<TestChars>();
  onlySally->addChar(0, "sally");
  // The table is swapped before the dock is entered, so the screen meets a timeline "tom" that no
  // record answers to.
  GameData::charList = onlySally;
  auto screen = enterDock();
  clearSounds();
  rt::TraceCapture traces;
  tap(120, -80);
  EXPECT_TRUE(traces.contains("[AreaScreen.onClickChar] no character named tom"));
  EXPECT_EQ(screen->_charPlayer->getCurrentFrame("tom"), AreaScreen::kCharIdleFrame);
  EXPECT_TRUE(effectsPlayed().empty());
  EXPECT_TRUE(screen->graphic->touchable());
  // Waiting out the whole delay shows that the tap left no pending talk behind, not merely that
  // nothing opened at once.
  waitMs(AreaScreen::kTalkDelayMs);
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock"}));
}

TEST_F(AreaTalking, aCharacterTapInWalkModeOnlyEndsIt) {
  auto screen = enterDock();
  screen->setSelectingMove(true);
  // Setting walk mode has already played its own sound; clearing here leaves only what the tap
  // causes.
  clearSounds();
  tap(kSally.x, kSally.y);
  EXPECT_EQ(effectsPlayed(), (std::vector<unsigned>{Sfx::MOVE_DIRECTIONS_OFF}));
  EXPECT_FALSE(screen->selectingMove());
  EXPECT_EQ(screen->_charPlayer->getCurrentFrame("sally"), AreaScreen::kCharIdleFrame);
  waitMs(AreaScreen::kTalkDelayMs);
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock"}));
}

TEST_F(AreaTalking, hideCharHidesThatCharactersTimelineOnly) {
  auto screen = enterDock();
  rt::TraceCapture traces;
  screen->hideChar(0);
  // An unknown id must leave a trace and hide nothing, which is why Tom is checked after this call
  // as well.
  screen->hideChar(9);  // no such character
  EXPECT_FALSE(screen->_charPlayer->getState("sally")->visible);
  EXPECT_TRUE(screen->_charPlayer->getState("tom")->visible);
  EXPECT_TRUE(traces.contains("[AreaScreen.hideChar] no character 9"));
}

}  // namespace
}  // namespace zmtest
