/*
 * Checks rt::gpu::drawDoubled, which draws a picture at twice its size, against a separate
 * calculation in floating point. For each entry of kCases, picture() makes the source, drawn()
 * runs the code under test on a target filled with kBack, and expected() works out single pixels.
 * One test compares the two and checks that pixels outside the picture or the clip keep the
 * background; another holds the vector path to the scalar path. The last one covers empty input.
 */
#include "runtime/gpu/doubler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using rt::gpu::PixelSpan;

// The background is opaque and its colour channels differ, so a swapped channel or a stray write
// shows.
constexpr int kW = 48, kH = 40;
constexpr std::uint32_t kBack = 0xFF203040;

// Premultiplied pixels of w x h: red across, green down, see-through
// towards the bottom right, one transparent texel; `opaque` keeps every
// alpha at 255.
std::vector<std::uint32_t> picture(int w, int h, bool opaque) {
  std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // i + j stays below w + h, so less than 150 is taken off and alpha stays above 105. In a 17
      // x 13 picture the last texel gets 255 - 28 * 150 / 30 = 115.
      std::uint32_t a = opaque ? 255 : 255 - (i + j) * 150 / (w + h);
      if (!opaque && i == w / 2 && j == h / 2) a = 0;
      // Scaling by alpha keeps each colour channel at or below it, as premultiplied pixels
      // require.
      const std::uint32_t r = a * (i * 37 % 256) / 255, g = a * (j * 53 % 256) / 255, b = a * 3 / 4;
      p[static_cast<std::size_t>(j) * w + i] = a << 24 | r << 16 | g << 8 | b;
    }
  return p;
}

struct Case {
  const char* name;
  int w, h;
  int left, top;
  // Multiplies channel by channel, 0xFF meaning unchanged; its alpha also decides how much
  // background shows through.
  std::uint32_t mask;
  bool opaque;
  // Half-open: x1 and y1 are the first column and row not drawn.
  int x0, y0, x1, y1;  // the clip
};

std::vector<std::uint32_t> drawn(const Case& c, const std::vector<std::uint32_t>& pixels, bool simd) {
  std::vector<std::uint32_t> target(static_cast<std::size_t>(kW) * kH, kBack);
  // The opaque flag is passed only with a full mask. The tinted opaque picture has mask alpha
  // 0xC0, so the background must still show through it.
  rt::gpu::drawDoubled(PixelSpan{pixels.data(), c.w, c.h, c.w}, target.data(), kW, c.left, c.top, c.x0, c.y0,
                       c.x1, c.y1, c.mask, c.opaque && c.mask == 0xFFFFFFFFu, simd);
  return target;
}

double channelOf(std::uint32_t p, int c) { return double((p >> (8 * c)) & 0xFF); }

// What a bilinear scale by 2 shows at target pixel (x, y), worked out from
// where the pixel's centre falls on the picture, the edges repeated, laid
// over the background through the mask.
std::uint32_t expected(const Case& c, const std::vector<std::uint32_t>& pixels, int x, int y) {
  // With left = 4, target x = 5 gives u = 0.25: three quarters of texel 0 and one quarter of texel
  // 1.
  const double u = (x + 0.5 - c.left) / 2 - 0.5, v = (y + 0.5 - c.top) / 2 - 0.5;
  // floor, not a plain cast: x = 4 gives u = -0.25, which must become i = -1 with fu = 0.75. A
  // cast would give i = 0 and a negative weight.
  const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
  const double fu = u - i, fv = v - j;
  auto texel = [&](int a, int b) {
    a = std::clamp(a, 0, c.w - 1), b = std::clamp(b, 0, c.h - 1);
    return pixels[static_cast<std::size_t>(b) * c.w + a];
  };
  double s[4];
  for (int ch = 0; ch < 4; ++ch)
    s[ch] = (1 - fv) * ((1 - fu) * channelOf(texel(i, j), ch) + fu * channelOf(texel(i + 1, j), ch)) +
            fv * ((1 - fu) * channelOf(texel(i, j + 1), ch) + fu * channelOf(texel(i + 1, j + 1), ch));
  std::uint32_t out = 0;
  for (int ch = 0; ch < 4; ++ch) {
    const double m = channelOf(c.mask, ch) / 255;
    // Premultiplied source-over: the masked source is added as it is, and the background is
    // weighted by what the masked alpha leaves.
    const double level = s[ch] * m + channelOf(kBack, ch) * (1 - s[3] * m / 255);
    out |= static_cast<std::uint32_t>(std::clamp(std::lround(level), 0L, 255L)) << (8 * ch);
  }
  return out;
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int ch = 0; ch < 4; ++ch)
    if (std::abs(int((a >> (8 * ch)) & 0xFF) - int((b >> (8 * ch)) & 0xFF)) > tolerance) return false;
  return true;
}

const Case kCases[] = {
    {"soft, whole", 17, 13, 4, 3, 0xFFFFFFFF, false, 0, 0, kW, kH},
    {"opaque, written in place", 17, 13, 5, 2, 0xFFFFFFFF, true, 0, 0, kW, kH},
    {"one texel", 1, 1, 10, 10, 0xFFFFFFFF, false, 0, 0, kW, kH},
    {"one texel wide", 1, 9, 7, 1, 0xFFFFFFFF, false, 0, 0, kW, kH},
    {"two texels high", 11, 2, 3, 20, 0xFFFFFFFF, false, 0, 0, kW, kH},
    {"at half alpha", 13, 11, 0, 0, 0x80808080, false, 0, 0, kW, kH},
    {"tinted", 13, 11, 9, 4, 0xC0C06020, true, 0, 0, kW, kH},
    {"clipped at odd pixels", 17, 13, 4, 3, 0xFFFFFFFF, false, 7, 6, 30, 21},
    {"a clip one pixel wide", 17, 13, 4, 3, 0xFFFFFFFF, false, 15, 0, 16, kH},
    {"partly off the target", 30, 25, -9, -7, 0xFFFFFFFF, false, 0, 0, kW, kH},
    {"reaching past the right edge", 30, 25, 21, 15, 0xFFFFFFFF, false, 0, 0, kW, kH},
    {"wide, from an odd place", 40, 3, -13, 5, 0xFFFFFFFF, false, 0, 0, kW, kH},
    {"wide and opaque, clipped at both ends", 30, 6, 1, 2, 0xFFFFFFFF, true, 3, 0, 45, kH},
    {"wide and tinted, clipped to its middle", 26, 4, -2, 9, 0xC0C06020, false, 9, 0, 30, kH},
};

// Every target pixel the picture covers is what a bilinear scale by two
// shows, within a level of rounding; nothing else changes.
TEST(Doubler, ADoubledPictureIsItsBilinearScaleByTwoAndTouchesNothingElse) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto pixels = picture(c.w, c.h, c.opaque);
    const auto got = drawn(c, pixels, true);
    int covered = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::uint32_t p = got[static_cast<std::size_t>(y) * kW + x];
        // The clip and the doubled rectangle intersected. "Clipped at odd pixels" leaves x from 7
        // to 29 and y from 6 to 20.
        const bool inside = x >= std::max(c.x0, c.left) && x < std::min(c.x1, c.left + 2 * c.w) &&
                            y >= std::max(c.y0, c.top) && y < std::min(c.y1, c.top + 2 * c.h);
        if (!inside) {
          ASSERT_EQ(p, kBack) << x << ", " << y;
          continue;
        }
        ++covered;
        ASSERT_TRUE(near(p, expected(c, pixels, x, y), 1))
            << x << ", " << y << ": " << std::hex << p << " against " << expected(c, pixels, x, y);
      }
    // Fails a case whose clip misses the picture, which would otherwise compare nothing but
    // background.
    EXPECT_GT(covered, 0);
  }
}

// The SSE2 path and the scalar path give the same pixels, bit for bit.
TEST(Doubler, TheVectorAndScalarPathsAgreeToTheBit) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto pixels = picture(c.w, c.h, c.opaque);
    EXPECT_EQ(drawn(c, pixels, true), drawn(c, pixels, false));
  }
}

TEST(Doubler, NoPictureOrAnEmptyClipDrawsNothing) {
  std::vector<std::uint32_t> target(static_cast<std::size_t>(kW) * kH, kBack);
  const auto pixels = picture(4, 4, false);
  rt::gpu::drawDoubled(PixelSpan{}, target.data(), kW, 0, 0, 0, 0, kW, kH, 0xFFFFFFFF, false);
  rt::gpu::drawDoubled(PixelSpan{pixels.data(), 4, 4, 4}, target.data(), kW, 0, 0, 10, 10, 10, 20, 0xFFFFFFFF,
                       false);
  // This clip ends at 20, just where the picture begins, so an end taken as inclusive would draw a
  // pixel.
  rt::gpu::drawDoubled(PixelSpan{pixels.data(), 4, 4, 4}, target.data(), kW, 20, 20, 0, 0, 20, 20, 0xFFFFFFFF,
                       false);
  EXPECT_TRUE(std::all_of(target.begin(), target.end(), [](std::uint32_t p) { return p == kBack; }));
}

}  // namespace
