// A frame of a conversation: the conversation screen shows a 400-frame clip
// with a speech bubble (text and play control), a portrait and a fact
// marker, its spoken line streams from the timeline through the mixer, and
// the label interpreter reads the labels ahead (a line every 40 frames).
// One frame: the mixer's update and 1/30 s of audio, the frame loop (the
// interpreter, the playhead, the marker handler), the audio fades, the
// stage's redraw and the headless application's compose (the changed part
// uploaded). Targets: median under 1 ms and within twice the floor for the
// pixels composed ("x_floor", bench/floor.h); no allocation in a steady
// frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "framework/data/chars/char_list.h"
#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/talking/talking_screen.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/app/headless.h"
#include "runtime/core/clock.h"
#include "runtime/core/frame_loop.h"
#include "runtime/core/testing/alloc_counter.h"
#include "runtime/display/stage.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/source.h"
#include "tests/support/memory_asset_source.h"

namespace {

constexpr int W = 1024, H = 768;
// The clip's length and the line's length both come from this number, so sound and timeline end
// together: 400 frames at 30 a second are about 13.3 s.
constexpr int kFrames = 400;

// The using declaration makes addChar public, so Conversation can fill the list with a single
// character by hand.
class BenchChars : public CharList {
 public:
  using CharList::addChar;
};

// The line: 400 frames of a quiet tone, float32 stereo.
std::string linePcm() {
  // At 44100 Hz this comes to about 588,000 sample frames of 8 bytes each, some 4.7 MB.
  const int samples = static_cast<int>(kFrames / 30.0 * rt::sound::SAMPLE_RATE);
  std::string bytes(static_cast<std::size_t>(samples) * 8, '\0');
  for (int i = 0; i < samples; ++i) {
    const float v = 0.2f * static_cast<float>(std::sin(i * 0.05));
    // Sample frame i starts at byte 8 * i, with its second channel 4 bytes further on. Both get
    // the same value, and memcpy avoids writing floats through a char pointer.
    std::memcpy(&bytes[static_cast<std::size_t>(i) * 8], &v, 4);
    std::memcpy(&bytes[static_cast<std::size_t>(i) * 8 + 4], &v, 4);
  }
  return bytes;
}

std::string talkMovie() {
  std::string labels;
  // The starts run 1, 41, ... 321, which makes nine labels. Integer division numbers them: 1 / 40
  // + 1 gives speech1 and 321 / 40 + 1 gives speech9.
  for (int f = 1; f <= kFrames - 40; f += 40)
    labels += std::string(labels.empty() ? "" : ", ") + R"({"name": "speech)" + std::to_string(f / 40 + 1) +
              R"(", "frame": )" + std::to_string(f) + "}";
  // Talk stops on its single frame and holds the 400-frame Convo, so only the nested clip's
  // playhead moves. Convo takes its length and labels from the values spliced in here, and starts
  // the sound on frame 1.
  return R"({"format": "zm-movie", "version": 1, "main": "Talk", "symbols": {
    "Line": {"type": "sound", "file": "line.pcm", "encoding": "pcm"},
    "Marker": {"type": "shape", "shapes": [{"kind": "rect", "width": 1, "height": 1, "fill": "#000000", "fillAlpha": 0}]},
    "Portrait": {"type": "shape", "shapes": [{"kind": "ellipse", "x": -120, "y": -300, "width": 240, "height": 300, "fill": "#806050"}]},
    "BubbleShape": {"type": "shape", "shapes": [{"kind": "rect", "width": 600, "height": 160, "corner": 20, "fill": "#fffaf0", "line": 3, "lineColor": "#3a2e28"}]},
    "BubbleText": {"type": "text", "width": 560, "height": 120, "wordWrap": true, "size": 24, "color": "#222222",
      "html": "Mind the <font color='#aa3311'>lantern</font>, detective.<br/>It was lit at nine."},
    "PlayShape": {"type": "shape", "shapes": [{"kind": "circle", "x": 0, "y": 0, "radius": 12, "fill": "#3a2e28"}]},
    "PlayControl": {"type": "clip", "frames": 4, "stops": [1, 2, 3, 4], "placements": [{"symbol": "PlayShape"}]},
    "Bubble": {"type": "clip", "placements": [{"symbol": "BubbleShape"},
      {"symbol": "BubbleText", "name": "text", "depth": 1, "x": 20, "y": 20},
      {"symbol": "PlayControl", "name": "playControl", "depth": 2, "x": 570, "y": 135}]},
    "Convo": {"type": "clip", "frames": )" +
         std::to_string(kFrames) + R"(, "labels": [)" + labels + R"(],
      "placements": [{"symbol": "Marker", "name": "char5_1"},
        {"symbol": "Portrait", "name": "portrait", "depth": 1},
        {"symbol": "Bubble", "name": "bubble", "depth": 2, "x": -300, "y": -360}],
      "sounds": [{"sound": "Line", "frame": 1}]},
    "Talk": {"type": "clip", "frames": 1, "stops": [1], "placements": [{"symbol": "Convo", "name": "convo"}]}}})";
}

struct Conversation {
  int scale = 1;
  std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>(1000);
  std::shared_ptr<rt::sound::SoftMixer> mixer = std::make_shared<rt::sound::SoftMixer>();
  std::shared_ptr<zmtest::MemoryAssetSource> assets = std::make_shared<zmtest::MemoryAssetSource>();
  std::shared_ptr<rt::display::Stage> stage;
  std::unique_ptr<ScreenManager> manager;
  std::shared_ptr<TalkingScreen> talk;
  std::unique_ptr<rt::app::HeadlessDriver> app;  // composes the stage, as the game's does

  explicit Conversation(int k) : scale(k) {
    rt::resetCoreServices();
    rt::setClock(clock);
    rt::display::resetDisplayServices();
    rt::sound::setMixer(mixer);
    rt::sound::setSoundFactory(rt::sound::decodeSound);
    Audio::reset();
    assets->files["movies/talk/harper.json"] = talkMovie();
    assets->files["movies/talk/line.pcm"] = linePcm();
    AssetManager::setAssetSource(assets);
    auto chars = std::make_shared<BenchChars>();
    auto harper = chars->addChar(5, "harper", 3);
    harper->hasFound = true;
    harper->conversations[11] = 1u;
    GameData::charList = chars;
    stage = rt::display::Stage::create(W * scale, H * scale);
    app = std::make_unique<rt::app::HeadlessDriver>(rt::app::HeadlessOptions{W * scale, H * scale}, clock);
    app->app().addLayer(stage.get());
    manager = std::make_unique<ScreenManager>([](const AbstractScreen::AssetList& list, auto done) {
      AssetManager::loadImageList(list, std::move(done));
    });
    const auto& container = manager->display().vectorContainer;
    container->setX(W * scale / 2.0);
    container->setY(H * scale / 2.0);
    container->setScaleX(scale);
    container->setScaleY(scale);
    stage->addChild(container);
    talk = GameScreens::TALKING();
    talk->setChar(harper);
    talk->conversation = 11;
    manager->pushScreen(talk);
    for (int i = 0; i < 5 && !talk->isRunning; ++i) frame();
    if (!talk->convo()) throw std::runtime_error("the conversation did not start");
  }
  ~Conversation() {
    app->app().removeLayer(stage.get());
    app.reset();
    manager->clear();
    manager.reset();
    talk.reset();
    GameScreens::reset();
    GameData::reset();
    AssetManager::setAssetSource(nullptr);
    Audio::reset();
    stage.reset();
    rt::sound::setMixer(nullptr);
    rt::sound::setSoundFactory(nullptr);
    rt::display::resetDisplayServices();
    rt::resetCoreServices();
    rt::setClock(nullptr);
  }
  void frame() {
    clock->advance(rt::FRAME_MS);
    mixer->pump(rt::FRAME_MS);
    mixer->update();
    rt::frameLoop().step();  // the application's render phase draws and composes the stage
    Audio::update();
  }
  // Back to the start of the line before the clip ends (the end would close
  // the conversation).
  bool nearTheEnd() const { return talk->convo()->currentFrame() > kFrames - 10; }
  void rewind() { talk->convo()->gotoAndPlay(2); }
};

// `scale` 2: on a stage of twice the size, every length twice as long.
void BM_ConversationFrame(benchmark::State& state) {
  Conversation c(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) c.frame();
  {
    rt::testing::AllocCounter allocs;
    for (int i = 0; i < 300; ++i) c.frame();
    state.counters["allocs/frame"] = static_cast<double>(allocs.count()) / 300;
  }
  // What a frame has to do: the line streams and the clip moves.
  const int before = c.talk->convo()->currentFrame();
  c.frame();
  if (c.mixer->playingCount() != 1 || c.talk->convo()->currentFrame() != before + 1)
    state.SkipWithError("the line does not play or the clip does not move");
  c.rewind();
  zmbench::FloorReport report(state, W * c.scale, H * c.scale);
  for (auto _ : state) {
    c.frame();
    if (c.nearTheEnd()) {
      state.PauseTiming();
      report.pause();
      c.rewind();
      c.frame();
      report.resume();
      state.ResumeTiming();
    }
  }
  report.setComposed(c.app->app().composedPixels());
}
BENCHMARK(BM_ConversationFrame)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
