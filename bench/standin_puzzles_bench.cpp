// The gear puzzle and the padlock on the stand-in pack, on the headless
// stage of the game's shape (1024 x 683, software renderer).
//
// BM_GearFrame: one frame of the gear puzzle with the spares on their pins
// and the handle held: the finger moves round the handle, the whole train
// turns (every one of the ten cogs), and the frame is drawn and composed.
// Target: 3.3 ms or less (median); no allocation.
//
// BM_GearTurn: the puzzle's own work for one move of the finger: the spin
// worked out through the train and applied, each cog's picture moved.
// Target: 0.1 ms or less (median); no allocation.
//
// BM_PadlockFrame: one frame of the padlock with a wheel held and dragged
// sideways: the strip's window copied into the shown bitmap, the frame
// drawn and composed. Target: 1 ms or less (median); no allocation.
//
// The handle swings between 0.1 and 0.3 radians, so the latch (2.2 times
// as far) stays below its trigger and every turn goes through.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "bench/scratch_pack.h"
#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "game/screens/minigames/cogs/cogs_minigame.h"
#include "game/screens/minigames/padlock/padlock_minigame.h"
#include "game/zm_areas.h"
#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "library/audio/audio.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/core/testing/alloc_counter.h"
#include "runtime/core/trace.h"
#include "tests/support/area_fixtures.h"
#include "tools/standin/cogs_board.h"
#include "tools/standin/pack.h"
#include "tools/standin/padlock_movie.h"

namespace {

namespace fs = std::filesystem;

// The gear puzzle without its intro pages, its board reachable.
class BenchCogs : public CogsMinigame {
 public:
  using CogsMinigame::_cogs;
  using CogsMinigame::_handleCog;
  void enterFinish(const Ptr& oldScreen) override { MinigameScreen::enterFinish(oldScreen); }
};

// The padlock shown at once, as after its page 6.
class BenchPadlock : public PadlockMinigame {
 public:
  using PadlockMinigame::_number1;
  void enterFinish(const Ptr& oldScreen) override {
    PadlockMinigame::enterFinish(oldScreen);
    handleExamine(kPadlockPage);
  }
};

// The places' files of the two puzzles and the tent in a pack of their own,
// the game's tables over it, and one puzzle's screen on the stage.
class PuzzleRun {
 public:
  PuzzleRun(std::uint32_t id, std::shared_ptr<AreaScreen> screen)
      : pack("zm-puzzle-bench", {id, ZMAreas::ID_CLOSEUP_Tent}, [id](standin::Pack& p) {
          if (id == ZMAreas::ID_MINIGAME_Cogs) standin::writeCogs(p);
          if (id == ZMAreas::ID_MINIGAME_Padlock) standin::writePadlock(p);
        }) {
    stage = std::make_unique<zmtest::AreaStage>(1024, 683);
    areas_ = std::make_shared<ZMAreas>();
    GameData::areaList = areas_;
    const auto record = areas_->byID(id);
    screen->area = record;
    record->screen = screen;
    stage->manager->pushScreen(screen);
    for (int i = 0;
         i < 30 && (stage->manager->currentOperation() != ScreenManager::NONE || !screen->isRunning); ++i)
      stage->driver.step();
    stage->driver.step(5);
    ok = screen->isRunning && !screen->loadFailed();
  }
  // The pack goes last, after the stage.
  ScratchPack pack;
  std::unique_ptr<zmtest::AreaStage> stage;
  bool ok = false;

 private:
  std::shared_ptr<ZMAreas> areas_;
};

// Seats the spares on the pack's solution.
void seatSpares(BenchCogs& cogs) {
  for (const auto& seat : standin::cogsSolution()) {
    Cog& spare = *cogs._cogs.at(seat.cog);
    const rt::Point at = standin::pinCentre(seat.pin);
    spare.x = at.x;
    spare.y = at.y;
    spare.updateGraphic();
  }
}

// The point at `angle` round the handle, 60 units out.
rt::Point onHandle(double angle) {
  const rt::Point c = standin::cogCentres()[8];
  return {c.x + 60 * std::cos(angle), c.y + 60 * std::sin(angle)};
}

void BM_GearFrame(benchmark::State& state) {
  auto cogs = std::make_shared<BenchCogs>();
  PuzzleRun run(ZMAreas::ID_MINIGAME_Cogs, cogs);
  if (!run.ok || cogs->_cogs.size() != standin::kCogCount)
    return state.SkipWithError("the puzzle did not open");
  seatSpares(*cogs);
  auto& driver = run.stage->driver;
  driver.pointerDown(onHandle(0.1).x, onHandle(0.1).y);
  driver.step();
  int n = 0;
  auto move = [&] {
    const rt::Point p = onHandle(0.2 + 0.1 * std::sin(++n * 0.3));
    driver.pointerMove(p.x, p.y);
    driver.step();
  };
  for (int i = 0; i < 30; ++i) move();
  const double latch = cogs->_cogs.back()->angle;
  {
    rt::testing::AllocCounter allocs;
    for (int i = 0; i < 100; ++i) move();
    state.counters["allocs/frame"] = static_cast<double>(allocs.count()) / 100;
    // The same frames with the finger held still: what the move's touch
    // event adds before the puzzle sees it.
    allocs.reset();
    for (int i = 0; i < 100; ++i) driver.step();
    state.counters["allocs/still frame"] = static_cast<double>(allocs.count()) / 100;
  }
  for (auto _ : state) move();
  if (cogs->_cogs.back()->angle == latch) state.SkipWithError("the latch did not turn");
}
BENCHMARK(BM_GearFrame)->Unit(benchmark::kMillisecond);

void BM_GearTurn(benchmark::State& state) {
  auto cogs = std::make_shared<BenchCogs>();
  PuzzleRun run(ZMAreas::ID_MINIGAME_Cogs, cogs);
  if (!run.ok || cogs->_cogs.size() != standin::kCogCount)
    return state.SkipWithError("the puzzle did not open");
  seatSpares(*cogs);
  Cog::List unspun;
  unspun.reserve(cogs->_cogs.size());
  double a = 0.1;
  auto turn = [&] {
    a = -a;
    unspun.assign(cogs->_cogs.begin(), cogs->_cogs.end());
    return cogs->_handleCog->spinCog(a, cogs->_cogs, unspun);
  };
  // To 0.2 first, then to and fro between 0.1 and 0.2.
  unspun.assign(cogs->_cogs.begin(), cogs->_cogs.end());
  if (!cogs->_handleCog->spinCog(0.2, cogs->_cogs, unspun))
    return state.SkipWithError("the handle did not turn");
  {
    rt::testing::AllocCounter allocs;
    bool all = true;
    for (int i = 0; i < 100; ++i) all = turn() && all;
    state.counters["allocs/turn"] = static_cast<double>(allocs.count()) / 100;
    if (!all) return state.SkipWithError("a turn did not go through");
  }
  for (auto _ : state) benchmark::DoNotOptimize(turn());
}
BENCHMARK(BM_GearTurn)->Unit(benchmark::kMicrosecond);

void BM_PadlockFrame(benchmark::State& state) {
  auto padlock = std::make_shared<BenchPadlock>();
  PuzzleRun run(ZMAreas::ID_MINIGAME_Padlock, padlock);
  if (!run.ok) return state.SkipWithError("the padlock did not open");
  auto& driver = run.stage->driver;
  // The first wheel's middle, as the movie places it around the centre.
  const rt::Point wheel{-2 * 82 + 10 + standin::kWheelWidth / 2, -40 + standin::kWheelHeight / 2};
  driver.pointerDown(wheel.x, wheel.y);
  driver.step();
  if (!padlock->_number1 || !padlock->_number1->pressed())
    return state.SkipWithError("the wheel was not held");
  int n = 0;
  auto move = [&] {
    driver.pointerMove(wheel.x + 30 * std::sin(++n * 0.2), wheel.y);
    driver.step();
  };
  for (int i = 0; i < 30; ++i) move();
  {
    rt::testing::AllocCounter allocs;
    for (int i = 0; i < 100; ++i) move();
    state.counters["allocs/frame"] = static_cast<double>(allocs.count()) / 100;
  }
  for (auto _ : state) move();
}
BENCHMARK(BM_PadlockFrame)->Unit(benchmark::kMillisecond);

}  // namespace
