#pragma once
// A layer of the stage that the application drives: the vector display list
// implements it and is drawn above the whole GPU display list. Coordinates are
// stage pixels (the window's drawable area, origin at the top left).
#include <cstdint>
#include <span>

#include "runtime/core/geom.h"

namespace rt {

struct PointerInput {
  enum class Kind { Move, Down, Up, Leave };
  Kind kind = Kind::Move;
  double x = 0, y = 0;
};

class StageLayer {
 public:
  virtual ~StageLayer() = default;
  // Pointer input in stage pixels. Returns true when the layer took a press
  // (an object of the layer that handles the mouse lies under the point), so
  // the GPU list below does not see it; the release that ends a press the
  // layer took also goes to the layer. Moves are delivered to both lists.
  virtual bool pointer(const PointerInput& in) = 0;
  // The stage size in pixels (window resize).
  virtual void resize(int width, int height) = 0;
  // Brings the layer's own buffer up to date: premultiplied ARGB32 in native
  // byte order (cairo's CAIRO_FORMAT_ARGB32), width × height, `stride` bytes
  // a row, transparent where the layer draws nothing. The application keeps
  // the buffer between calls (it holds what the layer drew last time unless
  // the size changed) and composites it over the GPU list. Returns false when
  // nothing changed, so the application need not upload it again.
  virtual bool draw(std::uint32_t* pixels, int width, int height, int stride) = 0;
  // The rectangles (stage pixels) that the last draw() returning true
  // repainted; outside them the buffer holds what it held before. Empty:
  // the whole buffer may have changed.
  virtual std::span<const Rectangle> repainted() const { return {}; }
};

}  // namespace rt
