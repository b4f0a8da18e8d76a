// The video screen on the real video stream: an FLV made at test time plays
// through the screen, behind the black box, to its hand-over; a missing
// video hands over once the player's guard has passed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "runtime/video/video.h"
#include "tests/framework/screens/video/video_screen_fixture.h"
#include "tools/common/media_writer.h"
#include "tests/runtime/sound/sound_test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace zmtest;
using namespace media;

// The colour channels of two opaque pixels within `tol` of each other.
bool near(std::uint32_t a, std::uint32_t b, int tol = 12) {
  for (int shift : {16, 8, 0}) {
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(x - y) > tol) return false;
  }
  return true;
}

class VideoScreenOnRealStream : public VideoScreenFixture {
 protected:
  VideoScreenOnRealStream() {
    dir = scratchFile("_install");
    fs::create_directories(dir / "assets-vid-flv");
    AudioSpec audio{44100, 2, 2.0, sine(441, 44100, 0.5f, 0.5f)};
    VideoSpec video{64, 48, 10, 2.0};
    made = writeMedia(dir / "assets-vid-flv/Gate Cutscene.flv", "flv", &audio, &video);
    rt::video::installDefaultServices(dir.string());
  }
  ~VideoScreenOnRealStream() override {
    manager.reset();
    VideoScreen::resetStatics();  // the player and its stream go before the files
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs frames until the next screen is current (or `capMs`); the time then.
  double untilHandOver(double capMs) {
    while (manager->currentScreen() != next && elapsed < capMs) until(elapsed + rt::FRAME_MS);
    return manager->currentScreen() == next ? elapsed : -1;
  }
  std::uint32_t stageCentre() { return stage->snapshot()->getPixel32(host.width / 2, host.height / 2); }

  fs::path dir;
  bool made = false;
  std::shared_ptr<VScreen> next = std::make_shared<VScreen>("next", log, std::vector<std::string>{});
};

TEST_F(VideoScreenOnRealStream, AnFlvPlaysBehindTheBoxToItsHandOver) {
  ASSERT_TRUE(made);
  rt::TraceCapture traces;
  auto video = std::make_shared<VideoScreen>("Gate Cutscene", next);
  manager->pushScreen(video);
  until(250);
  EXPECT_EQ(stageCentre(), VideoScreen::BOX_COLOUR) << "black until the video starts";

  until(500 + 1200);
  const auto& player = VideoScreen::stageVideoPlayer();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->stream(), nullptr);
  EXPECT_NEAR(player->duration(), 2.0, 0.1);
  EXPECT_NEAR(player->time(), 1.2, 0.05);
  EXPECT_EQ(video->blackBox()->alpha(), 0);
  // The picture of the stream is what the stage shows.
  const auto& stream = *player->stream();
  ASSERT_EQ(stream.width(), 64);
  const std::uint32_t decoded = stream.pixels()[static_cast<std::size_t>(24 * 64 + 32)];
  const int due = static_cast<int>(player->time() * 10);  // ten pictures a second
  EXPECT_TRUE(near(decoded, fixtureColour(due), 20) || near(decoded, fixtureColour(due - 1), 20))
      << "picture " << due;
  EXPECT_EQ(player->softwareVideo()->picture()->bitmapData()->getPixel32(32, 24), decoded);
  EXPECT_TRUE(near(stageCentre(), decoded));
  EXPECT_FALSE(gpuShown());

  // The end comes only at the real end of the stream, after the closing fade.
  const double handOver = untilHandOver(6000);
  ASSERT_GT(handOver, 0) << "no hand-over";
  EXPECT_GE(handOver, 500 + 2000);
  EXPECT_LE(handOver, 500 + 2000 + 300);
  EXPECT_TRUE(video->blackBoxActivated());
  EXPECT_TRUE(traces.contains("[StageVideoPlayer.videoStatus] play-stopped"));
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"first", "next"}));
  EXPECT_EQ(player->stream(), nullptr);
  EXPECT_TRUE(gpuShown());
  EXPECT_TRUE(barsShown());
}

TEST_F(VideoScreenOnRealStream, AMissingVideoHandsOverOnceTheGuardHasPassed) {
  rt::TraceCapture traces;
  manager->pushScreen(std::make_shared<VideoScreen>("No Such Cutscene", next));
  until(500);  // the video starts
  until(500 + StageVideoPlayer::FINISH_GUARD_MS - 1);
  EXPECT_TRUE(traces.contains("[StageVideoPlayer.videoStatus] not-found"));
  EXPECT_NE(manager->currentScreen(), next);
  until(500 + StageVideoPlayer::FINISH_GUARD_MS);
  EXPECT_EQ(manager->currentScreen(), next);
  EXPECT_TRUE(gpuShown());
}

}  // namespace
