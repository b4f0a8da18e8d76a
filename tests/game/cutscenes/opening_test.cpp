// The opening on the manual clock: the backdrop's scrolling, its fade from
// black and its clean-up; a new game from the title through the two
// briefings and the police file to the chapter video, whose button (by play
// time, by a short video's end, by a missing video) leads to the Dock; a
// delayed step that finds its screen gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/audio/sfx.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "library/screens/transitions/slide_in.h"
#include "tests/game/cutscenes/opening_fixture.h"

namespace zmtest {
namespace {

using rt::video::Status;
using Strings = std::vector<std::string>;

// --- The backdrop ----------------------------------------------------------------

class RaradLoopTest : public OpeningFixture {};

TEST_F(RaradLoopTest, placesTheStillBackgroundTheFiveLayersAndTheBlackCoverOnTop) {
  auto loopPtr = RaradLoop::create();
  RaradLoop& loop = *loopPtr;
  const auto& back = *loop.layer(1);
  EXPECT_EQ(back.x(), -700);
  EXPECT_EQ(back.y(), -400);
  EXPECT_EQ(back.imageWidth(), 1400);
  EXPECT_EQ(back.imageHeight(), 800);
  // The viewport is 1024 × 768: its left edge -512, its top -384.
  for (int n = 2; n <= 6; ++n) {
    EXPECT_EQ(loop.layer(n)->x(), -512) << n;
    EXPECT_EQ(loop.layer(n)->y(), n == 5 ? -192 + 170 : -192) << n;
    EXPECT_EQ(loop.layer(n)->imageWidth(), kLayerWidth) << n;
  }
  ASSERT_TRUE(loop.cover());
  EXPECT_EQ(loop.children().back(), loop.cover());
  EXPECT_EQ(loop.cover()->texture(), back.texture());
  EXPECT_EQ(loop.cover()->color(), 0x000000u);
  EXPECT_EQ(loop.cover()->alpha(), 1);
  EXPECT_EQ(loop.cover()->imageWidth(), 1400);
  EXPECT_EQ(loop.numChildren(), 7u);
}

// Layer x after a number of ticks: left - speed × ticks, jumping right by
// 1022 once it has come to left - 1022 or further.
struct Scroll {
  int layer;
  int ticks;
  double x;
};

void PrintTo(const Scroll& c, std::ostream* os) {
  *os << "layer " << c.layer << " after " << c.ticks << " ticks";
}

class RaradLoopScroll : public RaradLoopTest, public ::testing::WithParamInterface<Scroll> {};

TEST_P(RaradLoopScroll, aFrontLayerScrollsAtItsSpeedAndJumpsBackAtItsWrapPoint) {
  const Scroll& c = GetParam();
  auto loopPtr = RaradLoop::create();
  RaradLoop& loop = *loopPtr;
  tick(c.ticks);
  EXPECT_DOUBLE_EQ(loop.layer(c.layer)->x(), c.x);
  EXPECT_EQ(loop.layer(1)->x(), -700) << "the background stands still";
}

INSTANTIATE_TEST_SUITE_P(Cases, RaradLoopScroll,
                         ::testing::Values(Scroll{2, 1, -513}, Scroll{3, 1, -514}, Scroll{4, 1, -515},
                                           Scroll{5, 1, -516}, Scroll{6, 1, -517},
                                           // Layer 6 at -512 - 1020, then past the wrap point.
                                           Scroll{6, 204, -1532}, Scroll{6, 205, -515},
                                           // Layer 2 lands on the wrap point itself at 1022.
                                           Scroll{2, 1021, -1533}, Scroll{2, 1022, -512},
                                           Scroll{2, 1023, -513}, Scroll{4, 1000, -512 - 3000 + 2 * 1022}));

TEST_F(RaradLoopTest, theCoverFadesOutOverAHundredTicksAndIsThenRemoved) {
  auto loopPtr = RaradLoop::create();
  RaradLoop& loop = *loopPtr;
  tick(50);
  ASSERT_TRUE(loop.cover());
  EXPECT_NEAR(loop.cover()->alpha(), 0.5, 1e-9);
  tick(48);
  ASSERT_TRUE(loop.cover()) << "still there after 98 ticks";
  tick(3);
  EXPECT_FALSE(loop.cover());
  EXPECT_EQ(loop.numChildren(), 6u);
  EXPECT_EQ(loop.childByName(RaradLoop::COVER_NAME), nullptr);
  tick(10);  // the fade has nothing more to do
  EXPECT_EQ(loop.numChildren(), 6u);
}

TEST_F(RaradLoopTest, destroyLeavesNoImagesNoAtlasAndNoTickListener) {
  const std::size_t before = OmniTick::tick().onTick.count();
  auto loop = RaradLoop::create();
  EXPECT_EQ(OmniTick::tick().onTick.count(), before + 1);
  const auto atlas = loop->atlas();
  const auto layer = loop->layer(3);
  loop->destroy();
  EXPECT_EQ(OmniTick::tick().onTick.count(), before);
  EXPECT_EQ(loop->numChildren(), 0u);
  EXPECT_TRUE(atlas->disposed());
  EXPECT_EQ(loop->layer(3), nullptr);
  tick();
  EXPECT_EQ(layer->x(), -512) << "no tick reaches it";
  loop.reset();  // a second clean-up from the destructor is harmless
  EXPECT_EQ(OmniTick::tick().onTick.count(), before);
}

TEST_F(RaradLoopTest, withoutItsAtlasTheBackdropIsEmptyAndItsTicksDoNothing) {
  assets->files.erase(std::string(RaradLoop::ATLAS_PATH) + ".xml");
  rt::TraceCapture traces;
  auto loopPtr = RaradLoop::create();
  RaradLoop& loop = *loopPtr;
  EXPECT_TRUE(traces.contains("[VrimSolo.loadAtlas] no file img/reziruzov/reziruzov.xml"));
  EXPECT_TRUE(traces.contains("[RaradLoop.RaradLoop] no backdrop atlas"));
  EXPECT_EQ(loop.numChildren(), 0u);
  tick(3);
  EXPECT_EQ(loop.layer(2), nullptr);
}

// --- The chain --------------------------------------------------------------------

// How the chapter video's stream behaves.
struct ChapterVideo {
  const char* name;  // of the case, for the test's name
  const char* what;
  // From the play's start: when the stream sends its reports, and what.
  double reportAtMs;
  std::vector<Status> reports;
  // The play time the stream gives from then on.
  double timeSeconds;
};

void PrintTo(const ChapterVideo& c, std::ostream* os) { *os << c.what; }

class OpeningChain : public OpeningFixture, public ::testing::WithParamInterface<ChapterVideo> {
 protected:
  OpeningChain() {
    manager->onSwapStart.add(this, [this] { noteSwap(); });
  }

  // Each swap starts while the screen it leaves is still the current one:
  // the screens in the order they were left.
  void noteSwap() {
    const auto& s = manager->currentScreen();
    if (std::dynamic_pointer_cast<TitleScreen>(s)) {
      left.push_back("title");
    } else if (std::dynamic_pointer_cast<RaradIntroScreen>(s)) {
      left.push_back("intro");
    } else if (s == GameScreens::TALKING()) {
      const auto& talk = *GameScreens::TALKING();
      left.push_back("talk " + (talk.getChar() ? talk.getChar()->name : std::string("?")) + " " +
                     std::to_string(talk.conversation));
    } else if (s == GameScreens::CLUE()) {
      const auto& page = *GameScreens::CLUE();
      left.push_back("clue " + (page.clue ? std::to_string(page.clue->id) : std::string("?")));
    } else if (std::dynamic_pointer_cast<Chapter1VideoScreen>(s)) {
      left.push_back("chapter video");
    } else if (std::dynamic_pointer_cast<VideoScreen>(s)) {
      left.push_back("intro video");
    } else if (std::dynamic_pointer_cast<HeadphonesScreen>(s)) {
      left.push_back("headphones");
    }
  }

  // Frames with the audio fades stepped; a briefing or the police file that
  // is still up after a second is left as the player leaves it.
  void playUntilTheChapterVideo() {
    int upFor = 0;
    ASSERT_TRUE(until(
        [&] {
          Audio::update();
          const auto& s = manager->currentScreen();
          const bool pushed = s == GameScreens::TALKING() || s == GameScreens::CLUE();
          upFor = pushed && manager->currentOperation() == ScreenManager::NONE ? upFor + 1 : 0;
          if (upFor > 30) {
            manager->popScreen();
            upFor = 0;
          }
          return top<Chapter1VideoScreen>() != nullptr;
        },
        2000))
        << testing::PrintToString(left);
  }

  std::vector<std::string> left;
};

TEST_P(OpeningChain, aNewGameGoesThroughBothBriefingsAndThePoliceFileToTheChapterVideoAndTheDock) {
  const ChapterVideo& c = GetParam();
  auto title = showTitle();
  title->gotoFrame(TitleScreen::FRAME_SLOTS);
  runFrames(1);
  tapSlot(1);
  runFrames(30);
  tapSlot(1);
  ASSERT_TRUE(headphones());
  Audio::music->playLongAudioID(static_cast<int>(kWoods));
  runFrames(1);
  tapButton(-30, 100);  // the notice's button
  ASSERT_TRUE(until([&] { return top<VideoScreen>() != nullptr; }));
  until([&] { return !streams.empty(); });
  ASSERT_EQ(streams.size(), 1u);
  runFrames(40);  // past the player's guard
  streams[0]->report(Status::PlayStopped);
  streams[0]->report(Status::BufferEmpty);
  ASSERT_TRUE(until([&] { return top<RaradIntroScreen>() != nullptr; }));

  // Step 1, over the backdrop.
  auto intro = top<RaradIntroScreen>();
  EXPECT_EQ(intro->step(), 1u);
  ASSERT_TRUE(intro->backdrop());
  EXPECT_EQ(intro->backdrop()->parent(), manager->display().gpuBack);
  EXPECT_EQ(intro->backdrop()->y(), -30);
  EXPECT_EQ(intro->backdrop()->scaleX(), 2);
  EXPECT_EQ(intro->backdrop()->scaleY(), 2);
  const std::weak_ptr<RaradLoop> backdrop = intro->backdrop();
  GameScreens::TALKING()->frameIDHandler = [](const std::string&) {};

  playUntilTheChapterVideo();
  EXPECT_EQ(left, (Strings{"title", "headphones", "intro video", "intro", "talk rarad 1001", "intro",
                           "clue 1", "intro", "talk rarad 1002", "intro"}));
  EXPECT_EQ(intro->step(), 4u);

  // Step 4: the backdrop gone, the handler cleared, the music fading but on.
  EXPECT_TRUE(backdrop.expired());
  EXPECT_EQ(manager->display().gpuBack->numChildren(), 0u);
  EXPECT_FALSE(GameScreens::TALKING()->frameIDHandler);
  fadeFrames(35);
  EXPECT_TRUE(Audio::music->isPlayingLongAudio()) << "faded, not stopped";
  EXPECT_DOUBLE_EQ(playsOf("music/6").back()->volume(), 0);
  EXPECT_EQ(manager->stackLength(), 1u) << "the video replaced the intro";

  // The chapter video, as the case gives.
  auto video = top<Chapter1VideoScreen>();
  ASSERT_TRUE(until([&] { return streams.size() == 2; }));
  const double started = clock->nowMs();
  FakeVideoStream& chapter = *streams[1];
  EXPECT_EQ(chapter.calls.front(), "play assets-vid-flv/chapter_1_hat.flv");
  ASSERT_TRUE(until([&] { return clock->nowMs() >= started + c.reportAtMs; }, 600));
  chapter.now = c.timeSeconds;
  for (Status s : c.reports) chapter.report(s);
  ASSERT_TRUE(until([&] { return video->buttonShown(); }, 60)) << c.what;
  runFrames(10);
  EXPECT_EQ(manager->currentScreen(), video) << "the button waits for its tap";
  tap(*video->startButton());
  ASSERT_TRUE(until([&] { return settledOn(dock()); }, 60));
  EXPECT_EQ(effects().back(), Sfx::TITLE_CONTINUE);
  EXPECT_EQ(left.back(), "chapter video");
  EXPECT_EQ(manager->stackLength(), 1u);
  EXPECT_FALSE(VideoScreen::stageVideoPlayer()->pauseOnFinalFrame());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningChain,
    ::testing::Values(ChapterVideo{"byPlayTime", "its play time", 9000, {}, Chapter1VideoScreen::BUTTON_TIME},
                      ChapterVideo{
                          "shortVideo", "a short video", 3000, {Status::PlayStopped, Status::BufferEmpty}, 3},
                      ChapterVideo{"missingVideo", "a missing video", 0, {Status::NotFound}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

class RaradIntroScreenTest : public OpeningFixture {};

TEST_F(RaradIntroScreenTest, eachArrivalPushesItsScreenAHundredMillisecondsLaterThePoliceFileFromTheLeft) {
  setup()();
  auto intro = std::make_shared<RaradIntroScreen>();
  manager->pushScreen(intro);  // nothing to load: it arrives within the call
  for (unsigned step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(settledOn(intro));
    EXPECT_EQ(intro->step(), step);
    runFrames(1, RaradIntroScreen::PUSH_DELAY_MS - 0.5);
    EXPECT_TRUE(settledOn(intro)) << "not before 100 ms";
    runFrames(1, 0.5);
    if (step == RaradIntroScreen::STEP_POLICE_FILE) {
      ASSERT_EQ(manager->currentScreen(), GameScreens::CLUE());
      EXPECT_EQ(GameScreens::CLUE()->clue, ZMClues::POLICE_FILE);
      ASSERT_TRUE(std::dynamic_pointer_cast<SlideIn>(manager->lastTransition()));
      runFrames(3);
      EXPECT_LT(GameScreens::CLUE()->graphic->x(), 0) << "sliding in from the left";
      ASSERT_TRUE(until([&] { return settledOn(GameScreens::CLUE()); }));
      EXPECT_EQ(intro->backdrop()->parent(), manager->display().gpuBack) << "it stays under the page";
      manager->popScreen();  // the page's back button; the intro arrives within the call
    } else {
      // Here the officer's movie is missing: the conversation leaves at once.
      EXPECT_EQ(GameScreens::TALKING()->getChar(), ZMChars::OFFICER_RARAD);
      const unsigned special = step == 1 ? ZMChars::RARAD_INTRO_1 : ZMChars::RARAD_INTRO_2;
      EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(special));
      ASSERT_TRUE(until([&] { return step < 3 ? settledOn(intro) : top<Chapter1VideoScreen>() != nullptr; }));
    }
  }
  EXPECT_EQ(intro->step(), 4u);
  EXPECT_EQ(manager->stackLength(), 1u);
}

TEST_F(RaradIntroScreenTest, aStepWhoseScreenHasGoneBeforeItsPushDoesNothing) {
  setup()();
  auto intro = std::make_shared<RaradIntroScreen>();
  manager->pushScreen(intro);
  runFrames(1);
  EXPECT_EQ(intro->step(), 1u);
  manager->replaceScreen(dock());  // within the 100 ms
  runFrames(10);
  EXPECT_EQ(manager->currentScreen(), dock());
  EXPECT_EQ(manager->stackLength(), 1u);
}

}  // namespace
}  // namespace zmtest
