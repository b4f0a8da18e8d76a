// The title's slot opening.
//
// BM_OpenSaveSlot: what a tap on a saved slot costs before the headphones
// notice shows: the five tables built afresh (38 area screens, 38 examine
// grids read and decoded) and a played slot laid over them. Target: 50 ms
// or less (median).
//
// The grids come from the stand-in pack when one is there (ZANDERMOOR_ASSETS,
// else build/assets of the source tree, a pack being a folder holding
// standin-pack.txt); otherwise the benchmark makes 38 grids of 257 × 193
// cells in memory, a finer grid than the pack's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/areas/area_examine_data.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_game_and.h"
#include "game/zm_minds.h"
#include "game/zm_story.h"
#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"

namespace {

namespace fs = std::filesystem;

// Counts the files read through it.
class CountingSource : public AbstractAssetSource {
 public:
  explicit CountingSource(std::shared_ptr<AbstractAssetSource> inner) : inner_(std::move(inner)) {}
  std::optional<rt::ByteArray> getByteArray(std::string_view id) override {
    auto bytes = inner_->getByteArray(id);
    if (bytes && id.ends_with("Exam.amf")) ++grids;
    return bytes;
  }
  int grids = 0;

 private:
  std::shared_ptr<AbstractAssetSource> inner_;
};

class MemorySource : public AbstractAssetSource {
 public:
  std::optional<rt::ByteArray> getByteArray(std::string_view id) override {
    auto it = files.find(std::string(id));
    if (it == files.end()) return std::nullopt;
    return rt::ByteArray(it->second);
  }
  std::map<std::string, std::vector<std::uint8_t>> files;
};

std::string packFolder() {
  if (const char* env = std::getenv("ZANDERMOOR_ASSETS"); env && *env) return env;
  return ZM_SOURCE_DIR "/build/assets";
}

// A grid of hotspot rectangles over a 1024 × 768 back layer, 4 units a cell.
std::vector<std::uint8_t> syntheticGrid(int seed) {
  AreaExamineData grid;
  grid.examineFidelity = 4;
  grid.examineOffsetX = -512;
  grid.examineOffsetY = -384;
  grid.examineFrames.push_back({});
  for (std::uint32_t h = 1; h <= 12; ++h) grid.examineFrames.push_back({h, h + 1});
  for (int c = 0; c < 257; ++c) {
    std::vector<std::uint8_t> column;
    for (int r = 0; r < 193; ++r)
      column.push_back(static_cast<std::uint8_t>(((c / 20 + r / 16 + seed) % 13)));
    grid.examineLookup.emplace_back(std::move(column));
  }
  return rt::amf::encodeRecord(grid);
}

void BM_OpenSaveSlot(benchmark::State& state) {
  rt::setTraceSink([](std::string_view) {});
  AreaExamineData::registerClassAlias();
  SaveData::registerClassAlias();
  std::shared_ptr<AbstractAssetSource> files;
  const std::string pack = packFolder();
  const bool onPack = fs::exists(pack + "/standin-pack.txt");
  if (onPack) {
    files = std::make_shared<FileAssetSource>(pack + "/", false);
  } else {
    auto memory = std::make_shared<MemorySource>();
    ZMAreas names;
    int seed = 0;
    for (const auto& area : names.items())
      memory->files[ZMAreas::examineDataPath(area->name)] = syntheticGrid(seed++);
    files = memory;
  }
  auto counting = std::make_shared<CountingSource>(files);
  AssetManager::setAssetSource(counting);

  // A slot of a game well under way.
  ZMGameAnd::setupGameData();
  GameData::setSaveSlotID(1);
  for (std::uint32_t a = 0; a <= 13; ++a) GameData::areaList->visitArea(a);
  for (std::uint32_t c = 1; c <= 22; ++c) GameData::clueList->findClue(c, true);
  for (std::uint32_t c = 3; c <= 9; ++c) GameData::charList->meetChar(c);
  SaveData::slots[1] = GameData::makeSaveData();

  counting->grids = 0;
  for (auto _ : state) {
    ZMGameAnd::setupGameData();
    GameData::loadFromSlot();
    benchmark::DoNotOptimize(GameData::areaList.get());
  }
  state.counters["grids_read"] =
      benchmark::Counter(static_cast<double>(counting->grids) / static_cast<double>(state.iterations()));
  state.SetLabel(onPack ? "stand-in pack " + pack : "38 synthetic grids");
  GameData::reset();
  SaveData::reset();
  ZMAreas::resetStatics();
  ZMChars::resetStatics();
  ZMClues::resetStatics();
  ZMMinds::resetStatics();
  ZMStory::resetStatics();
  AssetManager::setAssetSource(nullptr);
  rt::setTraceSink(nullptr);
}
BENCHMARK(BM_OpenSaveSlot)->Unit(benchmark::kMillisecond);

}  // namespace
