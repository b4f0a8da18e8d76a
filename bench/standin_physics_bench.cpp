// The gate and door puzzles on the stand-in pack's art and layouts, at
// 1024 x 683 on the software renderer (the headless application):
//
// BM_GateStep: one step of the gate's world (seven links, two latches and
// their sliders, the walls; 100 velocity and 200 position iterations) at
// the steady 0.025 s. Target: under 1 ms (median).
//
// BM_DoorStep: one step of the door's world (three handles, three bolts;
// 16 and 16 iterations). Target: under 0.3 ms (median).
//
// BM_GateFrame: one whole frame of the running gate: the step, the nine
// pictures moved and turned from their bodies, the GPU list drawn and the
// stage composed. Target: 3.3 ms or less (median); no allocation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench/scratch_pack.h"
#include "framework/data/game_data.h"
#include "game/screens/minigames/door_minigame.h"
#include "game/screens/minigames/gate_minigame.h"
#include "game/zm_areas.h"
#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "library/audio/audio.h"
#include "library/screens/screens/gpu_screen.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/core/testing/alloc_counter.h"
#include "runtime/core/trace.h"
#include "tests/support/area_fixtures.h"
#include "tools/standin/pack.h"

namespace {

namespace fs = std::filesystem;

struct GateWorld : GateMinigame {
  static rt::physics::World* of(GateMinigame& g) { return (g.*&GateWorld::_space).get(); }
};
struct DoorWorld : DoorMinigame {
  static rt::physics::World* of(DoorMinigame& d) { return (d.*&DoorWorld::_space).get(); }
};

// The two puzzles' files in a pack of their own, a stage, and the puzzle's
// screen running, its world past its first 68 steps.
class Puzzles {
 public:
  Puzzles() {
    stage = std::make_unique<zmtest::AreaStage>(1024, 683);
    areas = std::make_shared<ZMAreas>();
    GameData::areaList = areas;
  }
  template <class Screen>
  std::shared_ptr<Screen> open(std::uint32_t id) {
    auto screen = std::dynamic_pointer_cast<Screen>(areas->byID(id)->screen);
    stage->manager->pushScreen(screen);
    for (int i = 0; i < 100; ++i) stage->driver.step();
    return screen->isRunning ? screen : nullptr;
  }

  // The pack goes last, after the stage.
  ScratchPack pack{"zm-physics-bench",
                   {ZMAreas::ID_MINIGAME_Gate, ZMAreas::ID_MINIGAME_Door},
                   [](standin::Pack& p) { standin::writePhysicsPuzzles(p); }};
  std::unique_ptr<zmtest::AreaStage> stage;
  std::shared_ptr<ZMAreas> areas;
};

void BM_GateStep(benchmark::State& state) {
  Puzzles p;
  auto gate = p.open<GateMinigame>(ZMAreas::ID_MINIGAME_Gate);
  auto* world = gate ? GateWorld::of(*gate) : nullptr;
  if (!world) {
    state.SkipWithError("the gate did not start");
    return;
  }
  for (auto _ : state)
    world->step(0.025, GateMinigame::kVelocityIterations, GateMinigame::kPositionIterations);
  state.counters["bodies"] = static_cast<double>(world->bodyCount());
}
BENCHMARK(BM_GateStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DoorStep(benchmark::State& state) {
  Puzzles p;
  auto door = p.open<DoorMinigame>(ZMAreas::ID_MINIGAME_Door);
  auto* world = door ? DoorWorld::of(*door) : nullptr;
  if (!world) {
    state.SkipWithError("the door did not start");
    return;
  }
  for (auto _ : state)
    world->step(0.025, DoorMinigame::kVelocityIterations, DoorMinigame::kPositionIterations);
}
BENCHMARK(BM_DoorStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GateFrame(benchmark::State& state) {
  Puzzles p;
  auto gate = p.open<GateMinigame>(ZMAreas::ID_MINIGAME_Gate);
  if (!gate) {
    state.SkipWithError("the gate did not start");
    return;
  }
  rt::testing::AllocCounter allocs;
  p.stage->driver.step(100);
  state.counters["allocs/frame"] = static_cast<double>(allocs.count()) / 100;
  for (auto _ : state) p.stage->driver.step();
}
BENCHMARK(BM_GateFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// For comparison: a frame of the door, whose layers are not scaled.
void BM_DoorFrame(benchmark::State& state) {
  Puzzles p;
  if (!p.open<DoorMinigame>(ZMAreas::ID_MINIGAME_Door)) {
    state.SkipWithError("the door did not start");
    return;
  }
  for (auto _ : state) p.stage->driver.step();
}
BENCHMARK(BM_DoorFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
