#pragma once
// Composites pictures of the GPU display list straight into 32-bit pixels
// with pixman: the software renderer's drawing. A straight image is a copy
// or a blend of its rows; a scaled, turned or skewed one is sampled with a
// bilinear filter through its inverse matrix, at a cost near a straight one
// of the same area (SDL's software renderer walks turned triangles pixel by
// pixel, without a filter).
//
// Pictures are drawn from their own premultiplied pixels: an "upload" is a
// set of views of a picture's regions (no pixel is copied). A steady frame
// allocates nothing, except for turned solid colours, whose edges are drawn
// through a coverage mask.
#include <cstdint>
#include <memory>

#include "runtime/core/geom.h"
#include "runtime/gpu/texture.h"

namespace rt::gpu {

class Painter {
 public:
  Painter();
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Starts drawing into `pixels` (premultiplied ARGB32 in native byte order,
  // rows `stride` bytes apart; with `alpha` false the top byte is ignored).
  // False when the target cannot be used.
  bool begin(std::uint32_t* pixels, int width, int height, int stride, bool alpha);
  // Drawing is kept inside [left, right) x [top, bottom) of the target.
  void setClip(int left, int top, int right, int bottom);

  // The stored pixels `region` of `data`; `m` maps the region's own pixel
  // space (its top left at 0, 0) onto the target. `tint` (0xRRGGBB) and
  // `alpha` multiply the picture. `opaque`: every pixel of the region is.
  void drawPicture(TextureData& data, const Rectangle& region, const Matrix& m, double alpha,
                   std::uint32_t tint, bool opaque);
  // A solid colour (premultiplied ARGB) over the quad `corner` (clockwise
  // from the top left of the rectangle it was).
  void drawSolid(const Point corner[4], std::uint32_t premultiplied);
  // The rectangle (x, y, w, h) of a target-sized buffer of premultiplied
  // pixels (`width` pixels a row) over the same rectangle of the target.
  void drawBuffer(const std::uint32_t* pixels, int width, int height, int x, int y, int w, int h);

  // Pictures currently uploaded.
  std::size_t uploads() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace rt::gpu
