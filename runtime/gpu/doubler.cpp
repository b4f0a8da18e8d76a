// The doubling sampler.
//
// Sections: weights · one pixel (the scalar path) · rows of four (SSE2) ·
// choosing.
//
// Target pixel k (counted from the picture's edge) samples texel position
// k / 2 - 1/4: an even k lies between texels k/2 - 1 and k/2 (weights 1 and
// 3 of 4), an odd one between (k - 1)/2 and (k + 1)/2 (3 and 1). Both
// directions together give weights of 16; a channel is the weighted sum of
// its four texels, plus 8, over 16. Texel indices past the edge are clamped
// (the edge repeats). The sum is the same whichever direction is weighted
// first, so the paths agree to the bit.
#include "runtime/gpu/doubler.h"

#include <algorithm>
#include <vector>

#include "runtime/gpu/blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::gpu {
namespace {

// --- Weights
// ----------------------------------------------------------------------

struct Pair {
  int a, b;              // the two texels, clamped to the picture
  std::uint32_t wa, wb;  // their weights, of 4
};

inline int clampTo(int i, int n) { return std::clamp(i, 0, n - 1); }

inline Pair pairAt(int k, int n) {
  const int i = k >> 1;
  return (k & 1) ? Pair{clampTo(i, n), clampTo(i + 1, n), 3, 1}
                 : Pair{clampTo(i - 1, n), clampTo(i, n), 1, 3};
}

// --- One pixel
// --------------------------------------------------------------------

using blend::channel;

// Over, or in place.
inline std::uint32_t put(std::uint32_t src, std::uint32_t dst, std::uint32_t mask, bool replace) {
  return replace ? src : blend::over(src, dst, mask);
}

std::uint32_t sample(const PixelSpan& p, int kx, int ky) {
  const Pair x = pairAt(kx, p.width), y = pairAt(ky, p.height);
  const std::uint32_t* ra = p.pixels + static_cast<std::ptrdiff_t>(y.a) * p.stride;
  const std::uint32_t* rb = p.pixels + static_cast<std::ptrdiff_t>(y.b) * p.stride;
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const std::uint32_t top = x.wa * channel(ra[x.a], c) + x.wb * channel(ra[x.b], c);
    const std::uint32_t bottom = x.wa * channel(rb[x.a], c) + x.wb * channel(rb[x.b], c);
    out |= ((y.wa * top + y.wb * bottom + 8) >> 4) << (8 * c);
  }
  return out;
}

void drawScalar(const PixelSpan& src, std::uint32_t* target, int stride, int left, int top, int x0, int y0,
                int x1, int y1, std::uint32_t mask, bool replace) {
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = x0; x < x1; ++x) row[x] = put(sample(src, x - left, y - top), row[x], mask, replace);
  }
}

// --- Rows of four
// -----------------------------------------------------------------

#if defined(__SSE2__)

// Two pixels (16-bit channels) over two target pixels (16-bit channels).
inline __m128i over2(__m128i s, __m128i d, bool masked, __m128i mask16) {
  __m128i a = blend::alphas(s);
  blend::throughMask(s, a, masked, mask16);
  return blend::onto(s, a, d);
}

// Four filtered pixels put at `out`.
inline void put4(__m128i src, std::uint32_t* out, bool masked, __m128i mask16, bool replace) {
  auto* at = reinterpret_cast<__m128i*>(out);
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  if (replace ||
      (!masked && _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(src, alphaBits), alphaBits)) == 0xFFFF)) {
    _mm_storeu_si128(at, src);  // covered
    return;
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xFFFF) return;  // nothing shows
  const __m128i dst = _mm_loadu_si128(at);
  const __m128i lo = over2(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), masked, mask16);
  const __m128i hi = over2(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), masked, mask16);
  _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
}

inline __m128i widen(std::uint64_t two) {
  return _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(two)), _mm_setzero_si128());
}

// One texel row weighted down: texels [lo, hi] of rows a (weight wa) and b
// into `v` (16-bit channels, v[i - first] for texel i), the texels from
// `first` to `last` past the picture's edges repeating its edge texels.
void weighDown(const std::uint32_t* a, const std::uint32_t* b, bool aHeavy, int width, int first, int last,
               std::vector<std::uint64_t>& v) {
  const int lo = std::max(first, 0), hi = std::min(last, width - 1);
  auto weigh = [&](__m128i ta, __m128i tb) {
    // wa·a + wb·b with weights 1 and 3: both once, the heavier twice more.
    return _mm_add_epi16(_mm_add_epi16(ta, tb), _mm_slli_epi16(aHeavy ? ta : tb, 1));
  };
  int i = lo;
  for (; i + 1 <= hi; i += 2) {
    const __m128i ta =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + i)), _mm_setzero_si128());
    const __m128i tb =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + i)), _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&v[static_cast<std::size_t>(i - first)]), weigh(ta, tb));
  }
  if (i == hi)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&v[static_cast<std::size_t>(i - first)]),
                     weigh(widen(a[i]), widen(b[i])));
  for (int j = first; j < lo; ++j)
    v[static_cast<std::size_t>(j - first)] = v[static_cast<std::size_t>(lo - first)];
  for (int j = hi + 1; j <= last; ++j)
    v[static_cast<std::size_t>(j - first)] = v[static_cast<std::size_t>(hi - first)];
}

// The rows of [x0, x1) x [y0, y1): each texel row weighted down, then four
// target pixels at a time across it. A row's first and last few pixels are
// a group of four too, put over a copy of the target's pixels there so
// that only those the row reaches change.
void drawSse2(const PixelSpan& src, std::uint32_t* target, int stride, int left, int top, int x0, int y0,
              int x1, int y1, std::uint32_t mask, bool replace) {
  static std::vector<std::uint64_t> v;  // one weighted-down texel row, kept for the next picture
  const bool masked = mask != 0xFFFFFFFFu;
  const __m128i m8 = _mm_cvtsi32_si128(static_cast<int>(mask));
  const __m128i mask16 = _mm_unpacklo_epi8(_mm_unpacklo_epi32(m8, m8), _mm_setzero_si128());
  const __m128i eight = _mm_set1_epi16(8);
  const int k0 = x0 - left, k1 = x1 - left;
  // Texels first .. last, and the two past them a group at the end reads.
  const int first = (k0 >> 1) - 1, last = ((k1 - 1) >> 1) + 1;
  if (v.size() < static_cast<std::size_t>(last - first + 3))
    v.resize(static_cast<std::size_t>(last - first + 3));
  // Texels i - 1 .. i + 2 give target pixels 2i .. 2i + 3 (k = 2i).
  auto group = [&](int k, std::uint32_t* out) {
    const std::uint64_t* at = &v[static_cast<std::size_t>((k >> 1) - first)];
    const __m128i vl = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
    const __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i vr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const __m128i three = _mm_add_epi16(vc, _mm_slli_epi16(vc, 1));
    const __m128i even = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(vl, three), eight), 4);
    const __m128i odd = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(vr, three), eight), 4);
    put4(_mm_packus_epi16(_mm_unpacklo_epi64(even, odd), _mm_unpackhi_epi64(even, odd)), out, masked, mask16,
         replace);
  };
  // The pixels k + from .. k + to - 1 of the group at k.
  auto part = [&](int k, int from, int to, std::uint32_t* row) {
    std::uint32_t copy[4] = {};
    std::copy(row + k + from, row + k + to, copy + from);
    group(k, copy);
    std::copy(copy + from, copy + to, row + k + from);
  };
  for (int y = y0; y < y1; ++y) {
    const Pair py = pairAt(y - top, src.height);
    weighDown(src.pixels + static_cast<std::ptrdiff_t>(py.a) * src.stride,
              src.pixels + static_cast<std::ptrdiff_t>(py.b) * src.stride, py.wa == 3, src.width, first,
              last + 2, v);
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * stride + left;
    int k = k0;
    if (k & 1) {
      part(k - 1, 1, std::min(4, k1 - k + 1), row);
      k += 3;
    }
    for (; k + 3 < k1; k += 4) group(k, row + k);
    if (k < k1) part(k, 0, k1 - k, row);
  }
}

#endif

}  // namespace

// --- Choosing
// --------------------------------------------------------------------

void drawDoubled(const PixelSpan& src, std::uint32_t* target, int stride, int left, int top, int x0, int y0,
                 int x1, int y1, std::uint32_t mask, bool replace, bool simd) {
  if (!src.pixels || src.width <= 0 || src.height <= 0 || !target) return;
  // Only where the picture lies.
  x0 = std::max(x0, left), y0 = std::max(y0, top);
  x1 = static_cast<int>(std::min<long long>(x1, left + 2LL * src.width));
  y1 = static_cast<int>(std::min<long long>(y1, top + 2LL * src.height));
  if (x1 <= x0 || y1 <= y0) return;
#if defined(__SSE2__)
  if (simd) {
    drawSse2(src, target, stride, left, top, x0, y0, x1, y1, mask, replace);
    return;
  }
#endif
  (void)simd;
  drawScalar(src, target, stride, left, top, x0, y0, x1, y1, mask, replace);
}

}  // namespace rt::gpu
