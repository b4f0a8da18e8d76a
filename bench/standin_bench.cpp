// Entering an area on the stand-in pack.
//
// BM_EnterArea: the museum (the place with the most hotspots and hint
// sparkles of the pack, two atlases) replaces an empty screen on the
// headless stage of the game's shape: its record and atlases are read and
// decoded, the seven players built, and the first frame drawn with the
// software renderer. Target: 100 ms or less (median). Leaving it again is
// not timed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench/scratch_pack.h"
#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "game/zm_areas.h"
#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "library/audio/audio.h"
#include "library/screens/screens/gpu_screen.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/core/trace.h"
#include "tests/support/area_fixtures.h"
#include "tools/standin/pack.h"

namespace {

namespace fs = std::filesystem;

void BM_EnterArea(benchmark::State& state) {
  // The museum's files only.
  const ScratchPack pack("zm-standin-bench", {ZMAreas::ID_AREA_N_Museum});
  {
    zmtest::AreaStage stage(1024, 683);
    auto areas = std::make_shared<ZMAreas>();
    GameData::areaList = areas;
    auto screen = areas->byID(ZMAreas::ID_AREA_N_Museum)->screen;
    auto empty = std::make_shared<GpuScreen>();
    ScreenManager& sm = *stage.manager;
    auto swap = [&](const std::shared_ptr<AbstractScreen>& next) {
      sm.replaceScreen(next);
      for (int i = 0; i < 30 && (sm.currentOperation() != ScreenManager::NONE || !next->isRunning); ++i) {
        stage.driver.step();
      }
    };
    sm.pushScreen(empty);
    stage.driver.step();
    for (auto _ : state) {
      swap(screen);
      stage.driver.step();  // the first frame of the area, drawn
      state.PauseTiming();
      if (!screen->isRunning) state.SkipWithError("the museum did not open");
      swap(empty);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_EnterArea)->Unit(benchmark::kMillisecond);

}  // namespace
