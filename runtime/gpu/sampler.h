#pragma once
// Draws a turned or skewed picture into 32-bit pixels: each target row is
// walked only where the picture reaches, each pixel sampled with a bilinear
// filter (7-bit weights, transparent outside the picture, so the edges come
// out smooth) and blended over the target. The sampler works on eight
// pixels at once with AVX2 where the machine has it (chosen at run time),
// on two with SSE2 (every x86-64 machine has it) and falls back on a scalar
// loop elsewhere; all give the same pixels.
#include <cstdint>

#include "runtime/core/geom.h"

namespace rt::gpu {

// Premultiplied ARGB32 pixels, rows `stride` pixels apart.
struct PixelSpan {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
};

// In order of speed; a machine runs every sampler up to its best (asked
// for one it lacks, it runs the next below).
enum class Sampler { scalar, sse2, avx2 };

// The fastest sampler this machine runs.
Sampler bestSampler();

// Draws `src` over the target rectangle [x0, x1) x [y0, y1) of `target`
// (rows `stride` pixels apart). `inverse` maps a target position onto the
// picture's pixel space; pixel centres lie at half pixels on both sides.
// `mask` (premultiplied ARGB, 0xFFFFFFFF for none) multiplies each channel
// of the picture: an alpha, a tint.
void drawMapped(const PixelSpan& src, const Matrix& inverse, std::uint32_t* target, int stride, int x0,
                int y0, int x1, int y1, std::uint32_t mask, Sampler sampler = bestSampler());

}  // namespace rt::gpu
