// The deduction screen's two sentence reels on a 1024 × 768 vector stage
// over a full-stage picture: one reel held and dragged by the pointer, the
// other scrolling as a snap moves it. Each frame masks both windows (the
// text was drawn when the reels were built), runs the frame phases and
// redraws the stage where it changed. Target: median under 3 ms, no
// allocation in a steady frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/screens/minds/sentence_selector.h"
#include "library/audio/audio.h"
#include "runtime/core/clock.h"
#include "runtime/core/frame_loop.h"
#include "runtime/core/testing/alloc_counter.h"
#include "runtime/display/movie_file.h"
#include "runtime/display/stage.h"

namespace {

using namespace rt::display;

constexpr int W = 1024, H = 768;

struct Scene {
  std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
  std::shared_ptr<Stage> stage;
  std::shared_ptr<MovieClip> graphic;
  std::unique_ptr<SentenceSelector> dragged, snapped;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(W * H);
  int frames = 0;

  Scene() {
    rt::resetCoreServices();
    rt::setClock(clock);
    resetDisplayServices();
    Audio::reset();
    stage = Stage::create(W, H);
    stage->addChild(Bitmap::create(BitmapData::create(W, H, false, 0xff3a2e28)));
    const std::string dir = std::string(ZM_SOURCE_DIR) + "/tests/framework/screens/minds/data";
    std::ifstream in(dir + "/reels.json", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    MovieResult movie = parseMovie(bytes, "reels.json", folderReader(dir));
    if (!movie.library) throw std::runtime_error(movie.error);
    graphic = std::static_pointer_cast<MovieClip>(movie.library->main->instantiate());
    // Design units around the stage's centre, as the screens draw.
    graphic->setX(W / 2.0);
    graphic->setY(300);
    graphic->setScaleX(0.9);
    graphic->setScaleY(0.9);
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
    dragged.reset();
    snapped.reset();
    stage.reset();
    resetDisplayServices();
    rt::resetCoreServices();
    rt::setClock(nullptr);
  }

  // The held reel swings by up to 18 pixels (never half a phrase, so the
  // turn effect stays silent); the other one scrolls on through its phrases.
  bool frame() {
    const rt::Point at = dragged->reelClip()->localToGlobal({0, 0});
    stage->pointer({rt::PointerInput::Kind::Move, at.x, at.y + (frames % 7) * 3.0});
    snapped->setOptionsY(snapped->optionsY() - 7.3);
    ++frames;
    clock->advance(rt::FRAME_MS);
    rt::frameLoop().step();
    return stage->draw(pixels.data(), W, H, W * 4);
  }
};

void BM_TwoReelsMovingFrame(benchmark::State& state) {
  Scene s;
  for (int i = 0; i < 60; ++i) s.frame();
  rt::testing::AllocCounter allocs;
  for (int i = 0; i < 100; ++i) s.frame();
  state.counters["allocs/frame"] = static_cast<double>(allocs.count()) / 100;
  int drawn = 0;
  for (auto _ : state) drawn += s.frame();
  state.counters["drawn"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
  double area = 0;
  for (const auto& r : s.stage->lastRepaint()) area += r.width * r.height;
  state.counters["repainted"] = area / (W * H);
}
BENCHMARK(BM_TwoReelsMovingFrame)->Unit(benchmark::kMillisecond);

// One scroll step alone: clear the window, copy the strip's rows through the
// mask.
void BM_ScrollStep(benchmark::State& state) {
  Scene s;
  double y = 0;
  for (auto _ : state) {
    y -= 3.1;
    s.snapped->setOptionsY(y);
  }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
