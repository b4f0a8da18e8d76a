// Colour filters, raster copies, trimming, the 3D switch, the numbered-child
// loop and the two array functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "library/utils/bitmap_utils.h"
#include "library/utils/filter_utils.h"
#include "library/utils/functions/average_array.h"
#include "library/utils/functions/process_display.h"
#include "library/utils/functions/shuffle_array.h"
#include "tests/support/test_support.h"

namespace {

using rt::display::BitmapData;
using rt::display::ColorMatrixFilter;
using rt::display::Sprite;

// Channels run from 0 to 255 but are not clamped, so a filter's overshoot stays visible to the
// checks.
struct Rgb {
  double r, g, b;
};

// Multiplies by the first three rows of the 4 by 5 matrix, stored row by row: entry 1 * 5 + 2 = 7
// is blue's share of green. The input alpha is 255, and the constant 1 makes the fifth column a
// plain offset.
Rgb apply(const ColorMatrixFilter& f, Rgb c) {
  const double in[5] = {c.r, c.g, c.b, 255, 1};
  double out[3];
  for (int i = 0; i < 3; ++i) {
    out[i] = 0;
    for (int j = 0; j < 5; ++j) out[i] += f.matrix[static_cast<std::size_t>(i * 5 + j)] * in[j];
  }
  return {out[0], out[1], out[2]};
}

// Largest channel minus smallest: 0 for a pure grey, 200 - 40 = 160 for the test colour {200, 80,
// 40}.
double spread(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

TEST(FilterUtils, GreyscaleAveragesTheChannels) {
  // (30 + 60 + 90) / 3 = 60 on each channel.
  const Rgb g = apply(FilterUtils::greyscale, {30, 60, 90});
  EXPECT_NEAR(g.r, 60, 1e-9);
  EXPECT_NEAR(g.g, 60, 1e-9);
  EXPECT_NEAR(g.b, 60, 1e-9);
  // Index 18 is 3 * 5 + 3, the alpha input in the alpha row, which apply() leaves out.
  EXPECT_EQ(FilterUtils::greyscale.matrix[18], 1);  // alpha kept
  EXPECT_EQ(FilterUtils::blurLow8, (rt::display::BlurFilter{8, 8, 1}));
}

TEST(FilterUtils, ColourAdjustment) {
  EXPECT_EQ(FilterUtils::adjustColorFilter(), ColorMatrixFilter{});  // exactly no change
  EXPECT_EQ(FilterUtils::adjustColorFilter(0, 0, 0, 0), ColorMatrixFilter{});

  const Rgb colour{200, 80, 40};
  struct Case {
    const char* what;
    double b, c, s, h;
    Rgb in;
    // A plain function pointer, so the lambdas may not capture anything. That is why the input
    // colour is handed in beside the result.
    bool (*check)(Rgb in, Rgb out);
  };
  // The checks compare directions and limits rather than exact colours. Contrast 50, for instance,
  // has to raise 150 and lower 100, which lie on either side of the middle at 127.5, and the
  // snapshot has to bring a spread of 160 below 80.
  const Case cases[] = {
      {"no saturation is grey", 0, 0, -100, 0, colour,
       [](Rgb, Rgb o) { return spread(o) < 1e-9; }},
      {"more saturation spreads", 0, 0, 50, 0, colour,
       [](Rgb i, Rgb o) { return spread(o) > spread(i); }},
      {"full brightness is white", 100, 0, 0, 0, colour,
       [](Rgb, Rgb o) { return o.r >= 255 && o.g >= 255 && o.b >= 255; }},
      {"least brightness is black", -100, 0, 0, 0, colour,
       [](Rgb, Rgb o) { return o.r <= 0 && o.g <= 0 && o.b <= 0; }},
      {"least contrast is mid grey", 0, -100, 0, 0, colour,
       [](Rgb, Rgb o) { return spread(o) < 1e-9 && std::abs(o.r - 127.5) < 1e-9; }},
      {"contrast moves away from the middle", 0, 50, 0, 0, {150, 100, 128},
       [](Rgb i, Rgb o) { return o.r > i.r && o.g < i.g; }},
      {"hue keeps a grey grey", 0, 0, 0, 120, {90, 90, 90},
       [](Rgb, Rgb o) { return spread(o) < 1e-6 && std::abs(o.r - 90) < 1e-6; }},
      {"hue turns red away from red", 0, 0, 0, 120, {255, 0, 0},
       [](Rgb, Rgb o) { return o.g > o.r; }},
      // The area snapshot's darkening: greys stay about grey, colours fade.
      {"snapshot on grey", 2, -4, -66, 0, {100, 100, 100},
       [](Rgb, Rgb o) { return spread(o) < 1e-9 && std::abs(o.r - 100) < 8; }},
      {"snapshot on colour", 2, -4, -66, 0, colour,
       [](Rgb i, Rgb o) { return spread(o) < spread(i) / 2; }},
  };
  for (const Case& c : cases) {
    const Rgb out = apply(FilterUtils::adjustColorFilter(c.b, c.c, c.s, c.h), c.in);
    EXPECT_TRUE(c.check(c.in, out)) << c.what << ": " << out.r << " " << out.g << " " << out.b;
  }
  // Values beyond the scale are clamped to it.
  EXPECT_EQ(FilterUtils::adjustColorFilter(500, -300, 1000, 400),
            FilterUtils::adjustColorFilter(100, -100, 100, 180));
}

// Two filled squares with a gap: bounds (-10, -5, 20, 10).
std::shared_ptr<Sprite> twoSquares() {
  // Red fills x -10 to -5 and y -5 to 0, blue fills x 5 to 10 and y 0 to 5. The squares touch
  // opposite corners of the bounds, which leaves transparent areas for the pixel checks.
  auto s = Sprite::create();
  s->graphics().beginFill(0xff0000).drawRect(-10, -5, 5, 5).endFill();
  s->graphics().beginFill(0x0000ff).drawRect(5, 0, 5, 5).endFill();
  return s;
}

class BitmapUtilsTest : public zmtest::CoreFixture {};

TEST_F(BitmapUtilsTest, RasterCopyCoversTheObjectInItsOwnSpace) {
  auto shape = twoSquares();
  shape->setX(300);  // the object's own transform plays no part
  shape->setRotation(30);
  struct Case {
    double scale;
    int w, h;
  };
  // The pixel size is the 20 by 10 bounds times the scale, so 0.3 gives 6 by 3. Position stays at
  // the bounds' corner and the bitmap is scaled by the inverse, so 40 pixels at 1/2 again cover 20
  // units.
  for (Case c : {Case{1, 20, 10}, Case{2, 40, 20}, Case{0.5, 10, 5}, Case{0.3, 6, 3}}) {
    SCOPED_TRACE(c.scale);
    auto bmp = BitmapUtils::drawDOToBmp(*shape, c.scale);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->bitmapData()->width(), c.w);
    EXPECT_EQ(bmp->bitmapData()->height(), c.h);
    EXPECT_EQ(bmp->x(), -10);
    EXPECT_EQ(bmp->y(), -5);
    EXPECT_DOUBLE_EQ(bmp->scaleX(), 1 / c.scale);
    EXPECT_DOUBLE_EQ(bmp->scaleY(), 1 / c.scale);
  }
  auto bmp = BitmapUtils::drawDOToBmp(*shape, 2);
  const auto& px = *bmp->bitmapData();
  // At scale 2, pixel (px, py) shows the point (-10 + px / 2, -5 + py / 2), so (2, 2) is (-9, -4).
  EXPECT_EQ(px.getPixel32(2, 2), 0xFFFF0000u);    // (-9, -4): the red square
  EXPECT_EQ(px.getPixel32(32, 12), 0xFF0000FFu);  // (6, 1): the blue square
  EXPECT_EQ(px.getPixel32(30, 4) >> 24, 0u);      // (5, -3): the gap
  EXPECT_EQ(bmp->getBounds(nullptr), (rt::Rectangle{-10, -5, 20, 10}));

  auto data = BitmapUtils::drawDO(*shape);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->width(), 20);
  // At scale 1 the pixel is simply offset by the corner: (16, 6) is (6, 1), the same blue point as
  // above.
  EXPECT_EQ(data->getPixel32(16, 6), 0xFF0000FFu);

  rt::TraceCapture traces;
  EXPECT_EQ(BitmapUtils::drawDOToBmp(*Sprite::create()), nullptr);  // draws nothing
  EXPECT_EQ(BitmapUtils::drawDOToBmp(*shape, 0), nullptr);
  EXPECT_TRUE(traces.contains("[BitmapUtils.drawDOToBmp] nothing to draw"));
}

TEST_F(BitmapUtilsTest, TrimKeepsThePictureInPlace) {
  auto data = BitmapData::create(10, 10, true, 0);
  // Covers columns 3 to 4 and rows 4 to 6. The half-transparent pixel set next is in its last
  // corner, so trimming has to count partly transparent pixels as picture.
  data->fillRect({3, 4, 2, 3}, 0xFF00FF00);
  data->setPixel32(4, 6, 0x80FF0000);
  auto bmp = rt::display::Bitmap::create(data);
  bmp->setX(100);
  bmp->setY(50);
  bmp->setScaleX(2);
  bmp->setScaleY(2);
  auto parent = Sprite::create();
  parent->addChild(bmp);
  EXPECT_EQ(bmp->getBounds(parent.get()), (rt::Rectangle{100, 50, 20, 20}));

  BitmapUtils::trim(*bmp);
  const auto& cut = *bmp->bitmapData();
  EXPECT_EQ(cut.width(), 2);
  EXPECT_EQ(cut.height(), 3);
  EXPECT_EQ(cut.getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(cut.getPixel32(1, 2) >> 24, 0x80u);
  // Three columns and four rows are cut off at scale 2, so the bitmap moves by 6 and 8: 100 + 6 =
  // 106 and 50 + 8 = 58.
  EXPECT_EQ(bmp->x(), 106);
  EXPECT_EQ(bmp->y(), 58);
  EXPECT_EQ(bmp->getBounds(parent.get()), (rt::Rectangle{106, 58, 4, 6}));

  // With no visible pixel there is nothing to crop to, and the bitmap keeps its size.
  auto clear = rt::display::Bitmap::create(BitmapData::create(4, 4, true, 0));
  BitmapUtils::trim(*clear);
  EXPECT_EQ(clear->bitmapData()->width(), 4);
}

TEST_F(BitmapUtilsTest, Uncache3DRestoresThe2DTransformItHad) {
  auto s = twoSquares();
  s->setX(12);
  s->setY(-7);
  s->setRotation(20);
  s->setScaleX(1.5);
  const rt::Matrix flat = s->matrix();
  BitmapUtils::cache3D(*s);
  EXPECT_TRUE(BitmapUtils::isCached3D(*s));
  EXPECT_EQ(s->matrix(), flat);  // looks the same
  s->setRotationY(40);
  // Changed while cached, so uncaching has to discard it and bring back x = 12 from the saved
  // matrix.
  s->setX(99);
  BitmapUtils::uncache3D(*s);
  EXPECT_FALSE(BitmapUtils::isCached3D(*s));
  EXPECT_EQ(s->rotationY(), 0);
  EXPECT_EQ(s->matrix(), flat);
  // Never cached: only the perspective turn goes.
  s->setRotationY(25);
  // Kept this time. If the earlier uncache had left its saved matrix behind, x would jump back to
  // 12.
  s->setX(3);
  BitmapUtils::uncache3D(*s);
  EXPECT_EQ(s->rotationY(), 0);
  EXPECT_EQ(s->x(), 3);
}

TEST(ProcessDisplay, CallsForTheNumberedChildrenThatExist) {
  auto box = Sprite::create();
  for (const char* name : {"page1", "page3", "page4", "tab2"}) {
    auto c = Sprite::create();
    c->setName(name);
    box->addChild(c);
  }
  struct Case {
    const char* prefix;
    // The end comes first, as in the call, and is exclusive: 4, 1 tries page1 to page3, skips the
    // absent page2 and stops short of page4. A start at or past the end calls nothing.
    int end, start;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"page", 4, 1, {"page1", "page3"}},
      {"page", 5, 0, {"page1", "page3", "page4"}},
      {"page", 3, 3, {}},
      {"page", 1, 4, {}},
      {"tab", 10, 0, {"tab2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    processDisplay([&](const rt::display::DisplayObjectPtr& o) { seen.push_back(o->name()); }, *box,
                   c.prefix, c.end, c.start);
    EXPECT_EQ(seen, c.expected) << c.prefix << " " << c.start << ".." << c.end;
  }
}

TEST(ArrayFunctions, Average) {
  EXPECT_EQ(averageArray(std::vector<double>{1, 2, 3}), 2);
  EXPECT_EQ(averageArray(std::vector<int>{1, 2}), 1.5);  // not integer division
  // An empty array gives NaN, which equals nothing, itself included, so isnan is needed.
  EXPECT_TRUE(std::isnan(averageArray(std::vector<double>{})));
}

class ShuffleTest : public zmtest::CoreFixture {};

TEST_F(ShuffleTest, SameElementsNewOrderInputUnchanged) {
  const std::vector<std::string> input{"a", "b", "c", "d", "e"};
  auto out = shuffleArray(input);
  EXPECT_EQ(input, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Sorting a copy shows that nothing was lost or doubled without demanding a changed order, since
  // a fair shuffle may return the input order.
  auto sorted = out;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, input);
  EXPECT_TRUE(shuffleArray(std::vector<int>{}).empty());

  // Every order of three elements comes out about equally often.
  std::map<std::vector<int>, int> counts;
  // Each of the six orders is expected 1000 times. The standard deviation is about 29, so the
  // tolerance of 150 is roughly five of them.
  constexpr int kRuns = 6000;
  for (int i = 0; i < kRuns; ++i) ++counts[shuffleArray(std::vector<int>{1, 2, 3})];
  // An order that never came up has no entry in the map, and the loop below would pass over it.
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [order, n] : counts) EXPECT_NEAR(n, kRuns / 6, 150) << order[0] << order[1] << order[2];
}

}  // namespace
