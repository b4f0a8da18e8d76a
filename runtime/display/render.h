#pragma once
// The cairo renderer of the vector display list (internal to the service).
#include <cstdint>

#include "runtime/display/types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt::display {

class DisplayObject;

// A 1 × 1 context for hit tests and measuring (one per program).
cairo_t* scratchContext();

// Sets the source to an 0xRRGGBB colour with alpha, through a colour
// transform; coverage: opaque white.
void setSourceColor(cairo_t* cr, std::uint32_t rgb, double alpha, const ColorTransform& ct,
                    bool coverage);

struct RenderContext {
  cairo_t* cr = nullptr;
  bool coverage = false;
  // Stage draws only: subtrees whose last drawn area misses this are skipped.
  const Rectangle* cull = nullptr;
};

// Draws obj as a child: its own transform and colour transform applied over
// the parent's (toDevice: the parent's space to device pixels).
void renderChild(const RenderContext& ctx, const DisplayObject& obj, const Homography& parentToDevice,
                 const ColorTransform& parentCt);
// Draws obj and its children with objToDevice and ct as given (the object's
// own transform, colour transform and visibility are not applied again).
void renderTree(const RenderContext& ctx, const DisplayObject& obj, const Homography& objToDevice,
                const ColorTransform& ct);

// Filters on a premultiplied ARGB32 surface, in place; `scale` converts the
// filter's pixel sizes into the surface's pixels.
void applyFilter(cairo_surface_t* s, const Filter& f, double scale);
void applyColorMatrix(std::uint32_t* px, int w, int h, int stridePx, const ColorMatrixFilter& f);
void applyBlur(std::uint32_t* px, int w, int h, int stridePx, double blurX, double blurY,
               int quality);

}  // namespace rt::display
