// The photo puzzle at 1024 x 683, software renderer (the headless
// application):
//
// BM_PhotoGroupDrag: the busiest frame of the close-ups and puzzles - the
// whole photo, joined into one group, dragged by one piece near the right
// edge, so that on every frame the pointer's move places the nine other
// members in formation, the bounds pull draws the four that hang outside
// back towards the table, and the seven layers are rendered and the stage
// composed. Target: 3.3 ms or less (median); no allocation.
//
// The place: an opaque scene filling the stage, the ten pieces (100 x 100,
// soft-edged) and a menu bar of four buttons and a title.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "game/screens/minigames/photo_minigame.h"
#include "game/zm_clues.h"
#include "library/assets/asset_manager.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/core/testing/alloc_counter.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/vrim_fixtures.h"

namespace {

using namespace vrimtest;
using rt::Matrix;

constexpr double kSide = 100;

rt::Point solvedPlace(int n) {
  return {-200 + ((n - 1) % PhotoMinigame::kColumns) * kSide,
          -50 + ((n - 1) / PhotoMinigame::kColumns) * kSide};
}

// A picture of soft-edged art as PNG bytes.
std::string artPng(int w, int h) {
  rt::gpu::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t rgb = (static_cast<std::uint32_t>(x * 7) & 0xFF) << 16 |
                                (static_cast<std::uint32_t>(y * 3) & 0xFF) << 8 | 0x40;
      const bool edge = (x % 100) < 3 || (y % 100) < 3;
      b.at(x, y) = (edge && y >= 768 ? 0x60000000u : 0xFF000000u) | rgb;
    }
  std::vector<std::uint8_t> bytes;
  std::string error;
  rt::gpu::encodePng(b, bytes, error);
  return std::string(bytes.begin(), bytes.end());
}

std::shared_ptr<AreaVrimData> photoLayers() {
  auto data = std::make_shared<AreaVrimData>();
  data->back = clipOf({timelineOf({frame({image(1, "scene", Matrix::translation(-512, -384))})}, 1)});
  std::vector<LayerPtr> pieces;
  for (int n = 1; n <= PhotoMinigame::kPieces; ++n) {
    const rt::Point p = solvedPlace(n);
    pieces.push_back(
        image(n, PhotoMinigame::piecePath(n), Matrix::translation(p.x, p.y), kSide / 2, kSide / 2));
  }
  data->game = clipOf({timelineOf({frame(pieces)}, PhotoMinigame::kPieces)});
  data->menu = clipOf({timelineOf({frame({button(0, "map", Matrix::translation(-480, -330)),
                                          button(0, "caseFiles", Matrix::translation(400, -330)),
                                          button(0, "options", Matrix::translation(-480, 280)),
                                          button(0, "backButton", Matrix::translation(-400, 280)),
                                          image(12, "title", Matrix::translation(-100, 300))})},
                                  5)},
                      {buttonOf(image(11, "up"), image(11, "over"), image(11, "down"))});
  return data;
}

// The puzzle, with the whole photo joined into one group around piece 1.
class BenchPhoto : public PhotoMinigame {
 public:
  void joinAll() {
    const rt::Point first = *_positionLookup.at(piecePath(1));
    for (int n = 2; n <= kPieces; ++n)
      *_positionLookup.at(piecePath(n)) = {first.x + solvedPlace(n).x - solvedPlace(1).x,
                                           first.y + solvedPlace(n).y - solvedPlace(1).y};
    renderAll();
    for (int n = 2; n <= kPieces; ++n) checkForConnection(piecePath(1), piecePath(n));
  }
  rt::Point at(int n) const { return *_positionLookup.at(piecePath(n)); }
  bool holding() const { return _currentDraggablePath.has_value(); }
};

struct BenchPuzzle {
  BenchPuzzle() {
    VrimPlayerController::reset();
    AreaScreen::resetStatics();
    AssetManager::setAssetSource(files);
    stage = std::make_unique<zmtest::AreaStage>();
    GameData::clueList = std::make_shared<ZMClues>();
    screen = std::make_shared<BenchPhoto>();  // the first area screen registers the aliases
    const std::string stem = "img/areas/photo/photo";
    zmtest::addVrimFile(*files, stem + "Vrim.amf", *photoLayers());
    files->files[stem + "Back.png"] = artPng(1024, 768);
    files->files[stem + "Back.xml"] = zmtest::atlasXml({{"b1", 0, 0, 1024, 768}});
    std::vector<zmtest::AtlasTexture> fore;
    for (int n = 1; n <= PhotoMinigame::kPieces; ++n)
      fore.push_back({"f" + std::to_string(n), (n - 1) * 100, 0, 100, 100});
    fore.push_back({"f11", 0, 100, 120, 50});
    fore.push_back({"f12", 200, 100, 300, 50});
    files->files[stem + "Fore.png"] = artPng(1024, 256);
    files->files[stem + "Fore.xml"] = zmtest::atlasXml(fore);

    record = std::make_shared<Area>();
    record->id = 212;
    record->name = "photo";
    record->screenType = AreaScreen::TYPE_ANIM_IN_BACK;
    screen->area = record;
    stage->manager->pushScreen(screen);
    for (int i = 0; i < 10 && !screen->isRunning; ++i) stage->driver.step();
    stage->driver.step(5);
    if (screen->isRunning) screen->joinAll();
  }
  ~BenchPuzzle() {
    stage.reset();
    screen.reset();
    GameData::clueList.reset();
    AreaScreen::resetStatics();
    VrimPlayerController::reset();
    AssetManager::setAssetSource(nullptr);
  }

  std::shared_ptr<zmtest::MemoryAssetSource> files = std::make_shared<zmtest::MemoryAssetSource>();
  std::unique_ptr<zmtest::AreaStage> stage;
  std::shared_ptr<Area> record;
  std::shared_ptr<BenchPhoto> screen;
};

void BM_PhotoGroupDrag(benchmark::State& state) {
  BenchPuzzle puzzle;
  if (!puzzle.screen->isRunning || puzzle.screen->maxConnections() != PhotoMinigame::kPieces) {
    state.SkipWithError("the puzzle did not start whole");
    return;
  }
  auto& driver = puzzle.stage->driver;
  const rt::Point grab = puzzle.screen->at(1);
  driver.pointerDown(grab.x, grab.y);
  driver.step();
  int frame = 0;
  // Piece 1 near the right edge: pieces 4, 5, 9 and 10 hang past it.
  auto step = [&] {
    const double x = 180 + (frame % 2) * 20, y = (frame % 3) * 10.0;
    driver.pointerMove(x, y);
    driver.step();
    ++frame;
  };
  for (int i = 0; i < 10; ++i) step();
  rt::testing::AllocCounter allocs;
  for (int i = 0; i < 100; ++i) step();
  state.counters["allocs/frame"] = static_cast<double>(allocs.count()) / 100;
  for (auto _ : state) step();
  // The drag holds piece 1, and piece 5 hangs past the right edge.
  state.counters["held"] = puzzle.screen->holding();
  state.counters["outside"] =
      puzzle.screen->at(5).x > PhotoMinigame::kBoundsLeft + PhotoMinigame::kBoundsWidth;
}
BENCHMARK(BM_PhotoGroupDrag)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
