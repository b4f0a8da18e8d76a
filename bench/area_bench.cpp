// The area screen on a synthetic area of seven layers and about 230 images
// at 1024 x 683, software renderer (the headless application):
//
// BM_SteadyAreaFrame: one whole frame of an area that runs - the shared
// animation clock, the seven players rendered, the GPU list drawn and the
// stage composed - at 1024 x 683 and at twice that (scale 2). Target: 3.3
// ms or less at 1024 x 683, within twice the floor ("x_floor", one
// full-stage composite, bench/floor.h) at both (median); no allocation.
//
// BM_AreaSnapshot: the darkened snapshot the area leaves behind a vector
// screen - the GPU stage read back, the colour adjustment, the darkening.
// Target: 10 ms or less (median).
//
// BM_TapToFirstPage: a tap on a hotspot until the examine box's first page
// is drawn - the frame that takes the tap (the grid lookup, the examine
// sound, the tap clip) and, 250 ms later, the frame that opens the box (the
// page shown, its marker looked up, its speech started) - both frames drawn
// whole, so the time holds two frames of the area as well; the 250 ms
// between them is not counted. The counters give each frame, a steady frame
// of the area before the tap, and what the tap and the box add to two
// steady frames ("added": the tap clip and the box drawn on the vector
// list, which the application then uploads whole). Target: the added work
// under 5 ms (median).
//
// BM_EnterArea: the synthetic area replaces an empty screen: the record and
// atlases read and decoded (most of the time: three atlases of 2048 columns),
// the seven players built, the arrival, and the first frame drawn. Leaving
// it again is not timed. The baseline of the next.
//
// BM_EnterScriptedArea: the busiest scripted area - the outside office's
// script (twelve timelines set to their rate on entry, more than any other
// area's) on the same synthetic area, its anim timelines named as the
// script names them - replaces an empty screen: the record and atlases read
// and decoded, the seven players built, the script's entry (rates, then
// everything rendered), the arrival, and the first frame drawn. Target:
// 100 ms or less (median). Leaving it again is not timed.
//
// BM_SteadyScriptedAreaFrame: one whole frame of that area, its twelve
// scripted timelines animating at their rate, once each of their frames has
// been shown (a first showing fills the players' caches). Target: 3.3 ms
// or less (median); no allocation.
//
// BM_AutosaveAfterAFact: a fact marker on a page finds a new fact of the
// case's tables: the fact set, the slot serialised and the save store
// written atomically. Target: 5 ms or less (median).
//
// The area: an opaque scene filling the stage, 60 props and a drifting fog
// in the back layer; 60 ambient pieces in 12 animated timelines (one in five
// swings, the others drift); three characters of six limbs of three images,
// one arm swinging and the others drifting; 40 puzzle parts; six sparkles;
// four walk arrows; the menu bar's seven items: about 230 images drawn, one
// in eleven of them turned. Art has soft edges, as area art does, so all but
// the scene is blended; turned images take the software renderer's slow
// path, so an area whose every piece swings costs several times as much.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/area/area_screen.h"
#include "game/screens/areas/office_areas.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_game_and.h"
#include "game/zm_minds.h"
#include "game/zm_story.h"
#include "library/assets/asset_manager.h"
#include "library/screens/screens/gpu_screen.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/core/random.h"
#include "runtime/core/testing/alloc_counter.h"
#include "runtime/store/local_store.h"
#include "tests/framework/screens/box/box_movie.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/vrim_fixtures.h"

namespace {

using namespace vrimtest;
using rt::Matrix;

constexpr int kPicture = 2048;
// The anim layer's timelines have this many frames; the stage draws this
// many frames a second.
constexpr int kAmbientFrames = 24;
constexpr int kDisplayFps = 30;

// A picture of soft-edged art as PNG bytes, opaque within `opaque`.
std::string artPng(int w, int h, rt::Rectangle opaque = {}) {
  rt::gpu::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t rgb = (static_cast<std::uint32_t>(x * 7) & 0xFF) << 16 |
                                (static_cast<std::uint32_t>(y * 3) & 0xFF) << 8 | 0x40;
      const bool edge = (x % 32) < 3 || (y % 32) < 3;
      const bool solid = opaque.contains(x, y) || !edge;
      b.at(x, y) = (solid ? 0xFF000000u : 0x60000000u) | rgb;
    }
  std::vector<std::uint8_t> bytes;
  std::string error;
  rt::gpu::encodePng(b, bytes, error);
  return std::string(bytes.begin(), bytes.end());
}

// Textures prefix + first .. of the sizes given, laid out in rows of a
// kPicture-wide picture from startY down.
std::vector<zmtest::AtlasTexture> texturesOf(const std::string& prefix,
                                             const std::vector<std::pair<int, int>>& sizes, int startY = 0,
                                             int first = 1) {
  std::vector<zmtest::AtlasTexture> out;
  int x = 0, y = startY, rowHeight = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const auto [w, h] = sizes[i];
    if (x + w > kPicture) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    out.push_back({prefix + std::to_string(static_cast<int>(i) + first), x, y, w, h});
    x += w;
    rowHeight = std::max(rowHeight, h);
  }
  return out;
}

std::vector<std::pair<int, int>> randomSizes(int n, int lo, int hi) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < n; ++i)
    out.emplace_back(lo + rt::random().nextInt(hi - lo + 1), lo + rt::random().nextInt(hi - lo + 1));
  return out;
}

Matrix at(double x, double y) { return Matrix::translation(x, y); }
Matrix anywhere() { return at(-500 + rt::random().nextInt(930), -330 + rt::random().nextInt(600)); }

// A timeline of `frames` frames moving `images` images (ids from first):
// every `turnEvery`-th piece swings (turns), the others drift; 0: none
// swings.
TimelinePtr moving(int frames, int images, int firstId, int idCount, int turnEvery) {
  std::vector<FramePtr> out;
  for (int f = 0; f < frames; ++f) {
    std::vector<LayerPtr> layers;
    for (int i = 0; i < images; ++i) {
      const double phase = f * 0.4 + i;
      const Matrix motion = turnEvery > 0 && (i + 1) % turnEvery == 0
                                ? Matrix::rotation(0.05 * std::sin(phase))
                                : Matrix::translation(3 * std::sin(phase), 2 * std::cos(phase));
      layers.push_back(image(firstId + (i + f) % idCount, "piece" + std::to_string(i),
                             Matrix::followedBy(motion, at(i * 14, i * 9))));
    }
    out.push_back(frame(layers));
  }
  return timelineOf(out, images);
}

// The anim layer's twelve timelines are named `animNames` (the first
// twelve) where given, else "flutter0" to "flutter11".
std::shared_ptr<AreaVrimData> benchLayers(std::span<const char* const> animNames) {
  auto data = std::make_shared<AreaVrimData>();
  // back: the scene (b1) and 60 props (b2..b61), fog of 2 frames.
  {
    std::vector<LayerPtr> layers{image(1, "scene", at(-512, -384))};
    for (int i = 0; i < 60; ++i) layers.push_back(image(2 + i, "prop" + std::to_string(i), anywhere()));
    layers.push_back(timeline(1, "fog", at(-300, -300)));
    data->back = clipOf({timelineOf({frame(layers)}, 62), moving(20, 1, 2, 60, 0)});
  }
  // anim: 12 timelines of 5 pieces (a1..a40).
  {
    std::vector<LayerPtr> layers;
    std::vector<TimelinePtr> library{nullptr};
    for (int t = 0; t < 12; ++t) {
      const std::string name =
          static_cast<std::size_t>(t) < animNames.size() ? animNames[t] : "flutter" + std::to_string(t);
      layers.push_back(timeline(t + 1, name, anywhere()));
      const int first = 1 + (t * 3) % 35;  // a1..a40, all of them in the atlas
      library.push_back(moving(kAmbientFrames, 5, first, 41 - first, 5));
    }
    library[0] = timelineOf({frame(layers)}, 60);
    data->anim = clipOf(library);
  }
  // char: three characters, each a body of six swinging limbs of three
  // images (f1..f30).
  {
    std::vector<LayerPtr> layers;
    // A swinging arm and five drifting limbs.
    std::vector<TimelinePtr> library{nullptr, moving(12, 3, 1, 30, 1), moving(12, 3, 1, 30, 0)};
    for (int c = 0; c < 3; ++c) {
      std::vector<FramePtr> poses;
      for (int f = 0; f < 40; ++f) {
        std::vector<LayerPtr> body{image(1 + c, "shadow", at(0, 180))};
        for (int l = 0; l < 6; ++l)
          body.push_back(
              timeline(l == 0 ? 1 : 2, "limb" + std::to_string(l), at(12 * l, 40 + std::sin(f * 0.3 + l))));
        body.push_back(image(5 + c, "head", at(0, -(f % 3))));
        poses.push_back(frame(body));
      }
      library.push_back(timelineOf(poses, 20));
      layers.push_back(timeline(3 + c, "char" + std::to_string(c), at(-400 + 300 * c, -150)));
    }
    library[0] = timelineOf({frame(layers)}, 60);
    data->char_ = clipOf(library);
  }
  // game: 40 parts (f31..f70).
  {
    std::vector<LayerPtr> layers;
    for (int i = 0; i < 40; ++i) layers.push_back(image(31 + i, "part" + std::to_string(i), anywhere()));
    data->game = clipOf({timelineOf({frame(layers)}, 40)});
  }
  // hint: six sparkles of two frames (f71).
  {
    std::vector<LayerPtr> layers;
    std::vector<TimelinePtr> library{nullptr};
    for (int i = 1; i <= 6; ++i) {
      layers.push_back(timeline(i, "hint" + std::to_string(i), anywhere()));
      library.push_back(repeated(2, {image(71, "spark")}, 1));
    }
    library[0] = timelineOf({frame(layers)}, 6);
    data->hint = clipOf(library);
  }
  // move: four arrows (f72); menu: buttons, walk, title (f73..f76).
  data->move = clipOf({timelineOf({frame({button(0, "area1", at(-300, 250)), button(0, "area2", at(300, 250)),
                                          button(0, "area3", at(-480, 0)), button(0, "area4", at(440, 0))})},
                                  4)},
                      {buttonOf(image(72, "up"), image(72, "over"), image(72, "down"))});
  data->menu =
      clipOf({timelineOf({frame({button(0, "map", at(-480, -330)), button(0, "caseFiles", at(-400, -330)),
                                 button(0, "options", at(-480, 280)), button(0, "backButton", at(-400, 280)),
                                 timeline(1, "walk", at(400, 280)), image(76, "title", at(-100, 300))})},
                         7),
              repeated(2, {timeline(2, "inner")}, 1), repeated(3, {image(75, "back")}, 1)},
             {buttonOf(image(73, "up"), image(74, "over"), image(74, "down"))});
  return data;
}

class BenchScreen : public AreaScreen {
 public:
  using AreaScreen::_examineBox;
};

constexpr const char* kBenchBox = "centralboxes/CentralBoxBench.json";

// A grid of one hotspot over the middle of the scene: pages [1, 2, 3].
std::shared_ptr<AreaExamineData> benchGrid() {
  auto grid = std::make_shared<AreaExamineData>();
  // One hotspot over every place a touch can reach, wherever the back
  // layer's offset puts the stage in the grid's units.
  grid->examineFidelity = 100;
  grid->examineOffsetX = -2000;
  grid->examineOffsetY = -2000;
  grid->examineFrames = {std::nullopt, AreaExamineData::Pages{1, 2, 3}};
  for (int column = 0; column < 50; ++column)
    grid->examineLookup.emplace_back(std::vector<std::uint8_t>(50, 1));
  return grid;
}

// The synthetic area, on a headless stage: `shown` (a plain area screen by
// default) on its record, entered at once unless `enter` is false.
struct BenchArea {
  // On a stage of 1024 x 683 pixels times `scale`.
  explicit BenchArea(std::shared_ptr<AreaScreen> shown = nullptr, std::span<const char* const> animNames = {},
                     bool enter = true, int scale = 1)
      : scale(scale) {
    rt::random().seed(11);
    VrimPlayerController::reset();
    AreaScreen::resetStatics();
    AssetManager::setAssetSource(files);
    stage = std::make_unique<zmtest::AreaStage>(1024 * scale, 683 * scale);
    BenchScreen registering;  // the first area screen registers the aliases
    const std::string stem = "img/areas/bench/bench";
    zmtest::addVrimFile(*files, stem + "Vrim.amf", *benchLayers(animNames));

    // The players read an id by rank (docs/vrim.md, "Texture cache"): id n is
    // the (n + 1)-th name of its prefix, so each list starts at 0 (a texel
    // no layer names), and the scene's id 1 is b1.
    auto fromZero = [](const std::string& prefix, std::vector<zmtest::AtlasTexture> list) {
      list.insert(list.begin(), zmtest::AtlasTexture{prefix + "0", 0, 0, 1, 1});
      return list;
    };
    std::vector<zmtest::AtlasTexture> back{{"b1", 0, 0, 1024, 768}};  // the scene
    for (auto& t : texturesOf("b", randomSizes(60, 30, 110), 768, 2)) back.push_back(t);
    files->files[stem + "Back.png"] = artPng(kPicture, 1280, {0, 0, 1024, 768});
    files->files[stem + "Back.xml"] = zmtest::atlasXml(fromZero("b", back));
    files->files[stem + "Anim.png"] = artPng(kPicture, 512);
    files->files[stem + "Anim.xml"] =
        zmtest::atlasXml(fromZero("a", texturesOf("a", randomSizes(40, 20, 70))));
    std::vector<std::pair<int, int>> fore = randomSizes(30, 30, 70);  // limbs, heads, shadows
    for (auto& s : randomSizes(40, 24, 64)) fore.push_back(s);        // puzzle parts
    for (auto s : {std::pair{40, 40}, {64, 64}, {64, 64}, {72, 72}, {64, 48}, {200, 40}}) fore.push_back(s);
    files->files[stem + "Fore.png"] = artPng(kPicture, 1024);
    files->files[stem + "Fore.xml"] = zmtest::atlasXml(fromZero("f", texturesOf("f", fore)));

    record = std::make_shared<Area>();
    record->id = 50;
    record->name = "bench";
    record->screenType = AreaScreen::TYPE_SEPARATE;
    record->characterNames = {"char0", "char1", "char2"};
    record->snapshotBrightness = 1.6;
    record->examineData = benchGrid();
    record->boxGraphicMovie = kBenchBox;
    auto pages = zmtest::plainPages(3);
    pages[0].marker = "clue1_1";
    files->files[std::string(AssetManager::kMovieFolder) + kBenchBox] = zmtest::boxMovieJson(pages);
    screen = shown ? std::move(shown) : std::make_shared<BenchScreen>();
    screen->area = record;
    if (!enter) return;
    stage->manager->pushScreen(screen);
    for (int i = 0; i < 10 && !screen->isRunning; ++i) stage->driver.step();
    stage->driver.step(30);
  }
  ~BenchArea() {
    stage.reset();
    screen.reset();
    AreaScreen::resetStatics();
    VrimPlayerController::reset();
    AssetManager::setAssetSource(nullptr);
  }

  std::shared_ptr<zmtest::MemoryAssetSource> files = std::make_shared<zmtest::MemoryAssetSource>();
  std::unique_ptr<zmtest::AreaStage> stage;
  std::shared_ptr<Area> record;
  std::shared_ptr<AreaScreen> screen;
  int scale;
};

// The busiest scripted area: the outside office's script on the synthetic
// area, its anim timelines named as the script names them.
BenchArea scriptedArea(bool enter) {
  return BenchArea(std::make_shared<AreaLOutsideOffice>(), AreaLOutsideOffice::kRated, enter);
}

std::size_t drawnImages(const AreaScreen& screen) {
  std::size_t n = 0;
  for (const auto& layer : screen.graphic->children())
    if (layer->isContainer())
      for (const auto& image : static_cast<const rt::gpu::Container&>(*layer).children())
        n += image->visible() ? 1 : 0;
  return n;
}

// Frames of a running area, once `warmUp` frames have shown every frame of
// its animation (the first showing of a frame fills the players' caches):
// the allocations of 100 frames counted first, then the timed frames beside
// the floor of the area's stage.
void steadyFrames(benchmark::State& state, BenchArea& area, int warmUp = 0) {
  if (!area.screen->isRunning) {
    state.SkipWithError("the area did not start");
    return;
  }
  area.stage->driver.step(warmUp);
  {
    rt::testing::AllocCounter allocs;
    area.stage->driver.step(100);
    state.counters["allocs/frame"] = static_cast<double>(allocs.count()) / 100;
  }
  {
    zmbench::FloorReport report(state, 1024 * area.scale, 683 * area.scale);
    for (auto _ : state) area.stage->driver.step();
    report.setComposed(area.stage->driver.app().composedPixels());
  }
  state.counters["images"] = static_cast<double>(drawnImages(*area.screen));
}

void BM_SteadyAreaFrame(benchmark::State& state) {
  BenchArea area(nullptr, {}, true, static_cast<int>(state.range(0)));
  steadyFrames(state, area);
}
BENCHMARK(BM_SteadyAreaFrame)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The area replacing an empty screen, until it runs and its first frame is
// drawn; leaving it again is not timed.
void enterings(benchmark::State& state, BenchArea& area) {
  ScreenManager& sm = *area.stage->manager;
  auto empty = std::make_shared<GpuScreen>();
  auto swap = [&](const std::shared_ptr<AbstractScreen>& next) {
    sm.replaceScreen(next);
    for (int i = 0; i < 30 && (sm.currentOperation() != ScreenManager::NONE || !next->isRunning); ++i)
      area.stage->driver.step();
  };
  sm.pushScreen(empty);
  area.stage->driver.step();
  for (auto _ : state) {
    swap(area.screen);
    area.stage->driver.step();  // the first frame of the area, drawn
    state.PauseTiming();
    if (!area.screen->isRunning) state.SkipWithError("the area did not open");
    swap(empty);
    state.ResumeTiming();
  }
}

void BM_EnterArea(benchmark::State& state) {
  BenchArea area(nullptr, {}, false);
  enterings(state, area);
}
BENCHMARK(BM_EnterArea)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EnterScriptedArea(benchmark::State& state) {
  BenchArea area = scriptedArea(false);
  enterings(state, area);
}
BENCHMARK(BM_EnterScriptedArea)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SteadyScriptedAreaFrame(benchmark::State& state) {
  BenchArea area = scriptedArea(true);
  // At the script's rate the ambient timelines take this many display
  // frames to show each of their frames once.
  const int loop = static_cast<int>(std::ceil(kAmbientFrames * kDisplayFps / AreaScript::kAmbientRate));
  steadyFrames(state, area, loop);
}
BENCHMARK(BM_SteadyScriptedAreaFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AreaSnapshot(benchmark::State& state) {
  BenchArea area;
  if (!area.screen->isRunning) {
    state.SkipWithError("the area did not start");
    return;
  }
  for (auto _ : state) area.screen->drawToBackground(false);
  const auto& bmp = AreaScreen::drawnBmp();
  state.counters["pixels"] = bmp ? bmp->bitmapData()->width() * bmp->bitmapData()->height() : 0;
}
BENCHMARK(BM_AreaSnapshot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TapToFirstPage(benchmark::State& state) {
  BenchArea area;
  const auto& box = std::static_pointer_cast<BenchScreen>(area.screen)->_examineBox;
  if (!area.screen->isRunning || !box) {
    state.SkipWithError("the area did not start with its box");
    return;
  }
  auto& driver = area.stage->driver;
  using Clock = std::chrono::steady_clock;
  auto msSince = [](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  };
  // A steady frame of the area, nothing changing on the vector list.
  auto t = Clock::now();
  driver.step(30);
  const double steadyMs = msSince(t) / 30;
  // A point where a tap reaches the scene (no foreground picture over it):
  // the first of a coarse grid over the stage whose tap opens the box.
  auto closeBox = [&] {
    while (box->isOpen()) box->nextFrame();
    driver.clock().advance(AreaScreen::kReEnableDelayMs);
    driver.step();
  };
  std::optional<rt::Point> spot;
  for (double y = -300; y <= 300 && !spot; y += 100)
    for (double x = -500; x <= 500 && !spot; x += 100) {
      driver.tap(x, y);
      driver.step();
      driver.clock().advance(AreaScreen::kExamineBoxDelayMs);
      driver.step();
      if (box->isOpen()) spot = rt::Point{x, y};
      closeBox();
    }
  if (!spot) {
    state.SkipWithError("no tap opened the box");
    return;
  }
  int opened = 0;
  double tapMs = 0, boxMs = 0, boxPixels = 0;
  for (auto _ : state) {
    t = Clock::now();
    driver.tap(spot->x, spot->y);
    driver.step();
    tapMs += msSince(t);
    state.PauseTiming();
    driver.clock().advance(AreaScreen::kExamineBoxDelayMs);
    state.ResumeTiming();
    t = Clock::now();
    driver.step();
    boxMs += msSince(t);
    state.PauseTiming();
    boxPixels = driver.app().composedPixels();
    opened += box->currentPage() == 1 ? 1 : 0;
    closeBox();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tapFrame"] = tapMs / n;
  state.counters["boxFrame"] = boxMs / n;
  state.counters["steadyFrame"] = steadyMs;
  // What the tap and the box add to two steady frames of the area.
  state.counters["added"] = (tapMs + boxMs) / n - 2 * steadyMs;
  // The frame that opens the box, against the floor times the pixels it
  // composed.
  const double load = std::max(1.0, boxPixels / (1024.0 * 683));
  state.counters["load"] = load;
  state.counters["x_floor"] = boxMs / n / (zmbench::floorMs(1024, 683) * load);
  if (opened != static_cast<int>(state.iterations())) state.SkipWithError("a tap did not open the box");
}
BENCHMARK(BM_TapToFirstPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The case's tables of a new game, saved into slot 1 of a store in a
// folder of its own.
struct BenchCase {
  BenchCase() {
    char folder[] = "/tmp/zm-bench-XXXXXX";
    dir = mkdtemp(folder);
    rt::store::setDataDirectory(dir);
    rt::store::resetStores();
    SaveData::registerClassAlias();
    AssetManager::setAssetSource(files);
    GameData::areaList = std::make_shared<ZMAreas>();
    GameData::charList = std::make_shared<ZMChars>();
    GameData::clueList = std::make_shared<ZMClues>();
    GameData::mindList = std::make_shared<ZMMinds>();
    GameData::story = std::make_shared<ZMStory>();
    GameData::setSaveSlotID(1);
    GameData::saveToSlot();
  }
  ~BenchCase() {
    ZMGameAnd::clearGameData();
    SaveData::reset();
    AssetManager::setAssetSource(nullptr);
    rt::store::setDataDirectory({});
    rt::store::resetStores();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::shared_ptr<zmtest::MemoryAssetSource> files = std::make_shared<zmtest::MemoryAssetSource>();
};

void BM_AutosaveAfterAFact(benchmark::State& state) {
  BenchCase game;
  // Two markers of the same fact, taken in turn (the one handled last is
  // ignored); the fact is forgotten again between rounds.
  std::shared_ptr<rt::display::Shape> markers[2] = {rt::display::Shape::create(),
                                                    rt::display::Shape::create()};
  for (auto& m : markers) m->setName("clue9_2");
  auto clue = GameData::clueList->byID(9);
  if (!clue) {
    state.SkipWithError("the case has no clue 9");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clue->info.set(1, false);
    state.ResumeTiming();
    GameData::handleUpdate(markers[round++ % 2]);
  }
  if (!clue->info.get(1)) state.SkipWithError("the marker found nothing");
  state.counters["store bytes"] =
      static_cast<double>(std::filesystem::file_size(game.dir / "ZandermoorSave.zmstore"));
}
BENCHMARK(BM_AutosaveAfterAFact)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
