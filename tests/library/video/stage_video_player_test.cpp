// The stage video player on fake streams and the manual clock: waiting for
// the stage, the one-second guard, the ends of a play (stop, loop, hold the
// last frame), videos that cannot be played, the picture's place on the
// stage, the hardware plane, and the state before a stream or metadata.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "library/assets/asset_manager.h"
#include "library/video/stage_video_player.h"
#include "tests/library/video/fake_video.h"
#include "tests/support/memory_asset_source.h"

namespace {

using namespace zmtest;
using rt::video::Status;
using Strings = std::vector<std::string>;

class StageVideoPlayerTest : public VideoFixture {
 protected:
  StageVideoPlayerTest() {
    player->onComplete.add([this] { ++completes; });
  }

  // Starts a video and puts the player on the stage; the play begins now.
  FakeVideoStream& play(const std::string& path = "assets-vid-flv/a.flv", double w = 1280,
                        double h = 720, bool loop = false) {
    player->start(path, w, h, loop);
    layer->addChild(player);
    EXPECT_FALSE(streams.empty());
    return streams.empty() ? spare : *streams.back();
  }
  // Moves the clock to `ms` after the play began and runs that frame.
  void at(double ms) {
    clock->advance(ms - elapsed);
    elapsed = ms;
    rt::frameLoop().step();
  }
  void end(FakeVideoStream& s) {
    s.report(Status::PlayStopped);
    s.report(Status::BufferEmpty);
  }

  std::shared_ptr<rt::display::Sprite> layer = designLayer();
  std::shared_ptr<StageVideoPlayer> player = StageVideoPlayer::create();
  int completes = 0;
  double elapsed = 0;
  FakeVideoStream spare;
  rt::TraceCapture traces;
};

TEST_F(StageVideoPlayerTest, PlaysOnlyOnTheFirstAdditionToAStageAfterStart) {
  auto offStage = rt::display::Sprite::create();
  player->start("assets-vid-flv/a.flv", 1280, 720);
  offStage->addChild(player);  // a parent, but no stage yet
  EXPECT_TRUE(streams.empty());
  EXPECT_FALSE(player->playing());

  layer->addChild(offStage);
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_EQ(streams[0]->calls, Strings{"play assets-vid-flv/a.flv"});
  EXPECT_TRUE(player->playing());
  EXPECT_TRUE(traces.contains("[StageVideoPlayer.onAddedToStage] assets-vid-flv/a.flv"));

  layer->removeChild(offStage);
  layer->addChild(offStage);
  EXPECT_EQ(streams[0]->calls.size(), 1u) << "a second addition does not play again";
}

TEST_F(StageVideoPlayerTest, EndReportsInTheFirstSecondAreIgnored) {
  auto& s = play();
  at(999);
  end(s);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(player->canFinish());
  EXPECT_TRUE(player->playing());
  EXPECT_FALSE(s.closed());

  at(1000);
  EXPECT_TRUE(player->canFinish());
  end(s);  // play stopped and buffer empty in one frame: one end
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(player->playing());
  EXPECT_TRUE(s.closed());
  EXPECT_TRUE(traces.contains("[StageVideoPlayer.videoStatus] play-stopped fake"));
}

TEST_F(StageVideoPlayerTest, TheGuardStartsAgainWithEveryPlay) {
  auto& s = play();
  at(900);
  player->setVideoPath("assets-vid-flv/b.flv");  // while playing: plays the new path
  EXPECT_EQ(s.calls.back(), "play assets-vid-flv/b.flv");
  at(1000);  // the first play's second is over, not the new play's
  EXPECT_FALSE(player->canFinish());
  end(s);
  EXPECT_EQ(completes, 0);
  at(1899);
  EXPECT_FALSE(player->canFinish());
  at(1900);
  end(s);
  EXPECT_EQ(completes, 1);
}

TEST_F(StageVideoPlayerTest, SettingThePathWhileNothingPlaysOnlyStoresIt) {
  player->setVideoPath("assets-vid-flv/b.flv");
  EXPECT_EQ(player->videoPath(), "assets-vid-flv/b.flv");
  EXPECT_TRUE(streams.empty());
  EXPECT_FALSE(player->playing());
}

struct EndCase {
  const char* name;
  bool loop;
  bool pauseOnFinalFrame;
  int completes;
  bool stillPlaying;
  bool streamClosed;
  bool pictureKept;
  const char* lastCall;
};

class EndOfPlay : public StageVideoPlayerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfPlay, StopsLoopsOrHoldsTheLastFrame) {
  const EndCase& c = GetParam();
  player->setPauseOnFinalFrame(c.pauseOnFinalFrame);
  auto& s = play("assets-vid-flv/a.flv", 1280, 720, c.loop);
  s.showPicture(16, 9, 0xFF112233);
  at(1500);
  end(s);
  at(1600);
  end(s);  // a second end (a loop's, or a held stream's) never completes again
  EXPECT_EQ(completes, c.completes);
  EXPECT_EQ(player->playing(), c.stillPlaying);
  EXPECT_EQ(s.closed(), c.streamClosed);
  EXPECT_EQ(s.calls.back(), c.lastCall);
  const auto& video = player->softwareVideo();
  EXPECT_EQ(video != nullptr && video->parent() == player.get(), c.pictureKept);
  if (c.pictureKept) {
    EXPECT_EQ(video->picture()->bitmapData()->getPixel32(8, 4), 0xFF112233u);
  }
  if (c.streamClosed) {
    EXPECT_EQ(player->stream(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfPlay,
    ::testing::Values(EndCase{"Stop", false, false, 1, false, true, false, "close"},
                      EndCase{"Loop", true, false, 0, true, false, true, "seek 0"},
                      EndCase{"HoldLastFrame", false, true, 1, true, false, true,
                              "play assets-vid-flv/a.flv"}),
    [](const auto& p) { return std::string(p.param.name); });

// Plays that cannot go on end as a finished video does, once the guard has
// passed, so whoever waits for the end is never left waiting.
struct FailureCase {
  const char* name;
  double reportAtMs;  // when the stream reports the failure (< 0: no report)
  bool fromBytes;     // the file is read through the asset source
  bool noStreams;     // the runtime gives no stream at all
  double completeAtMs;
  const char* trace;
};

class UnplayableVideo : public StageVideoPlayerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UnplayableVideo, EndsOnceTheGuardAllows) {
  const FailureCase& c = GetParam();
  auto source = std::make_shared<MemoryAssetSource>();
  AssetManager::setAssetSource(source);
  if (c.noStreams) rt::video::setStreamFactory({});
  player->start("assets-vid-flv/missing.flv", 1280, 720, true /* even a loop ends */, !c.fromBytes);
  layer->addChild(player);

  std::vector<double> completedAt;
  player->onComplete.add([&] { completedAt.push_back(elapsed); });
  for (double ms = 0; ms <= 2000; ms += 50) {
    at(ms);
    if (ms == c.reportAtMs && !streams.empty()) streams.back()->report(Status::NotFound, "no such file");
  }
  EXPECT_EQ(completedAt, std::vector<double>{c.completeAtMs});
  EXPECT_TRUE(traces.contains(c.trace)) << c.trace;
  EXPECT_FALSE(player->playing());
  AssetManager::setAssetSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnplayableVideo,
    ::testing::Values(
        FailureCase{"NotFoundEarly", 50, false, false, 1000,
                    "[StageVideoPlayer.videoStatus] not-found no such file"},
        FailureCase{"NotFoundLate", 1500, false, false, 1500,
                    "[StageVideoPlayer.videoStatus] not-found no such file"},
        FailureCase{"UnreadableAsset", -1, true, false, 1000,
                    "[StageVideoPlayer.playVideo] cannot read assets-vid-flv/missing.flv"},
        FailureCase{"NoStream", -1, false, true, 1000,
                    "[StageVideoPlayer.playVideo] no video stream for assets-vid-flv/missing.flv"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(StageVideoPlayerTest, BytesOfAnInternalVideoComeThroughTheAssetSource) {
  auto source = std::make_shared<MemoryAssetSource>();
  source->files["vid/a.flv"] = "FLV-bytes";
  AssetManager::setAssetSource(source);
  player->start("vid/a.flv", 1280, 720, false, false);
  layer->addChild(player);
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_EQ(streams[0]->calls, Strings{"playBytes FLV-bytes"});
  EXPECT_EQ(source->reads, 1);
  AssetManager::setAssetSource(nullptr);
}

// Where the picture lands, in stage pixels, for a video scaled to the full
// stage width inside the game's design-unit layer.
struct Geometry {
  int stageW, stageH;
  double videoW, videoH;
  double shownH, offset;
};

class PictureGeometry : public VideoFixture, public ::testing::WithParamInterface<Geometry> {
 protected:
  PictureGeometry() : VideoFixture(GetParam().stageW, GetParam().stageH) {}
};

TEST_P(PictureGeometry, FullWidthVerticallyCentred) {
  const Geometry& g = GetParam();
  auto layer = designLayer();
  auto player = StageVideoPlayer::create();
  player->start("assets-vid-flv/a.flv", g.videoW, g.videoH);
  layer->addChild(player);
  EXPECT_DOUBLE_EQ(player->videoHeight(), g.shownH);
  EXPECT_DOUBLE_EQ(player->verticalOffset(), g.offset);

  const auto& video = player->softwareVideo();
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->parent(), player.get());
  EXPECT_TRUE(video->smoothing());
  const double scale = ResizableStage::scale;
  EXPECT_NEAR(video->boxWidth(), g.stageW / scale, 1e-9);
  EXPECT_NEAR(video->boxHeight(), g.shownH / scale, 1e-9);
  EXPECT_NEAR(video->x(), -g.stageW / 2.0 / scale, 1e-9);
  EXPECT_NEAR(video->y(), (-g.stageH / 2.0 + g.offset) / scale, 1e-9);

  // With a picture of any size, the bounds on the stage are the rectangle.
  ASSERT_EQ(streams.size(), 1u);
  streams[0]->showPicture(64, 36, 0xFF808080);
  const rt::Rectangle r = video->getBounds(stage.get());
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, g.offset, 1e-6);
  EXPECT_NEAR(r.width, g.stageW, 1e-6);
  EXPECT_NEAR(r.height, g.shownH, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureGeometry,
                         ::testing::Values(Geometry{1280, 800, 1280, 720, 720, 40},     // scale 1.17130
                                           Geometry{1280, 800, 1280, 852, 852, -26},    // taller than the stage
                                           Geometry{1024, 768, 1280, 720, 576, 96},     // scale 1
                                           Geometry{640, 360, 1280, 720, 360, 0}));     // scale 0.527

TEST_F(StageVideoPlayerTest, AnMp4UsesTheFirstHardwarePlaneAndKeepsItsStream) {
  auto plane = std::make_shared<FakePlane>();
  rt::video::setPlanes({plane, std::make_shared<FakePlane>()});
  auto& s = play("assets-vid-mp4/a.mp4");
  EXPECT_EQ(player->videoPlane(), plane);
  EXPECT_EQ(player->softwareVideo(), nullptr);
  EXPECT_EQ(player->numChildren(), 0);
  EXPECT_EQ(plane->attached.get(), &s);
  ASSERT_FALSE(plane->viewports.empty());
  const rt::Rectangle shown{0, 40, 1280, 720};
  for (const auto& v : plane->viewports) EXPECT_EQ(v, shown);

  player->stopVideo();
  EXPECT_EQ(s.calls, (Strings{"play assets-vid-mp4/a.mp4", "seek 0", "pause", "seek 0"}));
  EXPECT_EQ(plane->viewports.back(), StageVideoPlayer::PARKED_VIEWPORT);
  EXPECT_FALSE(player->playing());

  // The next video plays on the same stream and plane.
  layer->removeChild(player);
  play("assets-vid-mp4/b.mp4");
  EXPECT_EQ(streams.size(), 1u);
  EXPECT_EQ(s.calls.back(), "play assets-vid-mp4/b.mp4");
  EXPECT_EQ(plane->viewports.back(), shown);

  player->clear();
  EXPECT_EQ(plane->attached, nullptr);
  EXPECT_EQ(player->stream(), nullptr);
  EXPECT_EQ(s.calls.back(), "close");
}

TEST_F(StageVideoPlayerTest, AnFlvUsesTheSoftwareVideoEvenWithAPlane) {
  rt::video::setPlanes({std::make_shared<FakePlane>()});
  play("assets-vid-flv/a.flv");
  EXPECT_EQ(player->videoPlane(), nullptr);
  EXPECT_NE(player->softwareVideo(), nullptr);
}

TEST_F(StageVideoPlayerTest, AfterASoftwareStopTheNextStartMakesANewStreamAndVideo) {
  auto& first = play("assets-vid-flv/a.flv");
  auto firstVideo = player->softwareVideo();
  player->stopVideo();
  EXPECT_TRUE(first.closed());
  EXPECT_EQ(player->softwareVideo(), nullptr);
  EXPECT_EQ(player->numChildren(), 0);

  layer->removeChild(player);
  auto& second = play("assets-vid-flv/b.flv");
  EXPECT_NE(&second, &first);
  ASSERT_NE(player->softwareVideo(), nullptr);
  EXPECT_NE(player->softwareVideo(), firstVideo);
  EXPECT_EQ(player->softwareVideo()->stream().get(), &second);
}

TEST_F(StageVideoPlayerTest, TimeAndDurationBeforeAStreamAndBeforeTheMetadata) {
  EXPECT_EQ(player->time(), 0);
  EXPECT_EQ(player->duration(), std::numeric_limits<double>::max());
  player->stopVideo();  // nothing present: nothing happens
  player->clear();
  EXPECT_EQ(player->stream(), nullptr);
  EXPECT_TRUE(streams.empty());

  auto& s = play();
  s.now = 0.25;
  EXPECT_EQ(player->time(), 0.25);
  EXPECT_EQ(player->duration(), std::numeric_limits<double>::max());
  s.metadata(std::numeric_limits<double>::quiet_NaN());  // a length the stream cannot tell
  EXPECT_EQ(player->duration(), std::numeric_limits<double>::max());
  s.metadata(12.5);
  EXPECT_EQ(player->duration(), 12.5);

  player->setVideoPath("assets-vid-flv/b.flv");  // a new play: its own metadata
  EXPECT_EQ(player->duration(), std::numeric_limits<double>::max());

  player->clear();
  EXPECT_EQ(s.calls.back(), "close");
  EXPECT_EQ(s.calls[s.calls.size() - 2], "resume");
  EXPECT_EQ(player->time(), 0);
}

// However the player lets a stream go, the stream's later reports (it may
// outlive the player: a plane or a decoder still holds it) reach no player.
TEST_F(StageVideoPlayerTest, AStreamLetGoReportsToNoPlayer) {
  struct Case {
    const char* name;
    const char* path;
    void (*letGo)(std::shared_ptr<StageVideoPlayer>&);
  };
  const Case cases[] = {
      {"stopped", "assets-vid-flv/a.flv", [](std::shared_ptr<StageVideoPlayer>& p) { p->stopVideo(); }},
      {"cleared", "assets-vid-flv/a.flv", [](std::shared_ptr<StageVideoPlayer>& p) { p->clear(); }},
      {"cleared from the plane", "assets-vid-mp4/a.mp4",
       [](std::shared_ptr<StageVideoPlayer>& p) { p->clear(); }},
      {"destroyed", "assets-vid-flv/a.flv", [](std::shared_ptr<StageVideoPlayer>& p) { p.reset(); }},
  };
  rt::video::setPlanes({std::make_shared<FakePlane>()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto own = StageVideoPlayer::create();
    own->onComplete.add([this] { ++completes; });
    own->start(c.path, 1280, 720);
    layer->addChild(own);
    ASSERT_FALSE(streams.empty());
    const std::shared_ptr<FakeVideoStream> s = streams.back();
    ASSERT_FALSE(s->onStatus.empty());
    at(elapsed + 1500);  // past the guard: an end report would complete
    layer->removeChild(own);
    c.letGo(own);
    EXPECT_TRUE(s->onStatus.empty());
    EXPECT_TRUE(s->onMetadata.empty());
    traces.clear();
    s->report(Status::PlayStopped);
    s->metadata(3);
    EXPECT_FALSE(traces.contains("[StageVideoPlayer.videoStatus]"));
    EXPECT_EQ(completes, 0);
  }
}

TEST_F(StageVideoPlayerTest, NothingRunsAfterThePlayerHasGone) {
  play();
  std::weak_ptr<rt::video::Stream> weak = streams[0];
  layer->removeChild(player);
  player.reset();
  streams.clear();
  EXPECT_TRUE(weak.expired()) << "the player released its stream";
  at(1000);  // the guard's delay finds no player
  EXPECT_EQ(completes, 0);
}

}  // namespace
