// The deduction screen's two sentence reels on a 1024 × 768 vector stage.
//
// BM_TwoReelsMovingFrame: the reels alone over a full-stage picture: one
// reel held and dragged by the pointer, the other scrolling as a snap moves
// it. Each frame masks both windows (the text was drawn when the reels were
// built), runs the frame phases, redraws the stage where it changed and
// composes it in the headless application (the changed part uploaded).
//
// BM_DeductionFrame: the same on the real deduction screen, shown by a
// screen manager from the test movies of tests/framework/screens/minds: the
// whole graphic with its eight items, the portrait and the hint, the
// manager's frame with the lip sync and the blinks, one reel held and
// dragged, the other turned a little each frame. The portrait's eyes are one
// keyed placement over their seven frames, so a blink moves an object and
// makes none.
//
// Target for both: median under 3 ms and within twice the floor for the
// pixels composed ("x_floor", bench/floor.h), no allocation in a steady
// frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/minds/sentence_selector.h"
#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/app/headless.h"
#include "runtime/core/clock.h"
#include "runtime/core/frame_loop.h"
#include "runtime/core/testing/alloc_counter.h"
#include "runtime/display/movie_file.h"
#include "runtime/display/stage.h"

namespace {

using namespace rt::display;

constexpr int W = 1024, H = 768;

// One frame with both reels moving: the held one swings by up to 18 pixels
// under the pointer (never half a phrase, so the turn effect stays silent),
// the other scrolls on through its phrases; then the frame phases run and
// the stage is redrawn where it changed.
bool moveReelsAndDraw(Stage& stage, rt::ManualClock& clock, const SentenceSelector* held,
                      SentenceSelector* turned, int& frames) {
  if (held) {
    const rt::Point at = held->reelClip()->localToGlobal({0, 0});
    stage.pointer({rt::PointerInput::Kind::Move, at.x, at.y + (frames % 7) * 3.0});
  }
  if (turned) turned->setOptionsY(turned->optionsY() - 7.3);
  ++frames;
  clock.advance(rt::FRAME_MS);
  rt::frameLoop().step();  // the application's render phase draws and composes the stage
  return !stage.lastRepaint().empty();
}

// The headless application the stage is composed by, as the game's is.
std::unique_ptr<rt::app::HeadlessDriver> composing(const std::shared_ptr<rt::ManualClock>& clock,
                                                   Stage& stage) {
  auto driver = std::make_unique<rt::app::HeadlessDriver>(
      rt::app::HeadlessOptions{static_cast<int>(stage.stageWidth()), static_cast<int>(stage.stageHeight())},
      clock);
  driver->app().addLayer(&stage);
  return driver;
}

// Warms the scene up, counts the allocations of `counted` frames, then times
// frames; also reports how often a frame drew and how much of the stage the
// last one repainted.
template <class SceneT>
void measureFrames(benchmark::State& state, SceneT& s, int warmUp, int counted) {
  for (int i = 0; i < warmUp; ++i) s.frame();
  rt::testing::AllocCounter allocs;
  for (int i = 0; i < counted; ++i) s.frame();
  state.counters["allocs/frame"] = static_cast<double>(allocs.count()) / counted;
  int drawn = 0;
  const int w = W * s.scale, h = H * s.scale;
  {
    zmbench::FloorReport report(state, w, h);
    for (auto _ : state) drawn += s.frame();
    report.setComposed(s.app->app().composedPixels());
  }
  state.counters["drawn"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
  double area = 0;
  for (const auto& r : s.stage->lastRepaint()) area += r.width * r.height;
  state.counters["repainted"] = area / (w * h);
}

struct Scene {
  int scale = 1;
  std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
  std::shared_ptr<Stage> stage;
  std::shared_ptr<MovieClip> graphic;
  std::unique_ptr<SentenceSelector> dragged, snapped;
  std::unique_ptr<rt::app::HeadlessDriver> app;
  int frames = 0;

  explicit Scene(int k) : scale(k) {
    rt::resetCoreServices();
    rt::setClock(clock);
    resetDisplayServices();
    Audio::reset();
    stage = Stage::create(W * k, H * k);
    app = composing(clock, *stage);
    stage->addChild(Bitmap::create(BitmapData::create(W * k, H * k, false, 0xff3a2e28)));
    const std::string dir = std::string(ZM_SOURCE_DIR) + "/tests/framework/screens/minds/data";
    std::ifstream in(dir + "/reels.json", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    MovieResult movie = parseMovie(bytes, "reels.json", folderReader(dir));
    if (!movie.library) throw std::runtime_error(movie.error);
    graphic = std::static_pointer_cast<MovieClip>(movie.library->main->instantiate());
    // Design units around the stage's centre, as the screens draw.
    graphic->setX(W * k / 2.0);
    graphic->setY(300 * k);
    graphic->setScaleX(0.9 * k);
    graphic->setScaleY(0.9 * k);
    stage->addChild(graphic);
    const std::vector<std::string> first = {"was seen at", "was seen on the old quay at dusk by a lad with",
                                            "Could not have reached the bridge before the bell rang at nine",
                                            "left before"};
    const std::vector<std::string> second = {"because", "so that nobody would know", "after the bell",
                                             "and then hid the key under the boathouse steps"};
    dragged = std::make_unique<SentenceSelector>(graphic->child<MovieClip>("joiner1"), first);
    snapped = std::make_unique<SentenceSelector>(graphic->child<MovieClip>("joiner2"), second);
    // Hold the first reel on its centre line.
    const rt::Point at = dragged->reelClip()->localToGlobal({0, 0});
    stage->pointer({rt::PointerInput::Kind::Down, at.x, at.y});
    frame();
  }
  ~Scene() {
    app->app().removeLayer(stage.get());
    app.reset();
    dragged.reset();
    snapped.reset();
    stage.reset();
    resetDisplayServices();
    rt::resetCoreServices();
    rt::setClock(nullptr);
  }

  bool frame() { return moveReelsAndDraw(*stage, *clock, dragged.get(), snapped.get(), frames); }
};

// `scale` 2: the same on a stage of twice the size (a full screen on a large
// display), every length twice as long.
void BM_TwoReelsMovingFrame(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  measureFrames(state, s, 60, 100);
}
BENCHMARK(BM_TwoReelsMovingFrame)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One scroll step alone: clear the window, copy the strip's rows through the
// mask.
void BM_ScrollStep(benchmark::State& state) {
  Scene s(1);
  double y = 0;
  for (auto _ : state) {
    y -= 3.1;
    s.snapped->setOptionsY(y);
  }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

// The deduction screen pushed over nothing, its movies read from the test
// data folder.
struct DeductionScene {
  int scale = 1;
  std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
  std::shared_ptr<Stage> stage;
  std::unique_ptr<ScreenManager> manager;
  std::shared_ptr<MindsScreen> screen = std::make_shared<MindsScreen>();
  std::unique_ptr<rt::app::HeadlessDriver> app;
  int frames = 0;

  explicit DeductionScene(int k) : scale(k) {
    rt::resetCoreServices();
    rt::setClock(clock);
    resetDisplayServices();
    Audio::reset();
    auto files = std::make_shared<FileAssetSource>(
        std::string(ZM_SOURCE_DIR) + "/tests/framework/screens/minds/data/", false);
    AssetManager::setAssetSource(files);
    stage = Stage::create(W * k, H * k);
    app = composing(clock, *stage);
    manager = std::make_unique<ScreenManager>([](const AbstractScreen::AssetList& list, auto done) {
      AssetManager::loadImageList(list, std::move(done));
    });
    const auto& layers = manager->display().vectorContainer;
    layers->setX(W * k / 2.0);
    layers->setY(H * k / 2.0);
    layers->setScaleX(k);
    layers->setScaleY(k);
    stage->addChild(layers);

    auto mind = std::make_shared<Mind>();
    mind->winningSentence = "5010";
    mind->mindScreenFrame = 1;
    mind->joiner1Text = {"was seen at", "was seen on the old quay at dusk by a lad with",
                         "Could not have reached the bridge before the bell rang at nine", "left before"};
    mind->joiner2Text = {"because", "so that nobody would know", "after the bell",
                         "and then hid the key under the boathouse steps"};
    screen->mind = mind;
    manager->pushScreen(screen);
    for (int i = 0; i < 10 && !screen->isRunning; ++i) frame();
    if (!screen->isRunning || !screen->reel1())
      throw std::runtime_error("the deduction screen did not arrive");
    // Hold the first reel on its centre line.
    const rt::Point at = screen->reel1()->reelClip()->localToGlobal({0, 0});
    stage->pointer({rt::PointerInput::Kind::Down, at.x, at.y});
  }
  ~DeductionScene() {
    app->app().removeLayer(stage.get());
    app.reset();
    manager.reset();
    screen.reset();
    stage.reset();
    AssetManager::setAssetSource(nullptr);
    Audio::reset();
    resetDisplayServices();
    rt::resetCoreServices();
    rt::setClock(nullptr);
  }

  bool frame() { return moveReelsAndDraw(*stage, *clock, screen->reel1(), screen->reel2(), frames); }
};

void BM_DeductionFrame(benchmark::State& state) {
  DeductionScene s(static_cast<int>(state.range(0)));
  // Warmed up over a few blinks: the stage's lists of changed areas grow to
  // their size once.
  measureFrames(state, s, 300, 300);
}
BENCHMARK(BM_DeductionFrame)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
