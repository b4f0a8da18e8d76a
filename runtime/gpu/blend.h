#pragma once
// The blend the samplers share, on premultiplied ARGB: out = src·mask +
// dst·(255 − alpha·mask), channel by channel, each product divided by 255
// with rounding. The scalar form and the SSE2 one give the same bits.
#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::gpu::blend {

inline std::uint32_t div255(std::uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

inline std::uint32_t channel(std::uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

// `mask` 0xFFFFFFFF: none.
inline std::uint32_t over(std::uint32_t src, std::uint32_t dst, std::uint32_t mask) {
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

#if defined(__SSE2__)
// div255 on eight 16-bit lanes.
inline __m128i div255x8(__m128i v) {
  return _mm_mulhi_epu16(_mm_add_epi16(v, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Two pixels of 16-bit channels: each one's alpha over its four lanes.
inline __m128i alphas(__m128i v16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels `src` (16-bit channels, their alphas `alpha`) through the mask
// (`masked`, 16-bit channels `mask16`): the channels and alphas as over()
// blends them.
inline void throughMask(__m128i& src, __m128i& alpha, bool masked, __m128i mask16) {
  if (!masked) return;
  alpha = div255x8(_mm_mullo_epi16(alpha, mask16));
  src = div255x8(_mm_mullo_epi16(src, mask16));
}

// src + dst·(255 − alpha), 16-bit channels.
inline __m128i onto(__m128i src, __m128i alpha, __m128i dst) {
  return _mm_add_epi16(src, div255x8(_mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha))));
}
#endif

}  // namespace rt::gpu::blend
