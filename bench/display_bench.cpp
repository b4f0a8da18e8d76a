// The vector display list at 1024 × 768 with a conversation-like scene: a
// speech bubble with text, three option buttons and a portrait, loaded from
// the test movie. Targets on the development machine: 5 ms for a frame in
// which something changed, 0.3 ms for a frame in which nothing did.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/core/frame_loop.h"
#include "runtime/display/movie_file.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"

namespace {

using namespace rt::display;

constexpr int W = 1024, H = 768;

struct Scene {
  std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
  std::shared_ptr<Stage> stage;
  std::shared_ptr<MovieClip> convo;
  std::shared_ptr<TextField> text;
  std::vector<std::shared_ptr<SimpleButton>> options;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(W * H);

  Scene() {
    rt::resetCoreServices();
    rt::setClock(clock);
    resetDisplayServices();
    stage = Stage::create(W, H);
    const std::string dir = std::string(ZM_SOURCE_DIR) + "/tests/runtime/display/data";
    std::ifstream in(dir + "/conversation.json", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    MovieResult movie = parseMovie(bytes, "conversation.json", folderReader(dir));
    if (!movie.library) throw std::runtime_error(movie.error);
    auto main = std::static_pointer_cast<MovieClip>(movie.library->main->instantiate());
    convo = main->child<MovieClip>("convo");
    convo->setY(40);
    convo->setScaleX(1.07);
    convo->setScaleY(1.07);
    convo->stop();
    stage->addChild(convo);
    text = convo->child<MovieClip>("bubble")->child<TextField>("text");
    for (int i = 0; i < 3; ++i) {
      auto b = std::static_pointer_cast<SimpleButton>(movie.library->instantiate("OptionButton"));
      b->setX(260);
      b->setY(420 + 70 * i);
      stage->addChild(b);
      options.push_back(b);
    }
    frame();
  }
  ~Scene() {
    stage.reset();
    resetDisplayServices();
    rt::resetCoreServices();
    rt::setClock(nullptr);
  }
  bool frame() {
    clock->advance(rt::FRAME_MS);
    rt::frameLoop().step();
    return stage->draw(pixels.data(), W, H, W * 4);
  }
};

// A frame in which the line of text changes and the pointer moves onto or
// off an option (its look changes).
void BM_ChangedFrame(benchmark::State& state) {
  Scene s;
  const std::string lines[2] = {
      "Mind the <font color='#aa3311'>lantern</font>, detective.<br/>It was lit at nine.",
      "Nobody came up the stairs after the bell.<br/>Nobody I <font size='28'>saw</font>, anyway."};
  int i = 0, drawn = 0;
  for (auto _ : state) {
    s.text->setHtmlText(lines[i & 1]);
    const double y = (i & 1) ? 440 : 700;
    s.stage->pointer({rt::PointerInput::Kind::Move, 300, y});
    ++i;
    drawn += s.frame();
  }
  // 1: every frame drew; the repainted share of the stage.
  state.counters["drawn"] = double(drawn) / std::max(i, 1);
  double area = 0;
  for (const auto& r : s.stage->lastRepaint()) area += r.width * r.height;
  state.counters["repainted"] = area / (W * H);
}
BENCHMARK(BM_ChangedFrame)->Unit(benchmark::kMillisecond);

// A frame in which nothing changed: the frame phases run, nothing is drawn.
void BM_UnchangedFrame(benchmark::State& state) {
  Scene s;
  s.frame();
  int drawn = 0;
  for (auto _ : state) drawn += s.frame();
  state.counters["drawn"] = drawn;
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// The worst case for reference: the whole stage drawn again.
void BM_FullRepaint(benchmark::State& state) {
  Scene s;
  for (auto _ : state) benchmark::DoNotOptimize(s.stage->snapshot());
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// A movie's text of 1 MiB (the most a movie may hold) of '<' and '&' that
// close nothing: each is looked at once, not searched past to the end.
void BM_HtmlThatClosesNothing(benchmark::State& state) {
  std::string html;
  while (html.size() < (1u << 20)) html += "<&";
  for (auto _ : state) benchmark::DoNotOptimize(parseHtml(html, {}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HtmlThatClosesNothing)->Unit(benchmark::kMillisecond);

}  // namespace
