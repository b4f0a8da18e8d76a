// The turned-picture sampler.
//
// Sections: rows (where a row meets the picture) · texels · the scalar
// sampler · the SSE2 sampler · choosing.
//
// Every sampler computes, for a target pixel, the picture position of its
// centre in 16.16 fixed point, the four texels around it (transparent
// outside the picture) and their sum weighted by 7-bit fractions, then
// blends that over the target: out = src·mask + dst·(255 − alpha·mask),
// each product divided by 255 with rounding. The integer sums are the same
// whichever order the two directions are weighted in, so the samplers agree
// to the bit.
#include "runtime/gpu/sampler.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::gpu {
namespace {

constexpr double kFixed = 65536.0;

// --- Rows
// -----------------------------------------------------------------------

// Narrows [begin, end) to the x where lo < f0 + df·x < hi, give or take a
// pixel (the pixels at the ends sample transparent texels and change
// nothing).
void narrow(double f0, double df, double lo, double hi, int& begin, int& end) {
  if (std::abs(df) < 1e-12) {
    if (f0 <= lo || f0 >= hi) end = begin;
    return;
  }
  double a = (lo - f0) / df, b = (hi - f0) / df;
  if (a > b) std::swap(a, b);
  begin = std::max(begin, static_cast<int>(std::clamp(std::floor(a), -1e9, 1e9)));
  end = std::min(end, static_cast<int>(std::clamp(std::ceil(b), -1e9, 1e9)) + 1);
}

// One target row: the pixels [begin, end) that may meet the picture, and
// the picture position (16.16, shifted half a texel so the texel at its
// integer part is the top left one) of the first one's centre.
struct Row {
  int begin = 0, end = 0;
  std::int64_t s = 0, t = 0;
};

struct Walk {
  std::int64_t ds = 0, dt = 0;  // per pixel along a row

  Walk(const Matrix& inverse) : ds(std::llround(inverse.a * kFixed)), dt(std::llround(inverse.b * kFixed)) {}

  static Row row(const PixelSpan& src, const Matrix& inv, int y, int x0, int x1) {
    // The texel-space position of pixel x's centre: s0 + a·x, t0 + b·x.
    const double s0 = inv.a * 0.5 + inv.c * (y + 0.5) + inv.tx - 0.5;
    const double t0 = inv.b * 0.5 + inv.d * (y + 0.5) + inv.ty - 0.5;
    Row r{x0, x1};
    narrow(s0, inv.a, -1, src.width, r.begin, r.end);
    narrow(t0, inv.b, -1, src.height, r.begin, r.end);
    r.begin = std::max(r.begin, x0);
    r.end = std::min(r.end, x1);
    r.s = std::llround((s0 + inv.a * r.begin) * kFixed);
    r.t = std::llround((t0 + inv.b * r.begin) * kFixed);
    return r;
  }
};

// --- Texels
// -----------------------------------------------------------------------

// The four texels around (i, j) .. (i + 1, j + 1): top left, top right,
// bottom left, bottom right; transparent outside the picture.
struct Quad {
  std::uint32_t tl, tr, bl, br;
};

inline std::uint32_t texel(const PixelSpan& p, int i, int j) {
  return static_cast<unsigned>(i) < static_cast<unsigned>(p.width) &&
                 static_cast<unsigned>(j) < static_cast<unsigned>(p.height)
             ? p.pixels[static_cast<std::ptrdiff_t>(j) * p.stride + i]
             : 0u;
}

inline bool inside(const PixelSpan& p, int i, int j) {
  return static_cast<unsigned>(i) < static_cast<unsigned>(p.width - 1) &&
         static_cast<unsigned>(j) < static_cast<unsigned>(p.height - 1);
}

inline Quad quadAt(const PixelSpan& p, int i, int j) {
  if (inside(p, i, j)) {
    const std::uint32_t* q = p.pixels + static_cast<std::ptrdiff_t>(j) * p.stride + i;
    return {q[0], q[1], q[p.stride], q[p.stride + 1]};
  }
  return {texel(p, i, j), texel(p, i + 1, j), texel(p, i, j + 1), texel(p, i + 1, j + 1)};
}

inline int weightOf(std::int64_t fixed) { return static_cast<int>((fixed >> 9) & 0x7F); }
inline int indexOf(std::int64_t fixed) { return static_cast<int>(fixed >> 16); }

// --- The scalar sampler
// -----------------------------------------------------------

inline std::uint32_t div255(std::uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

inline std::uint32_t channel(std::uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

std::uint32_t bilinear(const Quad& q, int wx, int wy) {
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const std::uint32_t top = channel(q.tl, c) * (128 - wx) + channel(q.tr, c) * wx;
    const std::uint32_t bottom = channel(q.bl, c) * (128 - wx) + channel(q.br, c) * wx;
    out |= ((top * (128 - wy) + bottom * wy) >> 14) << (8 * c);
  }
  return out;
}

std::uint32_t over(std::uint32_t src, std::uint32_t dst, std::uint32_t mask) {
  const std::uint32_t alpha = src >> 24;
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    std::uint32_t s = channel(src, c), a = alpha;
    if (mask != 0xFFFFFFFFu) {
      s = div255(s * channel(mask, c));
      a = div255(alpha * channel(mask, c));
    }
    out |= std::min<std::uint32_t>(255, s + div255(channel(dst, c) * (255 - a))) << (8 * c);
  }
  return out;
}

void drawScalar(const PixelSpan& src, const Walk& walk, const Row& r, std::uint32_t* row,
                std::uint32_t mask) {
  std::int64_t s = r.s, t = r.t;
  for (int x = r.begin; x < r.end; ++x, s += walk.ds, t += walk.dt) {
    const Quad q = quadAt(src, indexOf(s), indexOf(t));
    if ((q.tl | q.tr | q.bl | q.br) == 0) continue;
    row[x] = over(bilinear(q, weightOf(s), weightOf(t)), row[x], mask);
  }
}

// --- The SSE2 sampler
// ------------------------------------------------------------

#if defined(__SSE2__)

// The texel rows of a pixel: top left and right, bottom left and right, in
// the low halves.
struct Rows128 {
  __m128i top, bottom;
};

inline Rows128 rowsAt(const PixelSpan& p, int i, int j) {
  if (inside(p, i, j)) {
    const std::uint32_t* q = p.pixels + static_cast<std::ptrdiff_t>(j) * p.stride + i;
    return {_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + p.stride))};
  }
  const Quad q = quadAt(p, i, j);
  return {_mm_set_epi32(0, 0, static_cast<int>(q.tr), static_cast<int>(q.tl)),
          _mm_set_epi32(0, 0, static_cast<int>(q.br), static_cast<int>(q.bl))};
}

// One pixel's filtered channels as four 32-bit lanes.
// Pairs of 7-bit weights (128 - w, w), four times over, by w.
struct WeightTable {
  alignas(16) std::int16_t w[128][8];
  WeightTable() {
    for (int i = 0; i < 128; ++i)
      for (int k = 0; k < 8; k += 2)
        w[i][k] = static_cast<std::int16_t>(128 - i), w[i][k + 1] = static_cast<std::int16_t>(i);
  }
};
const WeightTable kWeights;

inline __m128i sample(const Rows128& rows, int wx, int wy) {
  const __m128i zero = _mm_setzero_si128();
  // Top and bottom texel of each channel side by side, weighted down.
  const __m128i tb = _mm_unpacklo_epi8(rows.top, rows.bottom);
  const __m128i wv = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.w[wy]));
  const __m128i left = _mm_madd_epi16(_mm_unpacklo_epi8(tb, zero), wv);
  const __m128i right = _mm_madd_epi16(_mm_unpackhi_epi8(tb, zero), wv);
  // Left and right of each channel side by side, weighted across.
  const __m128i lr = _mm_packs_epi32(left, right);
  const __m128i pairs = _mm_unpacklo_epi16(lr, _mm_unpackhi_epi64(lr, lr));
  const __m128i wh = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.w[wx]));
  return _mm_srli_epi32(_mm_madd_epi16(pairs, wh), 14);
}

inline __m128i div255x8(__m128i v) {
  return _mm_mulhi_epu16(_mm_add_epi16(v, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Two filtered pixels (16-bit channels) over two target pixels.
inline __m128i over2(__m128i src, __m128i dst8, bool masked, __m128i mask16) {
  __m128i alpha =
      _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  if (masked) {
    alpha = div255x8(_mm_mullo_epi16(alpha, mask16));
    src = div255x8(_mm_mullo_epi16(src, mask16));
  }
  // Both opaque (the inside of most pictures): the target is covered.
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(alpha, _mm_set1_epi16(255))) == 0xFFFF)
    return _mm_packus_epi16(src, src);
  const __m128i dst = _mm_unpacklo_epi8(dst8, _mm_setzero_si128());
  const __m128i out =
      _mm_add_epi16(src, div255x8(_mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha))));
  return _mm_packus_epi16(out, out);
}

// The pixels [begin, end) of a row, two at a time; (s, t) is the first
// one's picture position.
void drawSse2(const PixelSpan& src, const Walk& walk, std::int64_t s, std::int64_t t, std::uint32_t* row,
              int begin, int end, std::uint32_t mask) {
  const bool masked = mask != 0xFFFFFFFFu;
  const __m128i m8 = _mm_cvtsi32_si128(static_cast<int>(mask));
  const __m128i mask16 = _mm_unpacklo_epi8(_mm_unpacklo_epi32(m8, m8), _mm_setzero_si128());
  int x = begin;
  for (; x + 1 < end; x += 2) {
    const __m128i a = sample(rowsAt(src, indexOf(s), indexOf(t)), weightOf(s), weightOf(t));
    s += walk.ds, t += walk.dt;
    const __m128i b = sample(rowsAt(src, indexOf(s), indexOf(t)), weightOf(s), weightOf(t));
    s += walk.ds, t += walk.dt;
    auto* out = reinterpret_cast<__m128i*>(row + x);
    _mm_storel_epi64(out, over2(_mm_packs_epi32(a, b), _mm_loadl_epi64(out), masked, mask16));
  }
  if (x < end) {
    const __m128i a = sample(rowsAt(src, indexOf(s), indexOf(t)), weightOf(s), weightOf(t));
    const __m128i out =
        over2(_mm_packs_epi32(a, a), _mm_cvtsi32_si128(static_cast<int>(row[x])), masked, mask16);
    row[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(out));
  }
}

#endif

}  // namespace

// --- Choosing
// --------------------------------------------------------------------

Sampler bestSampler() {
#if defined(__SSE2__)
  return Sampler::sse2;
#else
  return Sampler::scalar;
#endif
}

void drawMapped(const PixelSpan& src, const Matrix& inverse, std::uint32_t* target, int stride, int x0,
                int y0, int x1, int y1, std::uint32_t mask, Sampler sampler) {
  if (!src.pixels || src.width <= 0 || src.height <= 0 || !target || x1 <= x0 || y1 <= y0) return;
  const Matrix& m = inverse;
  // Not a number, or a picture shrunk below a millionth of a pixel a texel
  // (nothing of it shows, and its walk would leave 16.16 fixed point).
  if (!std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty)) return;
  if (std::max({std::abs(m.a), std::abs(m.b), std::abs(m.c), std::abs(m.d)}) > 1e6) return;
  const Walk walk(inverse);
  for (int y = y0; y < y1; ++y) {
    const Row r = Walk::row(src, inverse, y, x0, x1);
    if (r.end <= r.begin) continue;
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * stride;
    switch (sampler) {
#if defined(__SSE2__)
      case Sampler::sse2:
        drawSse2(src, walk, r.s, r.t, row, r.begin, r.end, mask);
        break;
#endif
      default:
        drawScalar(src, walk, r, row, mask);
    }
  }
}

}  // namespace rt::gpu
