#include <gtest/gtest.h>

#include <vector>

#include "tests/runtime/display/display_fixture.h"

namespace {

using namespace rt::display;
using rt::Rectangle;

// The application's side: one persistent buffer the stage draws into.
class StageDrawing : public zmtest::DisplayFixture {
 protected:
  StageDrawing() : pixels(200 * 100, 0xdeadbeef) {}
  bool draw() { return stage->draw(pixels.data(), 200, 100, 200 * 4); }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 200 + x]; }
  bool repainted(double x, double y) const {
    for (const Rectangle& r : stage->lastRepaint())
      if (r.contains(x, y)) return true;
    return false;
  }
  std::vector<std::uint32_t> pixels;
};

TEST_F(StageDrawing, DrawsOnlyWhatChanged) {
  auto a = zmtest::boxSprite("a", 10, 10, 20, 20, 0xff0000);
  auto far = zmtest::boxSprite("far", 150, 50, 20, 20, 0x0000ff);
  stage->addChild(a);
  stage->addChild(far);
  ASSERT_TRUE(draw());  // the first draw covers the whole buffer
  EXPECT_EQ(at(15, 15), 0xffff0000u);
  EXPECT_EQ(at(155, 55), 0xff0000ffu);
  EXPECT_EQ(at(100, 5), 0u);  // cleared where nothing is drawn

  // Nothing changed: nothing drawn, the buffer untouched.
  pixels[5 * 200 + 100] = 0x12345678;
  EXPECT_FALSE(draw());
  EXPECT_EQ(at(100, 5), 0x12345678u);
  // Setting a property to the value it has is no change either.
  a->setX(10);
  a->setVisible(true);
  EXPECT_FALSE(draw());

  // A move repaints its old and new places, not the far object's.
  a->setX(40);
  ASSERT_TRUE(draw());
  EXPECT_TRUE(repainted(15, 15));
  EXPECT_TRUE(repainted(55, 15));
  EXPECT_FALSE(repainted(155, 55));
  EXPECT_EQ(at(15, 15), 0u);
  EXPECT_EQ(at(45, 15), 0xffff0000u);
  EXPECT_EQ(at(100, 5), 0x12345678u);  // outside the repaint: kept

  // Changes inside a subtree are found through its parents.
  auto holder = Sprite::create();
  stage->addChild(holder);
  auto inner = zmtest::boxSprite("inner", 100, 80, 5, 5, 0x00ff00);
  holder->addChild(inner);
  ASSERT_TRUE(draw());
  EXPECT_EQ(at(102, 82), 0xff00ff00u);
  inner->setAlpha(0);
  ASSERT_TRUE(draw());
  EXPECT_EQ(at(102, 82), 0u);
  EXPECT_FALSE(repainted(15, 15));
  // Removing repaints where it was.
  stage->removeChild(far);
  ASSERT_TRUE(draw());
  EXPECT_EQ(at(155, 55), 0u);
}

TEST_F(StageDrawing, PixelsThatChangeUnderABitmapAreRedrawn) {
  auto frame = BitmapData::create(4, 4, true, 0xff000000);
  auto video = Bitmap::create(frame);
  video->setX(20);
  stage->addChild(video);
  ASSERT_TRUE(draw());
  EXPECT_FALSE(draw());
  // A decoder writes the pixels itself, then says so.
  std::uint32_t* px = frame->pixels();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) px[y * frame->stride() + x] = 0xffffffff;
  EXPECT_FALSE(draw());  // not told yet
  video->markChanged();
  ASSERT_TRUE(draw());
  EXPECT_EQ(at(21, 1), 0xffffffffu);
  frame->fillRect({0, 0, 4, 4}, 0xff00ff00);  // operations tell by themselves
  ASSERT_TRUE(draw());
  EXPECT_EQ(at(21, 1), 0xff00ff00u);
}

TEST_F(StageDrawing, ResizeAndNewBuffersRepaintEverything) {
  stage->addChild(zmtest::boxSprite("a", 0, 0, 10, 10));
  ASSERT_TRUE(draw());
  EXPECT_FALSE(draw());
  std::vector<std::uint32_t> bigger(300 * 150, 0xdeadbeef);
  ASSERT_TRUE(stage->draw(bigger.data(), 300, 150, 300 * 4));
  EXPECT_EQ(stage->stageWidth(), 300);
  EXPECT_EQ(bigger[149 * 300 + 299], 0u);
  EXPECT_EQ(bigger[5 * 300 + 5], 0xffff0000u);
  EXPECT_FALSE(stage->draw(bigger.data(), 300, 150, 300 * 4));
  // Bad buffers draw nothing.
  EXPECT_FALSE(stage->draw(nullptr, 300, 150, 1200));
  EXPECT_FALSE(stage->draw(bigger.data(), 300, 150, 10));
}

TEST_F(StageDrawing, ColourTransformsAndFiltersShowInThePixels) {
  auto s = zmtest::boxSprite("s", 10, 10, 20, 20, 0xffffff);
  stage->addChild(s);
  ColorTransform dim;
  dim.redMultiplier = dim.greenMultiplier = dim.blueMultiplier = 0.3;
  s->setColorTransform(dim);
  ASSERT_TRUE(draw());
  EXPECT_EQ(at(15, 15), 0xff4d4d4du);
  // A colour-matrix filter: red only.
  ColorMatrixFilter redOnly;
  redOnly.matrix = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  s->setColorTransform({});
  s->setFilters({redOnly});
  ASSERT_TRUE(draw());
  EXPECT_EQ(at(15, 15), 0xffff0000u);
  // A blur spreads past the edges and is repainted there.
  BlurFilter blur;
  blur.blurX = blur.blurY = 8;
  s->setFilters({blur});
  ASSERT_TRUE(draw());
  EXPECT_GT(at(8, 20) >> 24, 0u);
  EXPECT_LT(at(10, 20) >> 24, 255u);
  EXPECT_EQ(at(20, 20), 0xffffffffu);
  s->setFilters({});
  ASSERT_TRUE(draw());
  EXPECT_EQ(at(8, 20), 0u);
  // A bitmap takes the colour transform pixel by pixel.
  auto pic = Bitmap::create(BitmapData::create(4, 4, true, 0xff204080));
  pic->setX(60);
  ColorTransform warm;
  warm.redOffset = 100;
  warm.blueMultiplier = 0.5;
  warm.alphaMultiplier = 0.5;
  pic->setColorTransform(warm);
  stage->addChild(pic);
  ASSERT_TRUE(draw());
  const std::uint32_t p = at(61, 1);
  EXPECT_NEAR(double(p >> 24), 128, 1);
  // Stored premultiplied: the colour channels are halved with the alpha.
  EXPECT_NEAR(double((p >> 16) & 0xff), (0x20 + 100) / 2.0, 1);
  EXPECT_NEAR(double(p & 0xff), 0x80 * 0.5 / 2.0, 1);
}

TEST_F(StageDrawing, PressesTakenByTheLayer) {
  auto button = zmtest::boxSprite("b", 0, 0, 50, 50);
  stage->addChild(button);
  auto scenery = zmtest::box(100, 0, 50, 50);  // drawing without input
  stage->addChild(scenery);
  EXPECT_TRUE(stage->pointer({rt::PointerInput::Kind::Down, 10, 10}));
  EXPECT_TRUE(stage->pointer({rt::PointerInput::Kind::Up, 150, 80}));  // ends a press it took
  EXPECT_FALSE(stage->pointer({rt::PointerInput::Kind::Down, 120, 10}));
  EXPECT_FALSE(stage->pointer({rt::PointerInput::Kind::Up, 120, 10}));
  button->setMouseEnabled(false);
  EXPECT_FALSE(stage->pointer({rt::PointerInput::Kind::Down, 10, 10}));
}

}  // namespace
