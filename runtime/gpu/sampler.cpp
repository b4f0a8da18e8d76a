// The turned-picture sampler.
//
// Sections: rows (where a row meets the picture) · texels · the scalar
// sampler · the SSE2 sampler · the AVX2 sampler · choosing.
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

#include "runtime/gpu/blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZM_SAMPLER_AVX2 1
#include <immintrin.h>
#endif

namespace rt::gpu {
namespace {

constexpr double kFixed = 65536.0;

// --- Rows
// -----------------------------------------------------------------------

// Rounded half away from zero (a value well within 64 bits).
inline std::int64_t fixedOf(double v) {
  return static_cast<std::int64_t>(v < 0 ? v * kFixed - 0.5 : v * kFixed + 0.5);
}

// One direction of the inverse mapping along a row: f0 + df·x at pixel x.
struct Line {
  double perStep = 0;  // 1 / df (0 when df is next to nothing)
  // Two pixels beyond the row's rectangle [x0, x1) on each side: rounding
  // a value within it down or up is a cut towards zero from there.
  int left = 0, right = 0;

  Line(double step, int x0, int x1)
      : perStep(std::abs(step) < 1e-12 ? 0 : 1 / step), left(x0 - 2), right(x1 + 2) {}

  int floorOf(double v) const { return static_cast<int>(v - left) + left; }
  int ceilOf(double v) const { return right - static_cast<int>(right - v); }

  // Narrows [begin, end) to the x where lo <= f0 + df·x <= hi, rounded
  // outwards (holding every such x) or inwards (holding no other).
  void keep(double f0, double lo, double hi, bool outwards, int& begin, int& end) const {
    if (perStep == 0) {
      if (!(f0 >= lo && f0 <= hi)) end = begin;
      return;
    }
    double a = (lo - f0) * perStep, b = (hi - f0) * perStep;
    if (a > b) std::swap(a, b);
    // Within the row first, so the casts stay within int and cut positive
    // values.
    a = std::clamp(a, begin - 1.0, end + 1.0);
    b = std::clamp(b, begin - 1.0, end + 1.0);
    begin = std::max(begin, outwards ? floorOf(a) : ceilOf(a));
    end = std::max(begin, std::min(end, (outwards ? ceilOf(b) : floorOf(b)) + 1));
  }
};

// One target row: the pixels [begin, end) that may meet the picture, the
// picture position (16.16, shifted half a texel so the texel at its integer
// part is the top left one) of the first one's centre, and the pixels
// [inBegin, inEnd) whose four texels all lie inside the picture (not
// always every one of those: the pixels next to that run may go the
// careful way too).
struct Row {
  int begin = 0, end = 0;
  std::int64_t s = 0, t = 0;
  int inBegin = 0, inEnd = 0;
};

struct Walk {
  std::int64_t ds = 0, dt = 0;  // per pixel along a row
  Line s, t;
  // How far (in texels) the fixed-point walk may stray from the exact
  // position over a row: half a unit where it starts, half a unit a pixel.
  double slack;

  Walk(const Matrix& inverse, int x0, int x1)
      : ds(std::llround(inverse.a * kFixed)),
        dt(std::llround(inverse.b * kFixed)),
        s(inverse.a, x0, x1),
        t(inverse.b, x0, x1),
        slack((2.0 + x1 - x0) / kFixed) {}

  // The pixels of row y within [x0, x1) with a texel inside the picture
  // (a few more at most), and those with all four inside.
  Row row(const PixelSpan& src, const Matrix& inv, int y, int x0, int x1) const {
    // The texel-space position of pixel x's centre: s0 + a·x, t0 + b·x.
    const double s0 = inv.a * 0.5 + inv.c * (y + 0.5) + inv.tx - 0.5;
    const double t0 = inv.b * 0.5 + inv.d * (y + 0.5) + inv.ty - 0.5;
    Row r{x0, x1};
    s.keep(s0, -1 - slack, src.width + slack, true, r.begin, r.end);
    t.keep(t0, -1 - slack, src.height + slack, true, r.begin, r.end);
    if (r.end <= r.begin) return r;
    r.s = fixedOf(s0 + inv.a * r.begin);
    r.t = fixedOf(t0 + inv.b * r.begin);
    r.inBegin = r.begin, r.inEnd = r.end;
    const double lastS = src.width - 1 - 1 / kFixed, lastT = src.height - 1 - 1 / kFixed;
    s.keep(s0, slack, lastS - slack, false, r.inBegin, r.inEnd);
    t.keep(t0, slack, lastT - slack, false, r.inBegin, r.inEnd);
    return r;
  }

  // The pixels [begin, end) of row `r`.
  Row part(const Row& r, int begin, int end) const {
    return {begin, end, r.s + (begin - r.begin) * ds, r.t + (begin - r.begin) * dt};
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

using blend::channel;
using blend::div255;

std::uint32_t bilinear(const Quad& q, int wx, int wy) {
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const std::uint32_t top = channel(q.tl, c) * (128 - wx) + channel(q.tr, c) * wx;
    const std::uint32_t bottom = channel(q.bl, c) * (128 - wx) + channel(q.br, c) * wx;
    out |= ((top * (128 - wy) + bottom * wy) >> 14) << (8 * c);
  }
  return out;
}

using blend::over;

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

// Two filtered pixels (16-bit channels) over two target pixels.
inline __m128i over2(__m128i src, __m128i dst8, bool masked, __m128i mask16) {
  __m128i alpha = blend::alphas(src);
  blend::throughMask(src, alpha, masked, mask16);
  // Both opaque (the inside of most pictures): the target is covered.
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(alpha, _mm_set1_epi16(255))) == 0xFFFF)
    return _mm_packus_epi16(src, src);
  const __m128i out = blend::onto(src, alpha, _mm_unpacklo_epi8(dst8, _mm_setzero_si128()));
  return _mm_packus_epi16(out, out);
}

// The pixels [begin, end) of a row, two at a time; (s, t) is the first
// one's picture position.
void drawSse2(const PixelSpan& src, const Walk& walk, const Row& r, std::uint32_t* row, std::uint32_t mask) {
  std::int64_t s = r.s, t = r.t;
  const int begin = r.begin, end = r.end;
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

// --- The AVX2 sampler
// ------------------------------------------------------------
//
// The interior run of a row (every pixel's four texels inside the picture)
// is drawn eight pixels a step with no bounds checks; the pixels before and
// after it, a few a row, go through the SSE2 sampler. A step holds pixels
// k and k + 4 in the two halves of a register, so every shuffle stays in
// its half. Each pixel's texels (top pair, bottom pair) are put channel by
// channel side by side and weighted across with one unsigned-by-signed
// byte multiply-add: the texels are taken less 128 so they fit signed
// bytes and the 7-bit weights fit unsigned ones, which keeps each sum
// within 16 bits, and the 128·128 taken off is added back after the
// weighting down. The sums are those of the other samplers.

#if defined(ZM_SAMPLER_AVX2) && defined(__SSE2__)

#define ZM_AVX2 __attribute__((target("avx2")))

ZM_AVX2 inline __m256i div255x16(__m256i v) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(v, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Two pixels' texels (tl, tr, bl, br in each half) filtered with the
// weights in `across` (bytes 128 - wx, wx) and `down` (words 128 - wy, wy):
// each channel less 128, as four 32-bit lanes a half.
ZM_AVX2 inline __m256i filter2(__m256i quads, __m256i across, __m256i down) {
  const __m256i byChannel = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8,
                                             12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  const __m256i texels = _mm256_xor_si256(_mm256_shuffle_epi8(quads, byChannel), _mm256_set1_epi8(-128));
  const __m256i rows = _mm256_maddubs_epi16(across, texels);  // top and bottom, less 128·128
  return _mm256_srai_epi32(_mm256_madd_epi16(rows, down), 14);
}

// Eight filtered pixels (16-bit channels: 0, 1, 4, 5 in `a`, 2, 3, 6, 7 in
// `b`) over eight target pixels.
ZM_AVX2 inline __m256i over8(__m256i a, __m256i b, __m256i dst8, bool masked, __m256i mask16) {
  const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7,
                                          6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  __m256i alphaA = _mm256_shuffle_epi8(a, spread), alphaB = _mm256_shuffle_epi8(b, spread);
  if (masked) {
    alphaA = div255x16(_mm256_mullo_epi16(alphaA, mask16));
    alphaB = div255x16(_mm256_mullo_epi16(alphaB, mask16));
    a = div255x16(_mm256_mullo_epi16(a, mask16));
    b = div255x16(_mm256_mullo_epi16(b, mask16));
  }
  const __m256i full = _mm256_set1_epi16(255);
  // All eight opaque (the inside of most pictures): the target is covered.
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_and_si256(alphaA, alphaB), full)) == -1)
    return _mm256_packus_epi16(a, b);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i dstA = _mm256_unpacklo_epi8(dst8, zero), dstB = _mm256_unpackhi_epi8(dst8, zero);
  a = _mm256_add_epi16(a, div255x16(_mm256_mullo_epi16(dstA, _mm256_sub_epi16(full, alphaA))));
  b = _mm256_add_epi16(b, div255x16(_mm256_mullo_epi16(dstB, _mm256_sub_epi16(full, alphaB))));
  return _mm256_packus_epi16(a, b);
}

// The texels of pixels k and k + 4: top pair and bottom pair each.
ZM_AVX2 inline __m256i quadsOf(const std::uint32_t* pixels, std::ptrdiff_t stride, const std::int32_t* at,
                               int k) {
  const auto pair = [&](int lane) {
    const std::uint32_t* q = pixels + at[lane];
    const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q));
    return _mm_castps_si128(_mm_loadh_pi(_mm_castsi128_ps(top), reinterpret_cast<const __m64*>(q + stride)));
  };
  return _mm256_inserti128_si256(_mm256_castsi128_si256(pair(k)), pair(k + 4), 1);
}

// Walks the interior run of a row eight pixels a step.
struct Interior8 {
  const std::uint32_t* pixels;
  std::ptrdiff_t stride;
  bool masked;
  __m256i mask16;
  __m256i s, t, ds8, dt8;  // 16.16 positions of the step's pixels, and the step

  // Pixels `lanes` (1 to 8, all 8 unless kPart) of the step at `out`, then
  // steps on.
  template <bool kPart>
  ZM_AVX2 void draw(std::uint32_t* out, int lanes) {
    const __m256i frac = _mm256_set1_epi32(127);
    const __m256i i = _mm256_srai_epi32(s, 16), j = _mm256_srai_epi32(t, 16);
    __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(j, _mm256_set1_epi32(static_cast<int>(stride))), i);
    const __m256i valid =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(lanes), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    if (kPart) at = _mm256_and_si256(at, valid);  // the pixels past the run read texel 0
    alignas(32) std::int32_t offsets[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), at);
    // Read back from memory: cheaper here than eight lane extracts.
    asm volatile("" : : "r"(offsets) : "memory");
    const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(s, 9), frac);
    const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(t, 9), frac);
    s = _mm256_add_epi32(s, ds8), t = _mm256_add_epi32(t, dt8);
    const __m256i q0 = quadsOf(pixels, stride, offsets, 0);
    const __m256i q1 = quadsOf(pixels, stride, offsets, 1);
    const __m256i q2 = quadsOf(pixels, stride, offsets, 2);
    const __m256i q3 = quadsOf(pixels, stride, offsets, 3);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(q0, q1), _mm256_or_si256(q2, q3));
    if (_mm256_testz_si256(any, any)) return;  // all transparent: nothing changes
    // Weight pairs: bytes (128 - wx, wx) twice a lane, words (128 - wy, wy).
    const __m256i w128 = _mm256_set1_epi32(128);
    const __m256i px = _mm256_or_si256(_mm256_sub_epi32(w128, wx), _mm256_slli_epi32(wx, 8));
    const __m256i across = _mm256_or_si256(px, _mm256_slli_epi32(px, 16));
    const __m256i down = _mm256_or_si256(_mm256_sub_epi32(w128, wy), _mm256_slli_epi32(wy, 16));
    const __m256i c0 = filter2(q0, _mm256_shuffle_epi32(across, 0x00), _mm256_shuffle_epi32(down, 0x00));
    const __m256i c1 = filter2(q1, _mm256_shuffle_epi32(across, 0x55), _mm256_shuffle_epi32(down, 0x55));
    const __m256i c2 = filter2(q2, _mm256_shuffle_epi32(across, 0xAA), _mm256_shuffle_epi32(down, 0xAA));
    const __m256i c3 = filter2(q3, _mm256_shuffle_epi32(across, 0xFF), _mm256_shuffle_epi32(down, 0xFF));
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i a = _mm256_add_epi16(_mm256_packs_epi32(c0, c1), half);
    const __m256i b = _mm256_add_epi16(_mm256_packs_epi32(c2, c3), half);
    auto* target = reinterpret_cast<__m256i*>(out);
    if (!kPart) {
      _mm256_storeu_si256(target, over8(a, b, _mm256_loadu_si256(target), masked, mask16));
    } else {
      auto* where = reinterpret_cast<int*>(out);
      _mm256_maskstore_epi32(where, valid, over8(a, b, _mm256_maskload_epi32(where, valid), masked, mask16));
    }
  }
};

// The low 32 bits of a fixed-point position: the interior's positions lie
// within 32 bits, and sums of low halves wrap to the low half of the sum.
inline std::int32_t low32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// Pixels 0 to 7 of a walk from v in steps of dv.
ZM_AVX2 inline __m256i lanes(std::int64_t v, std::int64_t dv) {
  return _mm256_add_epi32(
      _mm256_set1_epi32(low32(v)),
      _mm256_mullo_epi32(_mm256_set1_epi32(low32(dv)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

ZM_AVX2 void drawInterior(const PixelSpan& src, const Walk& walk, const Row& r, std::uint32_t* row,
                          std::uint32_t mask) {
  const __m128i m8 = _mm_cvtsi32_si128(static_cast<int>(mask));
  Interior8 walk8{src.pixels,
                  src.stride,
                  mask != 0xFFFFFFFFu,
                  _mm256_broadcastq_epi64(_mm_unpacklo_epi8(_mm_unpacklo_epi32(m8, m8), _mm_setzero_si128())),
                  lanes(r.s, walk.ds),
                  lanes(r.t, walk.dt),
                  _mm256_set1_epi32(low32(walk.ds * 8)),
                  _mm256_set1_epi32(low32(walk.dt * 8))};
  int x = r.begin;
  for (; x + 8 <= r.end; x += 8) walk8.draw<false>(row + x, 8);
  if (x < r.end) walk8.draw<true>(row + x, r.end - x);
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// A row: its edges with the SSE2 sampler, its interior with the one above.
void drawAvx2(const PixelSpan& src, const Walk& walk, const Row& r, std::uint32_t* row, std::uint32_t mask) {
  // Texel offsets are worked out in 32 bits.
  const bool fits = (src.height - 1) * std::int64_t{src.stride} + src.width < (std::int64_t{1} << 31);
  if (!fits || r.inEnd <= r.inBegin) {
    drawSse2(src, walk, r, row, mask);
    return;
  }
  drawSse2(src, walk, walk.part(r, r.begin, r.inBegin), row, mask);
  drawInterior(src, walk, walk.part(r, r.inBegin, r.inEnd), row, mask);
  drawSse2(src, walk, walk.part(r, r.inEnd, r.end), row, mask);
}

#endif

}  // namespace

// --- Choosing
// --------------------------------------------------------------------

Sampler bestSampler() {
#if defined(ZM_SAMPLER_AVX2) && defined(__SSE2__)
  if (hasAvx2()) return Sampler::avx2;
#endif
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
  const Walk walk(inverse, x0, x1);
  // The rows worked out a batch ahead of drawing them: each row's bounds
  // are a chain of dependent steps, which overlap when the rows are
  // independent of the drawing.
  constexpr int kBatch = 32;
  Row rows[kBatch];
  for (int top = y0; top < y1; top += kBatch) {
    const int count = std::min(kBatch, y1 - top);
    for (int k = 0; k < count; ++k) rows[k] = walk.row(src, inverse, top + k, x0, x1);
    for (int k = 0; k < count; ++k) {
      const Row& r = rows[k];
      if (r.end <= r.begin) continue;
      std::uint32_t* row = target + static_cast<std::ptrdiff_t>(top + k) * stride;
      switch (sampler) {
#if defined(ZM_SAMPLER_AVX2) && defined(__SSE2__)
        case Sampler::avx2:
          if (hasAvx2()) {
            drawAvx2(src, walk, r, row, mask);
            break;
          }
          [[fallthrough]];
#endif
#if defined(__SSE2__)
        case Sampler::sse2:
          drawSse2(src, walk, r, row, mask);
          break;
#endif
        default:
          drawScalar(src, walk, r, row, mask);
      }
    }
  }
}

}  // namespace rt::gpu
