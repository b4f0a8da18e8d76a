#pragma once
// Draws an upright picture at exactly twice its size, as a stage twice the
// designed size shows every picture: each texel over 2 x 2 target pixels,
// filtered bilinearly with the fixed weights that doubling gives (each
// target pixel lies a quarter texel from one texel centre and three
// quarters from the next), the picture's edge texels repeated outwards so
// it ends sharp. The result is what a general bilinear scale by 2 gives
// (within a level of rounding), at a fraction of its cost: no positions to
// step, no weights to look up, four target pixels an SSE2 step.
#include <cstdint>

#include "runtime/gpu/sampler.h"

namespace rt::gpu {

// Draws `src` doubled with its top left corner at (left, top) of `target`
// (rows `stride` pixels apart), only within [x0, x1) x [y0, y1). `mask`
// (premultiplied ARGB, 0xFFFFFFFF for none) multiplies each channel of the
// picture; `replace` writes the picture's pixels in place of the target's
// (an opaque picture with no mask) instead of blending them over it.
// `simd` false takes the scalar path, which gives the same pixels.
void drawDoubled(const PixelSpan& src, std::uint32_t* target, int stride, int left, int top, int x0, int y0,
                 int x1, int y1, std::uint32_t mask, bool replace, bool simd = true);

}  // namespace rt::gpu
