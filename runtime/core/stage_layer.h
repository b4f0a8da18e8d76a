#pragma once
// A layer of the stage that the application drives: the vector display list
// implements it and is drawn above the whole GPU display list. Coordinates are
// stage pixels (the window's drawable area, origin at the top left).
#include <cstdint>

namespace rt {

struct PointerInput {
  enum class Kind { Move, Down, Up, Leave };
  Kind kind = Kind::Move;
  double x = 0, y = 0;
};

class StageLayer {
 public:
  virtual ~StageLayer() = default;
  // Pointer input in stage pixels. Returns true when the layer took the press
  // (an object of the layer that handles the mouse lies under the point), so
  // the GPU list below does not see it. Moves are always delivered to both.
  virtual bool pointer(const PointerInput& in) = 0;
  // The stage size in pixels (window resize).
  virtual void resize(int width, int height) = 0;
  // Draws the layer over `pixels`, premultiplied ARGB32 in native byte order
  // (cairo's CAIRO_FORMAT_ARGB32), width × height with `stride` bytes a row.
  // The buffer holds what was drawn below it this frame.
  virtual void draw(std::uint32_t* pixels, int width, int height, int stride) = 0;
};

}  // namespace rt
