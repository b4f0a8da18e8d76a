#include "runtime/gpu/sampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using rt::Matrix;
using rt::Point;
using rt::gpu::PixelSpan;
using rt::gpu::Sampler;

constexpr int kW = 64, kH = 48;
constexpr std::uint32_t kBack = 0xFF203040;

// The samplers this machine can run: every one up to its best.
std::vector<Sampler> samplers() {
  std::vector<Sampler> all;
  for (int s = 0; s <= static_cast<int>(rt::gpu::bestSampler()); ++s) all.push_back(static_cast<Sampler>(s));
  return all;
}

// Premultiplied pixels of w x h: a gradient, see-through towards the
// bottom right, with a transparent hole.
std::vector<std::uint32_t> picture(int w, int h) {
  std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const std::uint32_t a = (i == w / 2 && j == h / 2) ? 0 : 255 - (i + j) * 90 / (w + h);
      const std::uint32_t r = a * i / w, g = a * j / h, b = a / 2;
      p[static_cast<std::size_t>(j) * w + i] = a << 24 | r << 16 | g << 8 | b;
    }
  return p;
}

// `m` maps the picture onto the target: drawn over the background within
// the given rectangle.
std::vector<std::uint32_t> draw(Sampler sampler, const std::vector<std::uint32_t>& pixels, int w, int h,
                                Matrix m, std::uint32_t mask, int x0 = 0, int y0 = 0, int x1 = kW,
                                int y1 = kH) {
  std::vector<std::uint32_t> target(static_cast<std::size_t>(kW) * kH, kBack);
  Matrix inverse = m;
  EXPECT_TRUE(inverse.invert());
  rt::gpu::drawMapped(PixelSpan{pixels.data(), w, h, w}, inverse, target.data(), kW, x0, y0, x1, y1, mask,
                      sampler);
  return target;
}

int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

Matrix placed(double rotation, double scale, double skew, double x, double y) {
  Matrix m = Matrix::rotation(rotation);
  m.a *= scale, m.b *= scale, m.d *= scale;
  m.c = m.c * scale + skew;
  m.tx = x, m.ty = y;
  return m;
}

// Every sampler gives the same pixels, bit for bit: turns, skews, a mask,
// a tint, a one-pixel-wide picture, a picture partly off the target, a
// clipped rectangle.
TEST(Sampler, EverySamplerGivesTheSamePixels) {
  struct Case {
    const char* name;
    int w, h;
    Matrix m;
    std::uint32_t mask;
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {"turned a little", 20, 16, placed(0.3, 1, 0, 20.3, 7.6), 0xFFFFFFFF, 0, 0, kW, kH},
      {"turned the other way, at half alpha", 20, 16, placed(-2.2, 1, 0, 40.5, 30.2), 0x80808080, 0, 0, kW,
       kH},
      {"turned and tinted", 17, 9, placed(1.0, 1.3, 0, 30, 2), 0xC0C06020, 0, 0, kW, kH},
      {"skewed and shrunk", 30, 30, placed(0.1, 0.6, 0.4, 10.7, 3.3), 0xFFFFFFFF, 0, 0, kW, kH},
      {"one pixel wide", 1, 20, placed(0.7, 1, 0, 30, 10), 0xFFFFFFFF, 0, 0, kW, kH},
      {"partly off the target", 40, 40, placed(0.5, 1, 0, -10.2, 25.9), 0xFFFFFFFF, 0, 0, kW, kH},
      {"clipped", 30, 20, placed(0.4, 1, 0, 20, 5), 0xFFFFFFFF, 23, 9, 41, 30},
      {"odd sides, tinted", 13, 7, placed(0.9, 1.7, 0, 30.5, 3.2), 0xE0C0A040, 0, 0, kW, kH},
      {"straight, at a fraction", 21, 11, placed(0, 1, 0, 5.3, 7.8), 0xFFFFFFFF, 0, 0, kW, kH},
      {"upside down", 25, 19, placed(3.14159, 1, 0, 50.2, 40.7), 0xFFFFFFFF, 0, 0, kW, kH},
      {"enlarged, at half alpha", 9, 6, placed(-0.25, 4.3, 0, 4, 12), 0x80808080, 0, 0, kW, kH},
      {"shrunk to a third", 90, 60, placed(0.2, 0.33, 0, 8, 6), 0xFFFFFFFF, 0, 0, kW, kH},
      {"over the right and bottom edges", 40, 30, placed(0.35, 1, 0, 38.6, 22.1), 0xFFFFFFFF, 0, 0, kW, kH},
      {"its interior cut by the rectangle", 40, 30, placed(0.2, 1, 0, 6.4, 3.3), 0xC0C0C0C0, 17, 5, 26, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> pixels = picture(c.w, c.h);
    const auto reference = draw(Sampler::scalar, pixels, c.w, c.h, c.m, c.mask, c.x0, c.y0, c.x1, c.y1);
    int drawn = 0;
    for (std::uint32_t p : reference) drawn += p != kBack;
    EXPECT_GT(drawn, 10);
    for (Sampler s : samplers()) {
      SCOPED_TRACE(static_cast<int>(s));
      const auto got = draw(s, pixels, c.w, c.h, c.m, c.mask, c.x0, c.y0, c.x1, c.y1);
      EXPECT_EQ(differing(got, reference), 0);
      // Nothing is drawn outside the rectangle.
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1) continue;
          ASSERT_EQ(got[static_cast<std::size_t>(y) * kW + x], kBack) << x << ", " << y;
        }
    }
  }
}

// Narrow pictures give interior runs (every texel inside) of one to nine
// pixels, and rows of them none at all, between edge pixels on each side;
// every sampler still gives the scalar one's pixels.
TEST(Sampler, RunsOfEveryLengthGiveTheSamePixels) {
  for (int w = 1; w <= 11; ++w)
    for (double turn : {0.0, 0.15, 0.8, 1.5707963})
      for (std::uint32_t mask : {0xFFFFFFFFu, 0x9060C0A0u}) {
        SCOPED_TRACE(testing::Message()
                     << "width " << w << " turned " << turn << " mask " << std::hex << mask);
        const int h = 5 + w % 4;
        const std::vector<std::uint32_t> pixels = picture(w, h);
        const Matrix m = placed(turn, 1, 0, 20.37 + w, 9.71);
        const auto reference = draw(Sampler::scalar, pixels, w, h, m, mask);
        for (Sampler s : samplers()) {
          SCOPED_TRACE(static_cast<int>(s));
          EXPECT_EQ(differing(draw(s, pixels, w, h, m, mask), reference), 0);
        }
      }
}

// The filter in floating point: the picture's texels weighted by how near
// the pixel's centre lies (transparent outside the picture) and blended
// over the background.
std::uint32_t idealPixel(const std::vector<std::uint32_t>& pixels, int w, int h, const Matrix& inverse, int x,
                         int y) {
  const Point p = inverse.transform({x + 0.5, y + 0.5});
  const double u = p.x - 0.5, v = p.y - 0.5;
  const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
  const double fx = u - i, fy = v - j;
  const auto texel = [&](int ti, int tj, int c) -> double {
    if (ti < 0 || tj < 0 || ti >= w || tj >= h) return 0;
    return (pixels[static_cast<std::size_t>(tj) * w + ti] >> (8 * c)) & 0xFF;
  };
  const auto sample = [&](int c) {
    return (texel(i, j, c) * (1 - fx) + texel(i + 1, j, c) * fx) * (1 - fy) +
           (texel(i, j + 1, c) * (1 - fx) + texel(i + 1, j + 1, c) * fx) * fy;
  };
  const double alpha = sample(3);
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const double back = (kBack >> (8 * c)) & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround(std::min(255.0, sample(c) + back * (1 - alpha / 255))))
           << (8 * c);
  }
  return out;
}

// Every pixel, the edges' ones too, is within a few levels of the filter
// worked out in floating point: nothing of the picture is left out at its
// edges, nothing drawn where it does not reach.
TEST(Sampler, EveryPixelIsNearTheIdealFilter) {
  const Matrix placements[] = {placed(0.3, 1, 0, 20.3, 7.6),   placed(-2.2, 1, 0, 40.5, 30.2),
                               placed(1.0, 1.3, 0, 30, 2),     placed(0.1, 0.6, 0.4, 10.7, 3.3),
                               placed(0.5, 1, 0, -10.2, 25.9), placed(1.5707963, 1, 0, 40.4, 1.5)};
  const int w = 23, h = 17;
  const std::vector<std::uint32_t> pixels = picture(w, h);
  for (const Matrix& m : placements) {
    Matrix inverse = m;
    ASSERT_TRUE(inverse.invert());
    for (Sampler s : samplers()) {
      SCOPED_TRACE(static_cast<int>(s));
      const auto got = draw(s, pixels, w, h, m, 0xFFFFFFFF);
      int far = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const std::uint32_t want = idealPixel(pixels, w, h, inverse, x, y);
          const std::uint32_t v = got[static_cast<std::size_t>(y) * kW + x];
          for (int c = 0; c < 32; c += 8) {
            const int d = static_cast<int>((v >> c) & 0xFF) - static_cast<int>((want >> c) & 0xFF);
            far += std::abs(d) > 4;
          }
        }
      EXPECT_EQ(far, 0) << "at " << m.tx << ", " << m.ty;
    }
  }
}

// An opaque picture of one colour turned: a pixel whose centre lies well
// inside the quad is that colour exactly, one well outside is untouched,
// and the pixels of the edge lie between the two.
TEST(Sampler, ATurnedPictureCoversItsQuadAndNothingElse) {
  const int w = 24, h = 18;
  const std::uint32_t colour = 0xFFE08010;
  const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, colour);
  const Matrix m = placed(0.6, 1, 0, 30.4, 4.3);
  Matrix inverse = m;
  ASSERT_TRUE(inverse.invert());
  for (Sampler s : samplers()) {
    SCOPED_TRACE(static_cast<int>(s));
    const auto got = draw(s, pixels, w, h, m, 0xFFFFFFFF);
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Point p = inverse.transform({x + 0.5, y + 0.5});
        const double depth = std::min({p.x, p.y, w - p.x, h - p.y});  // inside when positive
        const std::uint32_t v = got[static_cast<std::size_t>(y) * kW + x];
        if (depth > 1) {
          ASSERT_EQ(v, colour) << x << ", " << y;
          ++inside;
        } else if (depth < -1) {
          ASSERT_EQ(v, kBack) << x << ", " << y;
          ++outside;
        } else {
          const int green = static_cast<int>((v >> 8) & 0xFF);
          EXPECT_GE(green, 0x30) << x << ", " << y;
          EXPECT_LE(green, 0x80) << x << ", " << y;
        }
      }
    EXPECT_GT(inside, w * h / 2);
    EXPECT_GT(outside, kW * kH / 2);
  }
}

// A mapping that is not a number, infinite, or shrinks the picture below a
// millionth of a pixel draws nothing, whichever sampler runs.
TEST(Sampler, ADegenerateMappingDrawsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const Matrix cases[] = {{nan, 0, 0, 1, 0, 0},
                          {1, 0, 0, 1, inf, 0},
                          {1e9, 1e9, -1e9, 1e9, 0, 0},
                          {1, 0.5, -0.5, 1, -1e300, 1e300}};
  const std::vector<std::uint32_t> pixels = picture(8, 8);
  for (const Matrix& inverse : cases)
    for (Sampler s : samplers()) {
      std::vector<std::uint32_t> target(static_cast<std::size_t>(kW) * kH, kBack);
      rt::gpu::drawMapped(PixelSpan{pixels.data(), 8, 8, 8}, inverse, target.data(), kW, 0, 0, kW, kH,
                          0xFFFFFFFF, s);
      int drawn = 0;
      for (std::uint32_t p : target) drawn += p != kBack;
      EXPECT_EQ(drawn, 0) << inverse.a << " " << inverse.tx << " sampler " << static_cast<int>(s);
    }
}

}  // namespace
