// The video screen on fake streams and the manual clock: the course of one
// showing (black, the start after 500 ms, the fades, the hand-over), the
// typed sequence, where it hands over to, the bars and the GPU list, and the
// black box at every stage size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/screens/transitions/fade_out_in.h"
#include "library/screens/transitions/slide_out.h"
#include "tests/framework/screens/video/video_screen_fixture.h"

namespace {

using namespace zmtest;
using rt::video::Status;
using Strings = std::vector<std::string>;

void endOf(FakeVideoStream& s) {
  s.report(Status::PlayStopped);
  s.report(Status::BufferEmpty);
}

class VideoScreenTest : public VideoScreenFixture {
 protected:
  std::shared_ptr<VScreen> next = std::make_shared<VScreen>("next", log, Strings{});

  // Pushes a video screen and runs until its video has started (500 ms).
  std::shared_ptr<VideoScreen> showVideo(std::shared_ptr<AbstractScreen> nextScreen,
                                         std::shared_ptr<AbstractTransition> transition = nullptr) {
    auto video = std::make_shared<VideoScreen>("Intro pan down Cutscene", std::move(nextScreen),
                                               std::move(transition));
    manager->pushScreen(video);
    until(elapsed + VideoScreen::START_DELAY_MS);
    return video;
  }
  FakeVideoStream& stream() {
    EXPECT_EQ(streams.size(), 1u);
    return streams.empty() ? spare : *streams.back();
  }
  FakeVideoStream spare;
};

TEST_F(VideoScreenTest, OneShowingFromBlackToTheHandOver) {
  auto video = std::make_shared<VideoScreen>("Intro pan down Cutscene", next);
  EXPECT_EQ(video->videoPath(), "assets-vid-flv/Intro pan down Cutscene.flv");
  EXPECT_EQ(video->graphic->getChildAt(0), video->blackBox());
  EXPECT_EQ(video->blackBox()->bitmapData()->getPixel32(0, 0), VideoScreen::BOX_COLOUR);

  manager->pushScreen(video);
  EXPECT_FALSE(gpuShown());
  EXPECT_FALSE(barsShown());
  EXPECT_EQ(video->blackBox()->alpha(), 1);

  // The sequence is not heard before the video starts.
  until(499);
  type("vorn");
  EXPECT_TRUE(streams.empty());
  EXPECT_EQ(manager->currentScreen(), video);

  until(500);
  ASSERT_EQ(streams.size(), 1u);
  FakeVideoStream& s = *streams[0];
  EXPECT_EQ(s.calls, Strings{"play assets-vid-flv/Intro pan down Cutscene.flv"});
  EXPECT_TRUE(playerOnBackLayer());
  const auto& back = manager->display().vectorBack;
  EXPECT_EQ(back->getChildAt(back->numChildren() - 1), VideoScreen::stageVideoPlayer()) << "on top";
  until(1000);
  EXPECT_EQ(video->blackBox()->alpha(), 0);  // faded out over 0.5 s

  // The closing fade: once the time is past the duration less 0.6 s.
  s.metadata(10);
  s.now = 9.4;
  until(1100);
  EXPECT_FALSE(video->blackBoxActivated());
  EXPECT_EQ(video->blackBox()->alpha(), 0);
  s.now = 9.41;
  until(1200);
  EXPECT_TRUE(video->blackBoxActivated());
  until(1800);
  EXPECT_EQ(video->blackBox()->alpha(), 1);
  video->blackBox()->setAlpha(0.5);
  until(2000);
  EXPECT_EQ(video->blackBox()->alpha(), 0.5) << "the closing fade runs once";
  EXPECT_FALSE(gpuShown());
  EXPECT_FALSE(barsShown());

  endOf(s);
  EXPECT_EQ(stackNames(), (Strings{"first", "next"}));
  EXPECT_EQ(manager->currentScreen(), next);
  EXPECT_TRUE(logged("next.enterStart"));
  EXPECT_TRUE(s.closed());
  EXPECT_TRUE(gpuShown());
  EXPECT_TRUE(barsShown());
  EXPECT_FALSE(playerOnBackLayer());
  EXPECT_EQ(video->graphic->parent(), nullptr);

  // Nothing of the screen listens any more.
  log.lines.clear();
  VideoScreen::stageVideoPlayer()->onComplete.dispatch();
  type("vorn");
  until(3000);
  EXPECT_EQ(stackNames(), (Strings{"first", "next"}));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(VideoScreenTest, TheSequenceEndsTheVideoAtOnceWithoutTheClosingFade) {
  auto video = showVideo(next);
  FakeVideoStream& s = stream();
  s.metadata(10);
  s.now = 3;
  until(elapsed + 1000);
  type("VoRn");  // letters in any case
  EXPECT_EQ(manager->currentScreen(), next);
  EXPECT_TRUE(s.closed());
  EXPECT_FALSE(video->blackBoxActivated());
  EXPECT_EQ(video->blackBox()->alpha(), 0);
  EXPECT_TRUE(gpuShown());
}

TEST_F(VideoScreenTest, NothingStartsWhenTheScreenLeavesBeforeItsVideo) {
  manager->pushScreen(std::make_shared<VideoScreen>("Gate Cutscene", next));
  until(100);
  manager->popScreen(std::make_shared<FadeOutIn>(1, 1));  // still leaving at 500 ms
  until(3000);
  EXPECT_TRUE(streams.empty());
  EXPECT_EQ(VideoScreen::stageVideoPlayer(), nullptr);
  EXPECT_EQ(manager->currentScreen(), first);
  EXPECT_TRUE(gpuShown());
  EXPECT_TRUE(barsShown());
}

TEST_F(VideoScreenTest, NoClosingFadeBeforeTheMetadata) {
  auto video = showVideo(next);
  stream().now = 1e9;
  until(elapsed + 2000);
  EXPECT_FALSE(video->blackBoxActivated());
}

struct HandOver {
  const char* name;
  bool hasNext;
  bool nextIsGpu;
  bool fade;  // the next transition: a fade, or none
  Strings stack;
  const char* current;
};

class HandOverTo : public VideoScreenTest, public ::testing::WithParamInterface<HandOver> {};

TEST_P(HandOverTo, TheNextScreenWithItsTransitionOrThePop) {
  const HandOver& c = GetParam();
  std::shared_ptr<AbstractScreen> nextScreen;
  if (c.hasNext && c.nextIsGpu) nextScreen = std::make_shared<GScreen>("next", log, Strings{});
  if (c.hasNext && !c.nextIsGpu) nextScreen = next;
  std::shared_ptr<AbstractTransition> transition;
  if (c.fade) transition = std::make_shared<FadeOutIn>(0.2, 0.2);

  showVideo(nextScreen, transition);
  until(elapsed + 2000);
  log.lines.clear();
  rt::TraceCapture traces;
  endOf(stream());
  EXPECT_TRUE(gpuShown()) << "shown as the hand-over starts";
  EXPECT_EQ(manager->lastTransition(), transition);
  until(elapsed + 100);
  type("vorn");  // during the transition: no second hand-over
  until(elapsed + 1000);  // any transition has ended
  int swaps = 0;
  for (const auto& line : traces.lines())
    swaps += line.starts_with("[ScreenManager.replaceScreen]") || line.starts_with("[ScreenManager.popScreen]");
  EXPECT_EQ(swaps, 1);

  EXPECT_EQ(stackNames(), c.stack);
  ASSERT_NE(manager->currentScreen(), nullptr);
  EXPECT_EQ(manager->currentScreen()->traceName(), c.current);
  EXPECT_EQ(count(std::string(c.current) + ".enterStart"), 1) << "entered again, once";
  EXPECT_EQ(count(std::string(c.current) + ".enterFinish"), 1);
  EXPECT_TRUE(barsShown()) << "whatever kind of screen follows";
  EXPECT_TRUE(gpuShown());
  EXPECT_FALSE(playerOnBackLayer());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverTo,
    ::testing::Values(HandOver{"PopWithoutNext", false, false, false, {"first"}, "first"},
                      HandOver{"PopWithItsTransition", false, false, true, {"first"}, "first"},
                      HandOver{"ReplacedByVectorScreen", true, false, false, {"first", "next"}, "next"},
                      HandOver{"ReplacedByGpuScreen", true, true, false, {"first", "next"}, "next"},
                      HandOver{"ReplacedWithItsTransition", true, false, true, {"first", "next"}, "next"}),
    [](const auto& p) { return std::string(p.param.name); });

// One video handing over to another with a transition that keeps the old
// screen until after the new video has begun: the leaving screen must not
// take away the player the new one has placed.
TEST_F(VideoScreenTest, AVideoReplacedByAVideoInAnOverlappingTransitionLeavesItsPlayerPlaying) {
  auto second = std::make_shared<VideoScreen>("Ropebridge Cutscene", next);
  auto slide = std::make_shared<SlideOut>(1.0);  // the second screen enters at once
  auto leaving = showVideo(second, slide);
  until(elapsed + 2000);
  endOf(stream());
  ASSERT_EQ(manager->currentScreen(), second);
  until(elapsed + VideoScreen::START_DELAY_MS);
  ASSERT_EQ(streams.size(), 2u);
  FakeVideoStream& played = *streams.back();
  EXPECT_EQ(played.calls, Strings{"play assets-vid-flv/Ropebridge Cutscene.flv"});
  EXPECT_TRUE(playerOnBackLayer());

  until(elapsed + 1000);  // the slide has ended: the leaving screen has left
  ASSERT_EQ(leaving->graphic->parent(), nullptr);
  EXPECT_TRUE(playerOnBackLayer()) << "the second video is still on show";
  EXPECT_TRUE(VideoScreen::stageVideoPlayer()->playing());

  // It goes on to its own end and hands over.
  endOf(played);
  until(elapsed + 100);
  EXPECT_EQ(manager->currentScreen(), next);
  EXPECT_FALSE(playerOnBackLayer());
}

// A screen that keeps itself after its video, as a video with a button does.
class KeptVideoScreen final : public VideoScreen {
 public:
  using VideoScreen::VideoScreen;
  int ends = 0;

 protected:
  void onComplete() override { ++ends; }
};

TEST_F(VideoScreenTest, ASubclassCanKeepTheScreenAfterTheVideo) {
  auto video = std::make_shared<KeptVideoScreen>("chapter_1_hat", next);
  manager->pushScreen(video);
  until(elapsed + 2000);
  endOf(stream());
  type("vorn");
  EXPECT_EQ(video->ends, 2);
  EXPECT_EQ(manager->currentScreen(), video);
  EXPECT_FALSE(gpuShown());
}

TEST_F(VideoScreenTest, ThePathIsFixedWhenTheScreenIsMade) {
  VideoScreen::resetStatics();
  VideoScreen made("Gate Cutscene");
  EXPECT_EQ(made.videoPath(), "assets-vid-mp4/Gate Cutscene.mp4");
  VideoScreen::videoSource = "assets-vid-flv/";
  VideoScreen::videoExtension = ".flv";
  EXPECT_EQ(made.videoPath(), "assets-vid-mp4/Gate Cutscene.mp4");
  EXPECT_EQ(VideoScreen("Gate Cutscene").videoPath(), "assets-vid-flv/Gate Cutscene.flv");
}

// The box covers the whole stage at any window size, also after a resize
// while the screen is shown.
struct BoxCase {
  int w, h;
  int resizedW, resizedH;
};

class BlackBox : public VideoScreenFixture, public ::testing::WithParamInterface<BoxCase> {
 protected:
  BlackBox() : VideoScreenFixture(GetParam().w, GetParam().h) {}
  void expectCovers(const VideoScreen& video, int w, int h) {
    const rt::Rectangle r = video.blackBox()->getBounds(stage.get());
    EXPECT_LE(r.left(), 0) << w << "x" << h;
    EXPECT_LE(r.top(), 0) << w << "x" << h;
    EXPECT_GE(r.right(), w) << w << "x" << h;
    EXPECT_GE(r.bottom(), h) << w << "x" << h;
  }
};

TEST_P(BlackBox, CoversTheStage) {
  const BoxCase& c = GetParam();
  auto video = std::make_shared<VideoScreen>("Journal Cutscene");
  manager->pushScreen(video);
  expectCovers(*video, c.w, c.h);
  host.resizeTo(c.resizedW, c.resizedH);
  expectCovers(*video, c.resizedW, c.resizedH);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlackBox,
                         ::testing::Values(BoxCase{1280, 800, 640, 360},    // down to scale 0.53
                                           BoxCase{640, 360, 2560, 1440},
                                           BoxCase{1024, 768, 600, 1200},   // tall
                                           BoxCase{480, 320, 1280, 720}));

}  // namespace
