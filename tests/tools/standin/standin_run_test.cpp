// The real game on the stand-in pack: a fresh case (the five tables built as
// a slot opening builds them), every place's own screen pushed through a
// screen manager on the headless stage, and a picture of each saved under
// build/shots/ for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "game/zm_environment.h"
#include "game/zm_music.h"
#include "game/zm_sfx.h"
#include "library/audio/audio.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "tests/game/tables/tables_fixture.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/recording_mixer.h"
#include "tests/tools/standin/standin_fixture.h"

namespace {

using namespace zmtest;

class StandinRun : public StandinFixture {
 protected:
  explicit StandinRun(int width = 1024, int height = 683) {
    rt::display::resetDisplayServices();
    ResizableStage::resetStatics();
    VrimPlayerController::reset();
    AreaScreen::resetStatics();
    clearCase();
    Audio::reset();
    Audio::sfx = std::make_shared<AudioTrack>(std::make_shared<ZMSfx>());
    Audio::music = std::make_shared<AudioTrack>(std::make_shared<ZMMusic>(), 0.7);
    Audio::ambient = std::make_shared<AudioTrack>(std::make_shared<ZMEnvironment>(), 0.4);
    stage = std::make_unique<AreaStage>(width, height, clock);
    // A fresh case, as opening an empty slot builds it.
    areas = buildCase().areas;
  }
  ~StandinRun() override {
    stage.reset();
    clearCase();
    AreaScreen::resetStatics();
    VrimPlayerController::reset();
    Audio::reset();
    ResizableStage::resetStatics();
    rt::display::resetDisplayServices();
  }

  // Frames until the swap under way has ended and the screen has drawn.
  void settle() {
    for (int i = 0; i < 30 && stage->manager->currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
    runFrames(3);
  }

  // The share of the picture's pixels that are not black.
  static double litShare(const rt::gpu::Bitmap& shot) {
    std::size_t lit = 0;
    for (std::uint32_t p : shot.pixels) lit += (p & 0x00FFFFFF) > 0x00101010 ? 1 : 0;
    return static_cast<double>(lit) / static_cast<double>(std::max<std::size_t>(1, shot.pixels.size()));
  }

  // Puts the place's own screen on the stage (replacing the one shown) and
  // checks that it opened from its files; saves its picture as shots/NAME.
  void open(const Area& area, const std::string& name) {
    auto screen = std::dynamic_pointer_cast<AreaScreen>(area.screen);
    ASSERT_TRUE(screen);
    rt::TraceCapture traces;
    if (stage->manager->screenStack().empty()) {
      stage->manager->pushScreen(screen);
    } else {
      stage->manager->replaceScreen(screen);
    }
    settle();
    EXPECT_FALSE(screen->loadFailed());
    EXPECT_EQ(stage->manager->screenStack().back(), screen) << "the place did not stay on the stack";
    EXPECT_TRUE(screen->isRunning);
    for (const auto& line : traces.lines()) {
      EXPECT_EQ(line.find("[AreaScreen.load]"), std::string::npos) << line;
      EXPECT_EQ(line.find("[VrimPlayer"), std::string::npos) << line;
    }
    const fs::path shots = fs::path(ZM_BINARY_DIR) / "shots";
    fs::create_directories(shots);
    std::string error;
    ASSERT_TRUE(stage->driver.saveScreenshot(shots / (name + ".png"), error)) << error;
    EXPECT_GT(litShare(stage->driver.screenshot()), 0.9) << "the scene does not cover the screen";
  }

  FakeSoundService sound;
  std::unique_ptr<AreaStage> stage;
  std::shared_ptr<ZMAreas> areas;
};

TEST_F(StandinRun, opensEveryPlaceOnAFreshCaseAndShowsItsScene) {
  for (std::size_t row = 0; row < areas->size(); ++row) {
    const auto area = areas->itemAt(row);
    SCOPED_TRACE(area->name);
    open(*area, area->name);
  }
}

// The tallest viewport shows all of the scenery the pack draws.
class StandinRunTall : public StandinRun {
 protected:
  StandinRunTall() : StandinRun(1024, 768) {}
};

TEST_F(StandinRunTall, coversTheTallestViewport) {
  for (std::uint32_t id : {ZMAreas::ID_AREA_A_Dock, ZMAreas::ID_CLOSEUP_Cart}) {
    const auto area = areas->byID(id);
    SCOPED_TRACE(area->name);
    open(*area, area->name + "-768");
  }
}

}  // namespace
