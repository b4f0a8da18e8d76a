/*
 * Draws small scenes through rt::gpu::Renderer into a 40 x 30 surface in memory and compares the
 * pixels with known values or with a reference picture. RenderFixture owns the surface, the SDL
 * renderer, the renderer under test and the stage; a test fills the stage with add() and gets the
 * result from frame(). Suites on Render run once drawing with SDL and once painting, while Painted
 * covers painting alone. Other tests look at what a frame costs or leaves behind: allocations,
 * uploads, and whether the target needs clearing first.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

#include "runtime/core/testing/alloc_counter.h"
#include "runtime/gpu/atlas.h"
#include "runtime/gpu/renderer.h"

namespace {

using rt::gpu::Bitmap;
using rt::gpu::Container;
using rt::gpu::Image;
using rt::gpu::Texture;

// Written as ARGB, the format of the surface, with full alpha.
constexpr std::uint32_t BLACK = 0xFF000000, RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF,
                        YELLOW = 0xFFFFFF00, WHITE = 0xFFFFFFFF;

// SDL's software renderer over a 40 x 30 surface, as headless runs draw:
// drawing with SDL or painting into the surface.
class RenderFixture : public ::testing::Test {
 public:
  // Each step needs the one before: the SDL renderer draws into the surface, and the renderer is
  // built on both.
  explicit RenderFixture(bool painted) : painted_(painted) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = makeRenderer();
    stage.windowResized(40, 30);
  }
  std::unique_ptr<rt::gpu::Renderer> makeRenderer() {
    // Passing the surface selects painting; a null one selects drawing with SDL.
    return std::make_unique<rt::gpu::Renderer>(sdl, painted_ ? surface : nullptr);
  }
  // Taken down in reverse order of use. The stage is a member and goes after this body, so its
  // textures outlive the renderer.
  ~RenderFixture() override {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  // Clears to opaque black first, so a result does not depend on the frame before and undrawn
  // pixels read as BLACK.
  Bitmap frame() {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    renderer->draw(stage);
    Bitmap b(40, 30);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, b.pixels.data(), 40 * 4);
    return b;
  }
  // Without a parent the image goes to the stage's root. Later images are drawn over earlier ones,
  // and the returned image lets a test change it after it has been added.
  std::shared_ptr<Image> add(std::shared_ptr<Texture> t, double x, double y,
                             std::shared_ptr<Container> parent = nullptr) {
    auto i = std::make_shared<Image>(std::move(t));
    i->setX(x);
    i->setY(y);
    (parent ? parent : stage.root())->addChild(i);
    return i;
  }

  bool painted_;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<rt::gpu::Renderer> renderer;
  rt::gpu::Stage stage;
};

// Every case on both ways of drawing: false draws with SDL.
class Render : public RenderFixture, public ::testing::WithParamInterface<bool> {
 protected:
  Render() : RenderFixture(GetParam()) {}
};

// Painting only.
class Painted : public RenderFixture {
 protected:
  Painted() : RenderFixture(true) {}
};

// Compares channel by channel, since a difference of one in a high channel would be huge between
// whole words.
bool near(std::uint32_t got, std::uint32_t want, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(g - w) > tolerance) return false;
  }
  return true;
}

TEST_P(Render, AKnownSceneGivesKnownPixels) {
  // A 2 x 2 picture with four colours, drawn 1:1.
  Bitmap four(2, 2);
  // Row by row: red and green on top, blue and white below.
  four.pixels = {RED, GREEN, BLUE, WHITE};
  add(Texture::fromBitmap(four), 20, 0);
  add(Texture::solid(10, 10, RED), 0, 0);
  auto tinted = add(Texture::solid(10, 10, WHITE), 10, 0);
  tinted->setColor(0x00FF00);
  auto glass = add(Texture::solid(5, 5, BLUE), 0, 0);  // half see-through, over the red
  glass->setAlpha(0.5);
  // 10 x 4, turned a quarter about its pivot (its top-left corner).
  auto turned = add(Texture::solid(10, 4, YELLOW), 35, 10);
  // With y pointing down, a quarter turn takes (x, y) to (-y, x). The 10 x 4 picture at (35, 10)
  // then covers x from 31 to 34 and y from 10 to 19, so (33, 15) is inside and (39, 11) no longer
  // is.
  turned->setRotation(std::numbers::pi / 2);
  auto hidden = std::make_shared<Container>();
  stage.root()->addChild(hidden);
  // Large enough to cover the surface: if the hidden container were drawn, the probes that expect
  // black would turn white.
  add(Texture::solid(40, 30, WHITE), 0, 0, hidden)->setAlpha(1);
  hidden->setVisible(false);
  auto gone = Texture::solid(5, 5, WHITE);
  add(gone, 30, 25);
  // Disposed while its image is still on the stage; the image must draw nothing instead of using
  // the released picture. The next line does the same with no texture at all.
  gone->dispose();
  add(nullptr, 0, 0);
  // A trimmed texture: 8 x 8 in full, its 4 x 4 pixels at (2, 2).
  auto picture = Texture::fromBitmap(Bitmap(4, 4, GREEN));
  // The offsets shift the pixels inside the full 8 x 8 frame. Placed at (0, 20), the green covers
  // x from 2 to 5 and y from 22 to 25, so the probe at (6, 26) is just past its corner.
  auto atlas = rt::gpu::TextureAtlas::fromTexture(
      picture,
      "<atlas><texture name='t' x='0' y='0' width='4' height='4' offsetX='2' offsetY='2' "
      "fullWidth='8' fullHeight='8'/></atlas>",
      "t.xml");
  ASSERT_TRUE(atlas);
  add(atlas->texture("t"), 0, 20);

  const Bitmap b = frame();
  struct Probe {
    const char* what;
    int x, y;
    std::uint32_t expected;
    int tolerance;
  };
  const Probe probes[] = {
      {"opaque solid", 7, 7, RED, 0},
      {"tint", 15, 5, GREEN, 0},
      {"picture pixel 0,0", 20, 0, RED, 0},
      {"picture pixel 1,0", 21, 0, GREEN, 0},
      {"picture pixel 0,1", 20, 1, BLUE, 0},
      {"picture pixel 1,1", 21, 1, WHITE, 0},
      {"half alpha over red", 2, 2, 0xFF80007F, 2},
      {"turned: inside", 33, 15, YELLOW, 0},
      {"turned: where it was before turning", 40 - 1, 11, BLACK, 0},
      {"hidden container", 30, 15, BLACK, 0},
      {"disposed texture", 32, 27, BLACK, 0},
      {"trimmed: inside its pixels", 3, 23, GREEN, 0},
      {"trimmed: the trimmed margin", 0, 20, BLACK, 0},
      {"trimmed: past its pixels", 6, 26, BLACK, 0},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    EXPECT_TRUE(near(b.at(p.x, p.y), p.expected, p.tolerance))
        << std::hex << b.at(p.x, p.y) << " wanted " << p.expected;
  }
}

TEST_P(Render, DrawsIntoTheViewportOnlyAndHidesWithTheLayer) {
  stage.setViewport({10, 10, 20, 20});
  // Ten logical units over 20 pixels: stage x lands at window 10 + 2x. The green image runs from
  // window 0 to 20, and its part left of 10 is cut off.
  stage.setStageSize(10, 10);  // drawn at twice its logical size
  add(Texture::solid(10, 10, RED), 0, 0);
  add(Texture::solid(10, 10, GREEN), -5, 0);  // half off the stage
  Bitmap b = frame();
  EXPECT_EQ(b.at(5, 5), BLACK);
  EXPECT_EQ(b.at(9, 15), BLACK);   // left of the viewport: clipped
  EXPECT_EQ(b.at(12, 15), GREEN);  // stage x 1 -> window 12
  EXPECT_EQ(b.at(25, 25), RED);
  EXPECT_EQ(b.at(31, 25), BLACK);
  stage.hide();
  b = frame();
  EXPECT_EQ(b.at(25, 25), BLACK);
}

TEST_P(Render, ReadbackGivesTheStageAsPremultipliedPixelsEvenWhenHidden) {
  stage.setViewport({5, 5, 20, 10});
  stage.setStageSize(20, 10);
  add(Texture::solid(4, 4, RED), 0, 0);
  add(Texture::solid(4, 4, WHITE), 4, 0)->setAlpha(0.5);
  // Connects the stage's readback to this renderer; the stage calls it with itself and the bitmap
  // to fill.
  stage.setReadbackSource(
      [this](const rt::gpu::Stage& s, Bitmap& out) { return renderer->readback(s, out); });
  stage.hide();
  Bitmap b;
  ASSERT_TRUE(stage.readback(b));
  // The result has the viewport's size and starts at its corner, so (1, 1) here is window pixel
  // (6, 6), which the last check reads.
  EXPECT_EQ(b.width, 20);
  EXPECT_EQ(b.height, 10);
  EXPECT_EQ(b.at(1, 1), RED);
  // Half of white over nothing: premultiplied, the colour channels fall to 0x80 along with the
  // alpha.
  EXPECT_TRUE(near(b.at(5, 1), 0x80808080, 2)) << std::hex << b.at(5, 1);
  EXPECT_EQ(b.at(15, 5), 0u);  // nothing drawn: transparent
  // The window's own frame is untouched by a readback.
  stage.show();
  EXPECT_EQ(frame().at(6, 6), RED);
}

TEST_P(Render, ASteadyFrameAllocatesNothing) {
  // Without a linked counter the count would stay 0 and the test would pass whatever the renderer
  // did.
  ASSERT_TRUE(rt::testing::allocCounterLinked());
  auto layer = std::make_shared<Container>();
  stage.root()->addChild(layer);
  auto atlas =
      rt::gpu::TextureAtlas::fromTexture(Texture::fromBitmap(Bitmap(16, 16, 0x80FFFFFF)),
                                         "<atlas><texture name='a' x='0' y='0' width='8' height='8'/>"
                                         "<texture name='b' x='8' y='8' width='8' height='8'/></atlas>",
                                         "s.xml");
  // Mixes 200 turned atlas images with 40 solid ones, so both textures and plain colours are
  // drawn.
  for (int i = 0; i < 200; ++i) {
    auto img = add(atlas->texture(i % 3 ? "a" : "b"), i % 37, i % 23, layer);
    img->setRotation(i * 0.1);
    if (i % 5 == 0) add(Texture::solid(3, 3, RED), i % 31, i % 19, layer);
  }
  // Two frames first, so that uploads and growing buffers are done before counting starts.
  frame();
  frame();
  rt::testing::AllocCounter counter;
  // Calls draw directly because frame() creates a Bitmap, whose pixel storage would itself be
  // counted.
  renderer->draw(stage);
  renderer->draw(stage);
  EXPECT_EQ(counter.count(), 0u);
}

TEST_P(Render, UploadsGoWithTheirPictureOrWithTheRenderer) {
  auto keep = Texture::fromBitmap(Bitmap(4, 4, RED));
  auto drop = Texture::fromBitmap(Bitmap(4, 4, GREEN));
  add(Texture::solid(4, 4, BLUE), 20, 0);  // solid colours need no upload
  add(keep, 0, 0);
  auto img = add(drop, 10, 0);
  frame();
  // One for each of the two pictures; the solid image adds none.
  EXPECT_EQ(renderer->uploads(), 2u);
  img->removeFromParent();
  // The count drops at once, without another frame, although this test still holds the texture.
  drop->dispose();
  EXPECT_EQ(renderer->uploads(), 1u);
  // The picture outlives this renderer and is uploaded again by the next one.
  renderer = makeRenderer();
  EXPECT_EQ(keep->data()->upload(), nullptr);
  EXPECT_EQ(frame().at(1, 1), RED);
  EXPECT_EQ(renderer->uploads(), 1u);
}

// A smooth, opaque 12 x 8 picture: red grows to the right, green downwards.
std::uint32_t gradientAt(double x, double y) {
  auto level = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  x = std::clamp(x, 0.0, 11.0);
  y = std::clamp(y, 0.0, 7.0);
  return 0xFF000000u | level(20 + 18 * x) << 16 | level(30 + 25 * y) << 8 | 0x80u;
}

// A picture of w x h pixels whose pixel (i, j) is at(i, j).
template <typename F>
std::shared_ptr<Texture> pictureOf(int w, int h, F at) {
  Bitmap b(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) b.at(i, j) = at(i, j);
  return Texture::fromBitmap(std::move(b));
}

// Pixels with a channel more than `tolerance` apart.
int differing(const Bitmap& a, const Bitmap& b, int tolerance) {
  int n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) n += near(a.pixels[i], b.pixels[i], tolerance) ? 0 : 1;
  return n;
}

// A turned or scaled picture looks like the straight picture of what it
// should show: the same picture turned or resampled beforehand, drawn 1:1.
// (SDL's software renderer turns pictures a pixel off and without a filter.)
TEST_F(Painted, TurnedAndScaledPicturesLookLikeTheStraightPictureOfTheSame) {
  const double pi = std::numbers::pi;
  struct Case {
    const char* name;
    double rotation, scale, alpha;
    std::uint32_t tint;
    // The reference: its size, pixels and place (top left).
    int w, h;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    std::uint32_t (*at)(int, int);
    double x, y;
    int tolerance, outliers;
  };
  // Each reference follows from where the 12 x 8 source at (20, 5) lands. A quarter turn covers x
  // from 12 to 19 and y from 5 to 16, and its pixel (0, 0) shows source pixel (0, 7). At half
  // size, pixel i samples 2i + 0.5, midway between source pixels 2i and 2i + 1.
  const Case cases[] = {
      {"a quarter turn", pi / 2, 1, 1, 0xFFFFFF, 8, 12, [](int i, int j) { return gradientAt(j, 7 - i); }, 12,
       5, 1, 0},
      {"a half turn", pi, 1, 1, 0xFFFFFF, 12, 8, [](int i, int j) { return gradientAt(11 - i, 7 - j); }, 8,
       -3, 1, 0},
      {"a whole turn, see-through and tinted", 2 * pi, 1, 0.5, 0x80FF40, 12, 8,
       [](int i, int j) { return gradientAt(i, j); }, 20, 5, 2, 0},
      {"twice the size", 0, 2, 1, 0xFFFFFF, 24, 16,
       [](int i, int j) { return gradientAt((i + 0.5) / 2 - 0.5, (j + 0.5) / 2 - 0.5); }, 20, 5, 8, 24},
      {"half the size", 0, 0.5, 1, 0xFFFFFF, 6, 4,
       [](int i, int j) { return gradientAt(2 * i + 0.5, 2 * j + 0.5); }, 20, 5, 8, 0},
  };
  auto source = pictureOf(12, 8, [](int i, int j) { return gradientAt(i, j); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stage.root()->removeChildren();
    auto turned = add(source, 20, 5);
    turned->setRotation(c.rotation);
    turned->setScaleX(c.scale);
    turned->setScaleY(c.scale);
    turned->setAlpha(c.alpha);
    turned->setColor(c.tint);
    const Bitmap got = frame();
    stage.root()->removeChildren();
    // Gets the same alpha and tint as the turned image, so that only the geometry can make the two
    // frames differ.
    auto straight = add(pictureOf(c.w, c.h, c.at), c.x, c.y);
    straight->setAlpha(c.alpha);
    straight->setColor(c.tint);
    const Bitmap want = frame();
    EXPECT_LE(differing(got, want, c.tolerance), c.outliers);
    // Two empty frames would match as well. Half the area is asked for because the half turn
    // reaches above the surface: 5 of its 8 rows show, 60 pixels against the 48 needed.
    EXPECT_GE(differing(got, Bitmap(40, 30, BLACK), 0), c.w * c.h / 2);  // it is drawn
  }
}

// Clearing the target is left out only when the first image drawn is
// opaque, at full alpha, upright and covers the whole target.
TEST_P(Render, OnlyAnOpaqueFirstImageOverTheWholeTargetSparesTheClear) {
  struct Case {
    const char* name;
    std::function<void(Render&)> build;
    bool covers;
  };
  auto soft = [] {
    Bitmap b(40, 30, RED);
    // A single pixel below full alpha, in the last corner, is enough to make the whole picture
    // count as not opaque.
    b.at(39, 29) = 0x80FF0000;
    return Texture::fromBitmap(std::move(b));
  };
  // Covering is judged by the edges, not by whole positions: at -10.5 the 60-wide picture still
  // reaches 49.5, while a 40-wide one at 0.5 leaves half a pixel free on the left. The turned 80 x
  // 80 image would cover the target too, but is refused for not being upright.
  const Case cases[] = {
      {"an opaque picture over the stage",
       [](Render& r) { r.add(Texture::fromBitmap(Bitmap(40, 30, RED)), 0, 0); }, true},
      {"a larger one reaching past every edge",
       [](Render& r) { r.add(Texture::fromBitmap(Bitmap(60, 50, RED)), -10.5, -10); }, true},
      {"an opaque solid colour", [](Render& r) { r.add(Texture::solid(40, 30, BLUE), 0, 0); }, true},
      {"a hidden small image under it",
       [](Render& r) {
         r.add(Texture::solid(4, 4, BLUE), 0, 0)->setVisible(false);
         r.add(Texture::solid(40, 30, BLUE), 0, 0);
       },
       true},
      {"one pixel short", [](Render& r) { r.add(Texture::fromBitmap(Bitmap(40, 30, RED)), 0.5, 0); }, false},
      {"one soft pixel", [soft](Render& r) { r.add(soft(), 0, 0); }, false},
      {"not at full alpha", [](Render& r) { r.add(Texture::solid(40, 30, BLUE), 0, 0)->setAlpha(0.99); },
       false},
      {"a see-through colour", [](Render& r) { r.add(Texture::solid(40, 30, 0xF00000FF), 0, 0); }, false},
      {"turned a little", [](Render& r) { r.add(Texture::solid(80, 80, BLUE), -20, -20)->setRotation(0.01); },
       false},
      {"a small image drawn first",
       [](Render& r) {
         r.add(Texture::solid(4, 4, RED), 0, 0);
         r.add(Texture::solid(40, 30, BLUE), 0, 0);
       },
       false},
      {"a viewport inside the target",
       [](Render& r) {
         r.stage.setViewport({0, 0, 40, 20});
         r.add(Texture::solid(40, 30, BLUE), 0, 0);
       },
       false},
      {"a hidden stage",
       [](Render& r) {
         r.add(Texture::solid(40, 30, BLUE), 0, 0);
         r.stage.hide();
       },
       false},
      {"nothing", [](Render&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases change the viewport and hide the stage, so all of that is set back before each one.
    stage.root()->removeChildren();
    stage.setViewport({0, 0, 40, 30});
    stage.show();
    c.build(*this);
    // Only asks the question; no frame is drawn.
    EXPECT_EQ(renderer->coversOpaquely(stage, 40, 30), c.covers);
  }
}

// Names the two runs in the test output: false is "sdl", true is "painted".
INSTANTIATE_TEST_SUITE_P(SdlAndPainter, Render, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "painted" : "sdl";
                         });

}  // namespace
