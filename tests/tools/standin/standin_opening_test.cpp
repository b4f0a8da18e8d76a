// The pack's opening and cutscenes, read by the game's own readers: the
// backdrop atlas that RaradLoop builds on, its front layers repeating every
// loop period and wide enough to scroll without a seam, and every cutscene
// the game names playing on the real stream for at least its length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/cutscenes/chapter1_video_screen.h"
#include "game/screens/cutscenes/rarad_loop.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_game_and.h"
#include "game/zm_videos.h"
#include "library/resize/resizable_stage.h"
#include "library/utils/omni_tick.h"
#include "library/vrim/player/vrim_solo.h"
#include "runtime/gpu/bitmap.h"
#include "runtime/video/video.h"
#include "tests/support/recording_mixer.h"
#include "tests/tools/standin/standin_fixture.h"

namespace zmtest {
namespace {

class StandinOpening : public StandinFixture {
 protected:
  StandinOpening() {
    ResizableStage::resetStatics();
    // The playthrough's stage: 1024 × 683 design units.
    ResizableStage::viewport = {-512, -341.5, 1024, 683};
  }
  ~StandinOpening() override {
    ResizableStage::resetStatics();
    OmniTick::reset();
  }
};

TEST_F(StandinOpening, theBackdropServesEveryLayerAndItsFrontLayersLoopWithoutASeam) {
  const auto loop = RaradLoop::create();
  ASSERT_TRUE(loop->atlas());
  for (int n = 1; n <= RaradLoop::LAYER_COUNT; ++n) ASSERT_TRUE(loop->layer(n)) << n;
  EXPECT_TRUE(loop->cover());

  rt::gpu::Bitmap picture;
  std::string reason;
  const auto png = bytesOf(std::string(RaradLoop::ATLAS_PATH) + VrimSolo::kTextureExtension);
  ASSERT_TRUE(rt::gpu::decodePng(png, picture, reason)) << reason;
  const double left = -ResizableStage::viewport.x;
  for (int n = 2; n <= RaradLoop::LAYER_COUNT; ++n) {
    SCOPED_TRACE(n);
    const auto& region = loop->layer(n)->texture()->region();
    // From the left edge to the wrap point and on over the whole viewport,
    // at twice the size: a period and one and a half half-viewports.
    EXPECT_GE(region.width, RaradLoop::LOOP_PERIOD + 1.5 * left);
    const int period = static_cast<int>(RaradLoop::LOOP_PERIOD);
    int drawn = 0;
    for (int y = 0; y < static_cast<int>(region.height); y += 7)
      for (int x = 0; x + period < static_cast<int>(region.width); x += 13) {
        const int px = static_cast<int>(region.x) + x, py = static_cast<int>(region.y) + y;
        ASSERT_EQ(picture.at(px, py), picture.at(px + period, py)) << "at " << x << ", " << y;
        drawn += (picture.at(px, py) >> 24) != 0 ? 1 : 0;
      }
    EXPECT_GT(drawn, 0) << "the layer draws something";
  }
  loop->destroy();
}

struct Cutscene {
  std::string name;
  double atLeastSeconds;
};

TEST_F(StandinOpening, everyCutsceneTheGameNamesPlaysForAtLeastItsLength) {
  std::vector<Cutscene> cutscenes{{TitleScreen::INTRO_VIDEO, 2},
                                  {Chapter1VideoScreen::VIDEO, Chapter1VideoScreen::BUTTON_TIME + 0.25}};
  for (const char* name : ZMVideos::ALL) cutscenes.push_back({name, 2});
  FakeSoundService sound;
  rt::video::installDefaultServices(standinPack().string());
  for (const auto& c : cutscenes) {
    SCOPED_TRACE(c.name);
    auto stream = rt::video::makeStream();
    ASSERT_TRUE(stream);
    std::vector<rt::video::Status> reports;
    double duration = 0;
    stream->onStatus.add([&](const rt::video::Report& r) { reports.push_back(r.status); });
    stream->onMetadata.add([&](const rt::video::Metadata& m) { duration = m.duration; });
    stream->play(std::string(ZMGameAnd::VIDEO_FOLDER) + c.name + ZMGameAnd::VIDEO_EXTENSION);
    runFrames(5);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), rt::video::Status::PlayStarted);
    EXPECT_GE(duration, c.atLeastSeconds);
    EXPECT_GT(stream->width(), 0) << "a picture";
    stream->close();
  }
  rt::video::setStreamFactory({});
}

}  // namespace
}  // namespace zmtest
