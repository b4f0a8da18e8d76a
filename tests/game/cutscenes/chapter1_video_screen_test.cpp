// The chapter-1 video on fake streams and the manual clock: the start button
// by play time, by the video's end and by a failed video; the last picture
// kept, no closing fade, "vorn" ignored; the tap, once, to the next screen;
// what leaving puts back.
#include "game/screens/cutscenes/chapter1_video_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "tests/framework/screens/video/video_screen_fixture.h"

namespace {

using namespace zmtest;
using rt::video::Status;
using Strings = std::vector<std::string>;

class Chapter1VideoTest : public VideoScreenFixture {
 protected:
  std::shared_ptr<VScreen> next = std::make_shared<VScreen>("next", log, Strings{});

  // Pushes the chapter video and runs until its video has started.
  std::shared_ptr<Chapter1VideoScreen> showVideo() {
    auto video = std::make_shared<Chapter1VideoScreen>(next);
    manager->pushScreen(video);
    until(elapsed + VideoScreen::START_DELAY_MS);
    return video;
  }
  FakeVideoStream& stream() {
    EXPECT_EQ(streams.size(), 1u);
    return streams.empty() ? spare : *streams.back();
  }
  // Puts the stream's play time at `seconds` and runs a frame.
  void playTo(double seconds) {
    stream().now = seconds;
    until(elapsed + rt::FRAME_MS);
  }
  bool onGraphic(const Chapter1VideoScreen& video) const {
    return video.startButton()->parent() == video.graphic.get();
  }
  // A press and a release at the button's middle.
  void tapButton(const Chapter1VideoScreen& video) {
    const rt::Rectangle b = video.startButton()->getBounds(nullptr);
    const rt::Point at{b.x + b.width / 2, b.y + b.height / 2};
    stage->pointer({rt::PointerInput::Kind::Down, at.x, at.y});
    stage->pointer({rt::PointerInput::Kind::Up, at.x, at.y});
  }
  // Frames until no swap is under way.
  void settleSwap() {
    for (int i = 0; i < 60 && manager->currentOperation() != ScreenManager::NONE; ++i)
      until(elapsed + rt::FRAME_MS);
    until(elapsed + rt::FRAME_MS);
  }
  FakeVideoStream spare;
};

TEST_F(Chapter1VideoTest, theButtonComesAtItsPlayTimeAndFadesInOverASecond) {
  auto video = showVideo();
  EXPECT_EQ(video->videoPath(), "assets-vid-flv/chapter_1_hat.flv");
  ASSERT_TRUE(VideoScreen::stageVideoPlayer());
  EXPECT_DOUBLE_EQ(VideoScreen::stageVideoPlayer()->videoHeight(), 852 * 1280.0 / 1280);
  EXPECT_TRUE(VideoScreen::stageVideoPlayer()->pauseOnFinalFrame());
  stream().metadata(10);

  playTo(8.7333);
  EXPECT_FALSE(video->buttonShown()) << "no button before 8.73333 s";
  EXPECT_FALSE(onGraphic(*video));
  playTo(Chapter1VideoScreen::BUTTON_TIME);
  EXPECT_TRUE(video->buttonShown());
  ASSERT_TRUE(onGraphic(*video));
  const auto& button = *video->startButton();
  EXPECT_EQ(button.name(), Chapter1VideoScreen::START_BUTTON);
  EXPECT_DOUBLE_EQ(button.x(), 280);
  EXPECT_DOUBLE_EQ(button.y(), 108);
  EXPECT_DOUBLE_EQ(button.scaleX(), 1.06);
  EXPECT_LT(button.alpha(), 0.1);
  until(elapsed + 500);
  EXPECT_NEAR(button.alpha(), 0.5, 0.1) << "half way";
  until(elapsed + 500);
  EXPECT_DOUBLE_EQ(button.alpha(), 1);
}

TEST_F(Chapter1VideoTest, theEndKeepsTheLastPictureWithoutAClosingFadeAndVornDoesNothing) {
  auto video = showVideo();
  stream().metadata(10);
  until(elapsed + 1000);  // the box has faded out
  playTo(9.5);            // past duration - 0.6: a plain video screen would fade to black here
  EXPECT_FALSE(video->blackBoxActivated());
  EXPECT_EQ(video->blackBox()->alpha(), 0);
  type(VideoScreen::SKIP_SEQUENCE);
  until(elapsed + rt::FRAME_MS);
  EXPECT_EQ(manager->currentScreen(), video);

  stream().now = 10;
  stream().report(Status::PlayStopped);
  stream().report(Status::BufferEmpty);
  until(elapsed + 2000);
  EXPECT_EQ(manager->currentScreen(), video) << "only the button ends the screen";
  EXPECT_FALSE(stream().closed()) << "the last picture stays";
  EXPECT_EQ(video->blackBox()->alpha(), 0);
  EXPECT_TRUE(playerOnBackLayer());
  EXPECT_FALSE(gpuShown());
}

// A video that does not reach the button's time still brings the button:
// its end, or its failure (or an end the player ignored) once the player's
// guard has passed.
struct EarlyEnd {
  const char* what;
  std::vector<Status> reports;
  double atSeconds;          // when the stream sends them
  double buttonAfterMs;      // from the play's start
  double lengthSeconds = 0;  // the metadata's duration; 0: none comes
};

void PrintTo(const EarlyEnd& c, std::ostream* os) { *os << c.what; }

class Chapter1VideoEarlyEnd : public Chapter1VideoTest, public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(Chapter1VideoEarlyEnd, aVideoThatEndsOrFailsBeforeTheButtonsTimeStillBringsTheButton) {
  const EarlyEnd& c = GetParam();
  auto video = showVideo();
  const double started = elapsed;
  if (c.lengthSeconds > 0) stream().metadata(c.lengthSeconds);
  until(started + c.atSeconds * 1000);
  EXPECT_FALSE(video->buttonShown()) << c.what;
  stream().now = c.atSeconds;
  for (Status s : c.reports) stream().report(s);
  if (c.buttonAfterMs > elapsed - started + rt::FRAME_MS) {
    until(started + c.buttonAfterMs - rt::FRAME_MS);
    EXPECT_FALSE(video->buttonShown()) << c.what << ": not before the player's guard";
  }
  until(started + c.buttonAfterMs + rt::FRAME_MS);
  ASSERT_TRUE(video->buttonShown()) << c.what;
  EXPECT_EQ(manager->currentScreen(), video);

  until(elapsed + 200);  // during the fade
  tapButton(*video);
  settleSwap();
  EXPECT_EQ(manager->currentScreen(), next) << c.what;
  EXPECT_EQ(stackNames(), (Strings{"first", "next"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Chapter1VideoEarlyEnd,
    ::testing::Values(EarlyEnd{"missing", {Status::NotFound}, 0.05, StageVideoPlayer::FINISH_GUARD_MS},
                      EarlyEnd{"unplayable", {Status::Unplayable}, 0.05, StageVideoPlayer::FINISH_GUARD_MS},
                      EarlyEnd{"three seconds long", {Status::PlayStopped, Status::BufferEmpty}, 3, 3000},
                      EarlyEnd{"failed after the guard", {Status::Unplayable}, 2, 2000},
                      // Its only end comes while the player ignores end reports.
                      EarlyEnd{"half a second long",
                               {Status::PlayStopped, Status::BufferEmpty},
                               0.5,
                               StageVideoPlayer::FINISH_GUARD_MS,
                               0.5}),
    [](const auto& param) {
      std::string name = param.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(Chapter1VideoTest, aTapHandsOverOnceAndLeavingPutsThePlayerBack) {
  auto video = showVideo();
  playTo(9);
  ASSERT_TRUE(video->buttonShown());
  until(elapsed + 100);
  tapButton(*video);
  tapButton(*video);  // a second tap in the same frame
  settleSwap();
  EXPECT_EQ(stackNames(), (Strings{"first", "next"})) << "one hand-over";
  EXPECT_EQ(count("next.enterStart"), 1);
  const auto& player = VideoScreen::stageVideoPlayer();
  EXPECT_FALSE(player->pauseOnFinalFrame());
  EXPECT_FALSE(player->playing());
  EXPECT_FALSE(playerOnBackLayer());
  EXPECT_FALSE(onGraphic(*video));
  EXPECT_TRUE(gpuShown());
  EXPECT_TRUE(barsShown());
}

TEST_F(Chapter1VideoTest, withoutANextScreenTheTapPopsWithTheNextTransition) {
  manager->pushScreen(next);
  until(elapsed + 100);
  auto video = std::make_shared<Chapter1VideoScreen>();
  manager->pushScreen(video);
  until(elapsed + VideoScreen::START_DELAY_MS);
  playTo(9);
  tapButton(*video);
  settleSwap();
  EXPECT_EQ(manager->currentScreen(), next);
  EXPECT_EQ(stackNames(), (Strings{"first", "next"}));
}

}  // namespace
