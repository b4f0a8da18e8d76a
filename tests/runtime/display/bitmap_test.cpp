/*
 * Checks pixel buffers by writing, copying, drawing, filtering and decoding, then reading single
 * pixels back as alpha, red, green and blue in one 32-bit number. Colours are stored multiplied by
 * their alpha but passed in and returned unmultiplied, so some blended results are compared by
 * alpha or within bounds. Areas reaching outside a buffer are clipped, and a disposed buffer takes
 * calls without effect. The drawing tests build small display objects and render them into a
 * buffer; one test also shows a bitmap on the fixture's stage.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/runtime/display/display_fixture.h"

namespace {

using namespace rt::display;
using rt::Point;
using rt::Rectangle;

class Pixels : public zmtest::DisplayFixture {};

// Several checks look at alpha alone, because colour read back at partial alpha can be off by
// rounding.
std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }

TEST_F(Pixels, PixelsReadBackAndClip) {
  auto d = BitmapData::create(4, 3);
  EXPECT_EQ(d->getPixel32(0, 0), 0u);
  struct Case {
    std::uint32_t in, out;
  };
  // Premultiplied storage keeps opaque and transparent colours exactly.
  const Case cases[] = {{0xff336699, 0xff336699}, {0x00abcdef, 0}, {0x80ff0000, 0x80ff0000},
                        {0xff000000, 0xff000000}};
  // 0x00abcdef comes back as 0: at alpha 0 the stored channels are 0 too, and the colour is gone.
  for (const Case& c : cases) {
    d->setPixel32(1, 1, c.in);
    EXPECT_EQ(d->getPixel32(1, 1), c.out) << std::hex << c.in;
  }
  d->setPixel32(9, 9, 0xffffffff);  // outside: nothing
  EXPECT_EQ(d->getPixel32(9, 9), 0u);
  d->fillRect({2, 1, 10, 10}, 0xff00ff00);  // clipped to the buffer
  EXPECT_EQ(d->getPixel32(3, 2), 0xff00ff00u);
  EXPECT_EQ(d->getPixel32(1, 2), 0u);
  // With transparency off, the alpha byte 00 of the fill colour is ignored and the pixel reads as
  // opaque.
  auto opaque = BitmapData::create(2, 2, false, 0x00112233);
  EXPECT_EQ(opaque->getPixel32(0, 0), 0xff112233u);
  // A size of zero or beyond the limit gives an object of width 0 and not null, so a caller has to
  // look at the size to notice.
  EXPECT_EQ(BitmapData::create(0, 5)->width(), 0);
  EXPECT_EQ(BitmapData::create(BitmapData::MAX_SIDE + 1, 2)->width(), 0);
}

TEST_F(Pixels, CopyPixelsPlainAndThroughAnAlphaSource) {
  auto src = BitmapData::create(4, 4, true, 0xff0000ff);
  // The one half-transparent pixel, at (1, 1), turns up at (3, 3) after the plain copy to (2, 2).
  src->setPixel32(1, 1, 0x80ff0000);
  auto mask = BitmapData::create(4, 4);
  mask->fillRect({0, 0, 2, 4}, 0xff000000);  // left half opaque
  mask->fillRect({2, 0, 1, 4}, 0x40000000);  // one column at a quarter
  auto dst = BitmapData::create(4, 4, true, 0xff00ff00);

  // Plain: replaced, clipped at the far edges.
  dst->copyPixels(*src, {0, 0, 4, 4}, {2, 2});
  EXPECT_EQ(dst->getPixel32(3, 3), 0x80ff0000u);
  EXPECT_EQ(dst->getPixel32(2, 2), 0xff0000ffu);
  EXPECT_EQ(dst->getPixel32(1, 1), 0xff00ff00u);

  // Through the mask: alpha × the mask's alpha; replaces unless merged.
  dst->fillRect(dst->rect(), 0);
  dst->copyPixels(*src, {0, 0, 4, 4}, {0, 0}, mask.get(), {0, 0});
  EXPECT_EQ(dst->getPixel32(0, 0), 0xff0000ffu);
  EXPECT_EQ(alphaOf(dst->getPixel32(2, 0)), 0x40u);
  // Where the mask is 0, an unmerged copy still writes, leaving a transparent pixel.
  EXPECT_EQ(dst->getPixel32(3, 0), 0u);
  // The alpha point moves the mask under the copy.
  dst->fillRect(dst->rect(), 0);
  dst->copyPixels(*src, {0, 0, 4, 4}, {0, 0}, mask.get(), {2, 0});
  // Destination column 0 now reads mask column 2, with alpha 0x40, and column 1 reads mask column
  // 3, with alpha 0.
  EXPECT_EQ(alphaOf(dst->getPixel32(0, 0)), 0x40u);
  EXPECT_EQ(dst->getPixel32(1, 0), 0u);
  // Merged over what is there.
  dst->fillRect(dst->rect(), 0xff00ff00);
  dst->copyPixels(*src, {0, 0, 4, 4}, {0, 0}, mask.get(), {0, 0}, true);
  EXPECT_EQ(dst->getPixel32(3, 0), 0xff00ff00u);  // mask 0: untouched
  // A quarter of blue over green gives about 0x40 blue and 0xbf green; the bounds below leave room
  // for rounding.
  const std::uint32_t mixed = dst->getPixel32(2, 0);
  EXPECT_EQ(alphaOf(mixed), 0xffu);
  EXPECT_GT(mixed & 0xff, 0x30u);           // some blue over
  EXPECT_GT((mixed >> 8) & 0xff, 0xa0u);    // mostly green
}

TEST_F(Pixels, DrawAnObjectThroughAMatrixAndColourTransform) {
  auto holder = Sprite::create();
  holder->setX(500);  // the drawn object's own transform is not used
  holder->setVisible(false);
  auto sq = zmtest::box(0, 0, 2, 2, 0xff0000);
  holder->addChild(sq);
  sq->setX(1);  // its children's are
  auto d = BitmapData::create(8, 8);
  ColorTransform half;
  half.redMultiplier = 0.5;
  half.blueOffset = 255;
  d->draw(*holder, rt::Matrix{2, 0, 0, 2, 1, 0}, &half);  // scaled 2, moved 1
  // The square covers x 1+2·1 .. 1+2·3 = 3..7, y 0..4.
  EXPECT_EQ(d->getPixel32(2, 1), 0u);
  // Red 255 · 0.5 rounds to 0x80, and the offset lifts blue from 0 to 0xff.
  EXPECT_EQ(d->getPixel32(3, 0), 0xff8000ffu);
  EXPECT_EQ(d->getPixel32(6, 3), 0xff8000ffu);
  EXPECT_EQ(d->getPixel32(7, 3), 0u);
  EXPECT_EQ(d->getPixel32(4, 4), 0u);
  // A clip rectangle limits the draw.
  auto e = BitmapData::create(8, 8);
  // The clip is in the target's pixels, not the object's: x = 5 is cut although the scaled square
  // covers it.
  const Rectangle clip{0, 0, 4, 8};
  e->draw(*holder, rt::Matrix{2, 0, 0, 2, 1, 0}, nullptr, BlendMode::Normal, &clip);
  EXPECT_EQ(e->getPixel32(3, 0), 0xffff0000u);
  EXPECT_EQ(e->getPixel32(5, 0), 0u);
}

TEST_F(Pixels, AlphaBlendMultipliesTheAlphaWhereTheObjectDraws) {
  struct Case {
    const char* what;
    double brushAlpha;   // the fill's alpha
    double alphaOffset;  // of the draw's colour transform
    std::uint32_t coveredAlpha;
  };
  // The covered alpha is the brush's alpha plus the offset, capped at 255, times the cover's
  // alpha, which is full here: 20 + 200 = 220, 255 + 200 stops at 255, and 127.5 rounds to 128.
  const Case cases[] = {
      {"raised to full: no change", 1.0, 200, 255},
      {"faint brush plus 200", 20 / 255.0, 200, 220},
      {"transparent brush plus 100", 0, 100, 100},
      {"no offset, half brush", 0.5, 0, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto cover = BitmapData::create(6, 6, true, 0xff808080);
    // Lies outside the brush, which spans 1 to 4 after the move, and must keep its partial alpha.
    cover->setPixel32(5, 5, 0x80808080);
    auto brush = Sprite::create();
    brush->graphics().beginFill(0x000000, c.brushAlpha).drawRect(0, 0, 3, 3).endFill();
    ColorTransform raise;
    raise.alphaOffset = c.alphaOffset;
    cover->draw(*brush, rt::Matrix::translation(1, 1), &raise, BlendMode::Alpha);
    EXPECT_EQ(alphaOf(cover->getPixel32(2, 2)), c.coveredAlpha);
    // Colour is kept, only alpha changes.
    if (c.coveredAlpha > 64) {
      // Dividing the stored channel by alpha again can shift it slightly, hence the tolerance of
      // 2.
      EXPECT_NEAR(double(cover->getPixel32(2, 2) & 0xff), 0x80, 2);
    }
    // Outside the brush nothing changes.
    EXPECT_EQ(cover->getPixel32(0, 0), 0xff808080u);
    EXPECT_EQ(cover->getPixel32(4, 4), 0xff808080u);
    EXPECT_EQ(alphaOf(cover->getPixel32(5, 5)), 0x80u);
  }
  // Repeated strokes wear it away.
  auto cover = BitmapData::create(2, 2, true, 0xffffffff);
  auto brush = Sprite::create();
  // A fully transparent fill still counts as drawn, and the offset then raises its alpha from 0 to
  // 200.
  brush->graphics().beginFill(0, 0).drawRect(0, 0, 2, 2).endFill();
  ColorTransform raise;
  raise.alphaOffset = 200;
  // Alpha goes from 255 to 200, about 157 and about 123, since a stroke keeps 200/255 of what is
  // there.
  for (int i = 0; i < 3; ++i) cover->draw(*brush, {}, &raise, BlendMode::Alpha);
  EXPECT_NEAR(double(alphaOf(cover->getPixel32(0, 0))), 255 * std::pow(200 / 255.0, 3), 2);
}

TEST_F(Pixels, ThresholdCountsAndMarksPassingPixels) {
  auto cover = BitmapData::create(4, 1);
  cover->setPixel32(0, 0, 0xff000000);
  cover->setPixel32(1, 0, 0x99000000);
  cover->setPixel32(2, 0, 0x98ffffff);
  cover->setPixel32(3, 0, 0x00000000);  // transparent in the art: counts
  struct Case {
    BitmapData::Compare op;
    int count;
  };
  // The alphas are ff, 99, 98 and 00, tested against 99: two below, one equal, one above. The
  // combined operators add these up, so LessEqual gives 2 + 1 = 3.
  const Case cases[] = {{BitmapData::Compare::Less, 2},   {BitmapData::Compare::LessEqual, 3},
                        {BitmapData::Compare::Greater, 1}, {BitmapData::Compare::GreaterEqual, 2},
                        {BitmapData::Compare::Equal, 1},   {BitmapData::Compare::NotEqual, 3}};
  for (const Case& c : cases) {
    // threshold writes into its target, so each operator gets a fresh one.
    auto counter = BitmapData::create(4, 1, true, 0xffffffff);
    EXPECT_EQ(counter->threshold(*cover, cover->rect(), {0, 0}, c.op, 0x99000000, 0, 0xff000000), c.count)
        << static_cast<int>(c.op);
  }
  auto counter = BitmapData::create(4, 1, true, 0xff123456);
  counter->threshold(*cover, cover->rect(), {0, 0}, BitmapData::Compare::Less, 0x99000000, 0, 0xff000000);
  EXPECT_EQ(counter->getPixel32(2, 0), 0u);           // passed: colour 0
  EXPECT_EQ(counter->getPixel32(0, 0), 0xff123456u);  // failed: left alone
  counter->threshold(*cover, cover->rect(), {0, 0}, BitmapData::Compare::Less, 0x99000000, 0, 0xff000000, true);
  EXPECT_EQ(counter->getPixel32(0, 0), 0xff000000u);  // failed: copied
}

TEST_F(Pixels, ColourBoundsFindTheDrawnArea) {
  auto d = BitmapData::create(10, 10);
  EXPECT_TRUE(d->getColorBoundsRect(0xff000000, 0, false).isEmpty());
  d->setPixel32(2, 3, 0x10ffffff);
  d->setPixel32(6, 4, 0xff000000);
  // With false, the search is for pixels whose masked value differs from the given one, here alpha
  // other than 0. Columns 2 to 6 and rows 3 to 4 make a width of 5 and a height of 2.
  EXPECT_EQ(d->getColorBoundsRect(0xff000000, 0, false), (Rectangle{2, 3, 5, 2}));
  // With true, pixels must match; opaque black occurs once, so the result is a single pixel.
  EXPECT_EQ(d->getColorBoundsRect(0xffffffff, 0xff000000, true), (Rectangle{6, 4, 1, 1}));
}

TEST_F(Pixels, CloneIsIndependentAndDisposeReleases) {
  auto d = BitmapData::create(3, 3, true, 0xff0000ff);
  auto c = d->clone();
  d->fillRect(d->rect(), 0xffff0000);
  EXPECT_EQ(c->getPixel32(1, 1), 0xff0000ffu);
  // The bitmap refers to c and does not copy it, so disposing c below also empties what the stage
  // shows.
  auto shown = Bitmap::create(c);
  stage->addChild(shown);
  EXPECT_EQ(stage->snapshot()->getPixel32(1, 1), 0xff0000ffu);
  c->dispose();
  EXPECT_TRUE(c->disposed());
  EXPECT_EQ(c->width(), 0);
  EXPECT_EQ(c->getPixel32(1, 1), 0u);
  c->fillRect({0, 0, 3, 3}, 0xffffffff);  // does nothing, does not crash
  // A disposed source copies nothing, and d keeps its red.
  d->copyPixels(*c, {0, 0, 3, 3}, {0, 0});
  EXPECT_EQ(d->getPixel32(0, 0), 0xffff0000u);
  EXPECT_EQ(stage->snapshot()->getPixel32(1, 1), 0u);
  EXPECT_DOUBLE_EQ(shown->width(), 0);
}

TEST_F(Pixels, ColourMatrixAndBlur) {
  auto d = BitmapData::create(5, 5);
  d->setPixel32(2, 2, 0xff3090f0);
  ColorMatrixFilter grey;
  const double t = 1.0 / 3;
  // The three colour rows take a third of red, green and blue: (48 + 144 + 240) / 3 = 144, or
  // 0x90. The last row passes alpha through.
  grey.matrix = {t, t, t, 0, 0, t, t, t, 0, 0, t, t, t, 0, 0, 0, 0, 0, 1, 0};
  auto out = BitmapData::create(5, 5);
  out->applyFilter(*d, d->rect(), {0, 0}, grey);
  EXPECT_EQ(out->getPixel32(2, 2), 0xff909090u);
  EXPECT_EQ(d->getPixel32(2, 2), 0xff3090f0u);  // the source stays
  BlurFilter blur;
  // Three wide and one high spreads the pixel over x 1 to 3 of its own row, at 255 / 3 = 85.
  blur.blurX = 3;
  blur.blurY = 1;
  // out still holds the opaque grey pixel. Reading 85 there afterwards shows that the filter's
  // result replaces old contents and is not blended over them.
  out->applyFilter(*d, d->rect(), {0, 0}, Filter{blur});
  EXPECT_EQ(alphaOf(out->getPixel32(2, 2)), 85u);  // a third left in the middle
  EXPECT_EQ(alphaOf(out->getPixel32(1, 2)), 85u);
  EXPECT_EQ(alphaOf(out->getPixel32(0, 2)), 0u);
  EXPECT_EQ(alphaOf(out->getPixel32(2, 1)), 0u);  // not vertically
}

// Write callback for cairo, which may hand over the image in several pieces, so data is appended.
// closure is the vector passed to the write call.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* v = static_cast<std::vector<std::uint8_t>*>(closure);
  v->insert(v->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Encodes in memory, so the decoding test needs no image on disk.
std::vector<std::uint8_t> pngOf(const BitmapData& d) {
  std::vector<std::uint8_t> bytes;
  cairo_surface_write_to_png_stream(d.surface(), appendBytes, &bytes);
  return bytes;
}

TEST_F(Pixels, PngImagesDecodeAndDamagedOnesAreRefused) {
  auto d = BitmapData::create(3, 2, true, 0xff102030);
  d->setPixel32(2, 1, 0x00000000);
  d->setPixel32(1, 1, 0x80ff0000);
  auto bytes = pngOf(*d);
  std::string why;
  auto back = BitmapData::fromPng(bytes, &why);
  ASSERT_NE(back, nullptr) << why;
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->getPixel32(0, 0), 0xff102030u);
  EXPECT_EQ(back->getPixel32(2, 1), 0u);
  EXPECT_EQ(back->getPixel32(1, 1), 0x80ff0000u);  // premultiplied in the surface, straight when read

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  };
  // 40 bytes keep the 8-byte signature and the 25-byte header chunk, then break off inside the
  // next chunk.
  auto truncated = std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 40);
  auto huge = bytes;
  // This is the top byte of the width. The header's checksum no longer matches either, yet the
  // size message is expected, so the size has to be checked before the checksum.
  huge[16] = 0x7f;  // width in the header: far beyond the limit
  auto badCrc = bytes;
  badCrc[29] ^= 0xff;  // the header's checksum
  auto badData = bytes;
  const auto idat = std::search(badData.begin(), badData.end(), std::begin("IDAT"), std::end("IDAT") - 1);
  ASSERT_NE(idat, badData.end());
  // Four type letters and the two-byte zlib header come first, so index 6 lands in the compressed
  // stream itself.
  idat[6] ^= 0x55;  // inside the compressed pixels
  // Two of the expected texts stop at the bracket, because the detail after it depends on what the
  // decoder reports.
  const Case cases[] = {{"not a PNG", {1, 2, 3}, "not a PNG"},
                        {"cut short", truncated, "damaged PNG ("},
                        {"header checksum", badCrc, "damaged PNG (IHDR: CRC error)"},
                        {"pixel data", badData, "damaged PNG ("},
                        {"too large", huge, "outside 1 to"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string msg;
    EXPECT_EQ(BitmapData::fromPng(c.bytes, &msg), nullptr);
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    EXPECT_EQ(msg.find("memory"), std::string::npos) << msg;  // the fault is in the file
  }
}

}  // namespace
