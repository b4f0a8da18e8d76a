// The title: the game's start-up to it, and its slot opening.
//
// BM_StartUpToTitle: the game as a fresh process, headless, on the stand-in
// pack, run for the frames it takes until the title's first frame is drawn
// (found once before timing: the fewest frames whose screenshot shows the
// title). Wall time of the whole process, from its start to its end.
// Target: 300 ms or less (median). The save store is a scratch folder, never
// the player's own.
//
// BM_OpenSaveSlot: what a tap on a saved slot costs before the headphones
// notice shows: the five tables built afresh (38 area screens, 38 examine
// grids read and decoded) and a played slot laid over them. Target: 50 ms
// or less (median).
//
// The grids come from the stand-in pack when one is there (ZANDERMOOR_ASSETS,
// else build/assets of the source tree, else the one the start-up benchmark
// wrote; a pack is a folder holding standin-pack.txt); otherwise the
// benchmark makes 38 grids of 257 × 193 cells in memory, a finer grid than
// the pack's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/areas/area_examine_data.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "game/zm_areas.h"
#include "game/zm_game_and.h"
#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"
#include "runtime/gpu/bitmap.h"
#include "tests/support/memory_asset_source.h"
#include "tools/common/files.h"

extern char** environ;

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

fs::path programFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The pack the benchmark's own build wrote for the start-up benchmark.
fs::path benchPack() { return programFolder().parent_path() / "bench-assets"; }

// A finished stand-in pack (one holding its manifest): ZANDERMOOR_ASSETS,
// the source tree's build/assets, or this build's own; "" when there is none.
std::string packFolder() {
  std::vector<std::string> candidates{ZM_SOURCE_DIR "/build/assets", benchPack().string()};
  if (const char* env = std::getenv("ZANDERMOOR_ASSETS"); env && *env)
    candidates.insert(candidates.begin(), env);
  for (const auto& c : candidates)
    if (fs::exists(c + "/standin-pack.txt")) return c;
  return {};
}

// A grid of hotspot rectangles over a 1024 × 768 back layer, 4 units a cell,
// as the bytes of its file.
std::string syntheticGrid(int seed) {
  AreaExamineData grid;
  grid.examineFidelity = 4;
  grid.examineOffsetX = -512;
  grid.examineOffsetY = -384;
  grid.examineFrames.push_back(std::nullopt);
  for (std::uint32_t h = 1; h <= 12; ++h) grid.examineFrames.push_back(AreaExamineData::Pages{h, h + 1});
  for (int c = 0; c < 257; ++c) {
    std::vector<std::uint8_t> column;
    for (int r = 0; r < 193; ++r)
      column.push_back(static_cast<std::uint8_t>(((c / 20 + r / 16 + seed) % 13)));
    grid.examineLookup.emplace_back(std::move(column));
  }
  const auto bytes = rt::amf::encodeRecord(grid);
  return std::string(bytes.begin(), bytes.end());
}

void BM_OpenSaveSlot(benchmark::State& state) {
  rt::setTraceSink([](std::string_view) {});
  AreaExamineData::registerClassAlias();
  SaveData::registerClassAlias();
  std::shared_ptr<AbstractAssetSource> files;
  const std::string pack = packFolder();
  const bool onPack = !pack.empty();
  if (onPack) {
    files = std::make_shared<FileAssetSource>(pack + "/", false);
  } else {
    auto memory = std::make_shared<zmtest::MemoryAssetSource>();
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
  ZMGameAnd::clearGameData();
  SaveData::reset();
  AssetManager::setAssetSource(nullptr);
  rt::setTraceSink(nullptr);
}
BENCHMARK(BM_OpenSaveSlot)->Unit(benchmark::kMillisecond);

// ---- Start-up ---------------------------------------------------------------

// Runs a program to its end with its output thrown away and the data folders
// in `scratch`; its exit status, or -1.
int run(const std::vector<std::string>& argv, const fs::path& scratch) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    if (!v.starts_with("XDG_DATA_HOME=") && !v.starts_with("XDG_CONFIG_HOME=")) env.emplace_back(v);
  }
  env.push_back("XDG_DATA_HOME=" + (scratch / "data").string());
  env.push_back("XDG_CONFIG_HOME=" + (scratch / "config").string());
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (started != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The stand-in pack: the one of the source tree's build when there is one,
// else one written by this build's tool (once).
std::string startUpPack(const fs::path& scratch) {
  if (std::string pack = packFolder(); !pack.empty()) return pack;
  fs::remove_all(benchPack());
  run({(programFolder().parent_path() / "tools/standin/standin").string(), benchPack().string()}, scratch);
  return packFolder();
}

// Whether a screenshot shows something other than black.
bool drawn(const fs::path& png) {
  std::vector<std::uint8_t> bytes;
  rt::gpu::Bitmap shot;
  std::string error;
  if (!tools::readFile(png.string(), bytes) || !rt::gpu::decodePng(bytes, shot, error)) return false;
  std::size_t lit = 0;
  for (std::uint32_t p : shot.pixels) lit += (p & 0xFFFFFF) > 0x101010 ? 1 : 0;
  return lit > shot.pixels.size() / 4;
}

void BM_StartUpToTitle(benchmark::State& state) {
  const fs::path scratch = fs::temp_directory_path() / ("zm-bench-startup-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const std::string game = (programFolder().parent_path() / "game/zandermoor").string();
  const std::string pack = startUpPack(scratch);
  if (pack.empty() || !fs::exists(game)) {
    state.SkipWithError("no game program or no stand-in pack to start on");
    return;
  }
  auto args = [&](int frames, const std::string& shot) {
    std::vector<std::string> a{game, "--headless", "--frames", std::to_string(frames), "--assets", pack};
    if (!shot.empty()) a.insert(a.end(), {"--screenshot", shot});
    return a;
  };
  int frames = 0;
  const std::string shot = (scratch / "first.png").string();
  for (int n = 10; n <= 60 && frames == 0; ++n)
    if (run(args(n, shot), scratch) == 0 && drawn(shot)) frames = n;
  if (frames == 0) {
    state.SkipWithError("the title never showed within 60 frames");
    return;
  }
  const auto timed = args(frames, "");
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const int status = run(timed, scratch);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    if (status != 0) state.SkipWithError("the game did not run to its end");
    state.SetIterationTime(took.count());
  }
  state.counters["frames"] = frames;
  state.SetLabel("stand-in pack " + pack);
  fs::remove_all(scratch);
}
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
