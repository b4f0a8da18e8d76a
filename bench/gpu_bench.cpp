// The GPU display list drawn by SDL's software renderer: an area-like scene of
// seven layers and 300 images of mixed sizes on a 1024 x 683 stage.
// Target: 10 ms a frame or less (median); a steady frame allocates nothing.
// And reading a very large atlas description.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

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
constexpr Layer kLayers[] = {{"back", 31, 64, 200},  {"anim", 60, 32, 96},  {"char", 20, 100, 250},
                             {"game", 60, 24, 64},   {"hint", 6, 40, 40},   {"move", 10, 64, 64},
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
        t = std::make_shared<Texture>(art->data(),
                                      rt::Rectangle{double(rt::random().nextInt(1024 - w)),
                                                    double(rt::random().nextInt(1024 - h)),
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

void BM_DrawAreaScene(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 683, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    rt::gpu::Renderer renderer(sdl);
    rt::gpu::Stage stage;
    stage.windowResized(1024, 683);
    buildScene(stage);
    renderer.draw(stage);
    std::size_t allocations = 0, frames = 0;
    for (auto _ : state) {
      rt::testing::AllocCounter counter;
      SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
      SDL_RenderClear(sdl);
      renderer.draw(stage);
      SDL_RenderPresent(sdl);
      allocations += counter.count();
      ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawAreaScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same scene through the headless application: a whole frame of the
// frame loop, composing the GPU list into the stage.
void BM_HeadlessFrame(benchmark::State& state) {
  rt::app::HeadlessDriver driver;
  buildScene(driver.gpu());
  driver.step(2);
  for (auto _ : state) driver.step();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
