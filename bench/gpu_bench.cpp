// The GPU display list drawn in software, by SDL's renderer or painted: an
// area-like scene of seven layers and 300 images of mixed sizes on a
// 1024 x 683 stage, and on one twice that size; pictures drawn straight,
// at fractional places, see-through, turned and scaled; a vector layer
// that changes a band of the stage each frame. Every frame benchmark
// reports its multiple of the floor (bench/floor.h) as "x_floor".
// Targets: the scene 10 ms a frame or less (median), nothing allocated in
// a steady frame; a turned picture within twice a straight one; a changed
// layer's upload in proportion to the band. And reading a very large atlas
// description.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "runtime/app/headless.h"
#include "runtime/core/random.h"
#include "runtime/core/testing/alloc_counter.h"
#include "runtime/gpu/atlas.h"
#include "runtime/gpu/renderer.h"

namespace {

using rt::gpu::Bitmap;
using rt::gpu::Container;
using rt::gpu::Image;
using rt::gpu::Texture;

// A picture with an opaque or a soft-edged content, as area art has.
std::shared_ptr<Texture> picture(int w, int h, bool opaque) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t rgb = (static_cast<std::uint32_t>(x * 7) & 0xFF) << 16 |
                                (static_cast<std::uint32_t>(y * 3) & 0xFF) << 8 | 0x40;
      const bool edge = (x % 128) < 8 || (y % 128) < 8;
      b.at(x, y) = (opaque || !edge ? 0xFF000000u : 0x60000000u) | rgb;
    }
  return Texture::fromBitmap(std::move(b));
}

struct Layer {
  const char* name;
  int count, minSide, maxSide;
};

// back, anim, char, game, hint, move, menu: 300 images in all.
constexpr Layer kLayers[] = {{"back", 31, 64, 200}, {"anim", 60, 32, 96}, {"char", 20, 100, 250},
                             {"game", 60, 24, 64},  {"hint", 6, 40, 40},  {"move", 10, 64, 64},
                             {"menu", 113, 24, 80}};

void buildScene(rt::gpu::Stage& stage) {
  rt::random().seed(7);
  auto back = picture(1024, 683, true);
  auto art = picture(1024, 1024, false);
  auto stageRoot = std::make_shared<Container>("gpuContainer");
  stage.root()->addChild(stageRoot);
  int made = 0;
  for (const Layer& l : kLayers) {
    auto layer = std::make_shared<Container>(l.name);
    stageRoot->addChild(layer);
    for (int i = 0; i < l.count; ++i, ++made) {
      std::shared_ptr<Texture> t;
      if (made == 0) {
        t = back;  // the background fills the stage
      } else {
        const int w = l.minSide + rt::random().nextInt(l.maxSide - l.minSide + 1);
        const int h = l.minSide + rt::random().nextInt(l.maxSide - l.minSide + 1);
        t = std::make_shared<Texture>(
            art->data(),
            rt::Rectangle{double(rt::random().nextInt(1024 - w)), double(rt::random().nextInt(1024 - h)),
                          double(w), double(h)},
            rt::Rectangle{0, 0, double(w), double(h)}, w, h, "");
      }
      auto img = std::make_shared<Image>(t);
      if (made > 0) {
        img->setX(rt::random().nextInt(1024 - 64));
        img->setY(rt::random().nextInt(683 - 64));
        if (made % 30 == 0) img->setRotation(0.2);  // a few turned images
      }
      layer->addChild(img);
    }
  }
}

// The floor itself (bench/floor.h), at 1024 x 683 and twice that.
void BM_Floor(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  for (auto _ : state) state.SetIterationTime(zmbench::floorMs(1024 * scale, 683 * scale) / 1000);
}
BENCHMARK(BM_Floor)->ArgName("scale")->Arg(1)->Arg(2)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

// One frame of the scene on a stage of 1024 x 683 pixels times `scale`
// (the scene keeps its 1024 x 683 logical size), drawn by SDL (arg 0) or
// painted into the surface (arg 1).
void BM_DrawAreaScene(benchmark::State& state) {
  const bool painted = state.range(0) != 0;
  const int scale = static_cast<int>(state.range(1));
  const int w = 1024 * scale, h = 683 * scale;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    rt::gpu::Renderer renderer(sdl, painted ? surface : nullptr);
    rt::gpu::Stage stage;
    stage.windowResized(w, h);
    stage.setStageSize(1024, 683);
    buildScene(stage);
    renderer.draw(stage);
    std::size_t allocations = 0, frames = 0;
    zmbench::FloorReport report(state, w, h);
    for (auto _ : state) {
      rt::testing::AllocCounter counter;
      const bool clear = !renderer.coversOpaquely(stage, w, h);
      if (clear) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
      }
      renderer.draw(stage);
      SDL_RenderPresent(sdl);
      allocations += counter.count();
      ++frames;
      report.setComposed(renderer.composedPixels() + (clear ? double(w) * h : 0));
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawAreaScene)
    ->ArgNames({"painted", "scale"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 25 soft-edged pictures of 128 x 128 over an opaque stage, drawn one way:
// 0 straight on whole pixels, 1 at fractional places, 2 at alpha 0.5, 3
// turned, 4 scaled by 4/3 (96 x 96 pictures drawn 128 x 128), 5 turned at
// alpha 0.5 and tinted. Drawn by SDL (painted 0) or painted (1). The ways
// compare by their time: each draws the same opaque stage and 25 pictures
// of the same area.
void BM_Pictures(benchmark::State& state) {
  const bool painted = state.range(0) != 0;
  const int way = static_cast<int>(state.range(1));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 683, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    rt::gpu::Renderer renderer(sdl, painted ? surface : nullptr);
    rt::gpu::Stage stage;
    stage.windowResized(1024, 683);
    stage.root()->addChild(std::make_shared<Image>(picture(1024, 683, true)));
    const int side = way == 4 ? 96 : 128;
    auto art = picture(side, side, false);
    for (int i = 0; i < 25; ++i) {
      auto img = std::make_shared<Image>(art);
      img->setX(40 + (i % 5) * 190 + (way == 1 ? 0.37 : 0));
      img->setY(20 + (i / 5) * 130 + (way == 1 ? 0.61 : 0));
      if (way == 2 || way == 5) img->setAlpha(0.5);
      if (way == 3 || way == 5) img->setRotation(0.3 + i * 0.01);
      if (way == 5) img->setColor(0xFFC080);
      if (way == 4) {
        img->setScaleX(128.0 / 96);
        img->setScaleY(128.0 / 96);
      }
      stage.root()->addChild(img);
    }
    renderer.draw(stage);
    zmbench::FloorReport report(state, 1024, 683);
    for (auto _ : state) renderer.draw(stage);
    report.setComposed(renderer.composedPixels());
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_Pictures)
    ->ArgNames({"painted", "way"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same scene through the headless application: a whole frame of the
// frame loop, composing the GPU list into the stage.
void BM_HeadlessFrame(benchmark::State& state) {
  rt::app::HeadlessDriver driver;
  buildScene(driver.gpu());
  driver.step(2);
  zmbench::FloorReport report(state, 1024, 683);
  for (auto _ : state) driver.step();
  report.setComposed(driver.app().composedPixels());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A vector layer over an opaque scene (the map, a reel dragged): each frame
// it repaints a band of `percent` of the stage and tells it; the
// application uploads what changed and composes the frame.
class BandLayer : public rt::StageLayer {
 public:
  explicit BandLayer(int percent) : percent_(percent) {}
  bool pointer(const rt::PointerInput&) override { return false; }
  void resize(int, int) override {}
  bool draw(std::uint32_t* pixels, int w, int h, int stride) override {
    if (first_) {
      // Soft-edged art over the whole stage, drawn once.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          pixels[static_cast<std::size_t>(y) * (stride / 4) + x] = (x / 16 + y / 16) % 3 ? 0u : 0x80402010u;
      first_ = false;
      told_.clear();  // the whole stage
      return true;
    }
    if (percent_ == 0) return false;
    const int band = h * percent_ / 100;
    const int top = (h - band) / 2;
    ++shade_;
    for (int y = top; y < top + band; ++y)
      for (int x = 0; x < w; ++x)
        pixels[static_cast<std::size_t>(y) * (stride / 4) + x] = (x + shade_) % 7 ? 0xFF204060u : 0x40101010u;
    told_.assign(1, rt::Rectangle{0, double(top), double(w), double(band)});
    return true;
  }
  std::span<const rt::Rectangle> repainted() const override { return told_; }

 private:
  int percent_;
  bool first_ = true;
  std::uint32_t shade_ = 0;
  std::vector<rt::Rectangle> told_;
};

void BM_ChangedLayerFrame(benchmark::State& state) {
  rt::app::HeadlessDriver driver;
  BandLayer layer(static_cast<int>(state.range(0)));
  driver.app().addLayer(&layer);
  driver.gpu().root()->addChild(std::make_shared<Image>(picture(1024, 683, true)));
  driver.step(2);
  {
    zmbench::FloorReport report(state, 1024, 683);
    for (auto _ : state) driver.step();
    report.setComposed(driver.app().composedPixels());
  }
  driver.app().removeLayer(&layer);
}
BENCHMARK(BM_ChangedLayerFrame)
    ->ArgName("percent")
    ->Arg(0)
    ->Arg(13)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// An atlas description of 200 000 one-pixel textures: reading it takes time
// in proportion to its length (each name is checked against the others by a
// hashed set).
void BM_ReadLargeAtlas(benchmark::State& state) {
  constexpr int kTextures = 200000, kSide = 512;
  std::string xml = "<atlas>";
  for (int i = 0; i < kTextures; ++i)
    xml += "<texture name=\"t" + std::to_string(i) + "\" x=\"" + std::to_string(i % kSide) + "\" y=\"" +
           std::to_string(i / kSide) + "\" width=\"1\" height=\"1\"/>";
  xml += "</atlas>";
  auto picture = Texture::fromBitmap(Bitmap(kSide, kSide, 0xFF000000u), "large.png");
  for (auto _ : state) {
    auto atlas = rt::gpu::TextureAtlas::fromTexture(picture, xml, "large.xml");
    if (!atlas || atlas->names().size() != kTextures) state.SkipWithError("the atlas did not read");
    benchmark::DoNotOptimize(atlas);
  }
}
BENCHMARK(BM_ReadLargeAtlas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
