/*
 * Draws a tree of display objects onto a cairo context. renderChild decides whether an object is
 * skipped, painted straight to the target or sent through renderLayer. renderTree paints one
 * object and calls renderChild for its children, so the two recurse down the tree. renderLayer
 * runs renderTree on an offscreen surface, filters those pixels and then composites them.
 * Transforms and colour transforms are passed down already combined, while the RenderContext
 * carries the target, the cull rectangle and the coverage flag, under which filters and
 * transparency are ignored.
 */
#include "runtime/display/render.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/bitmap_data.h"
#include "runtime/display/display_object.h"

namespace rt::display {
namespace {

// Offscreen layers (filters, perspective) are at most this many pixels a side.
constexpr int MAX_LAYER = 4096;

// Guards the static_cast in renderTree: a kind not listed here is taken to be a
// DisplayObjectContainer, so a new childless kind must be added.
bool holdsChildren(const DisplayObject& o) {
  return o.kind() != DisplayObject::Kind::Shape && o.kind() != DisplayObject::Kind::Bitmap &&
         o.kind() != DisplayObject::Kind::Text;
}

// How far a filter reaches past the drawing, in the object's pixels.
double filterReach(const std::vector<Filter>& filters) {
  // Reaches add up because each filter works on the previous one's output, and each blur pass
  // spreads by one radius. With blurX 10, blurY 4 and quality 2 the reach is 5 * 2 = 10.
  double reach = 0;
  for (const Filter& f : filters)
    if (auto* b = std::get_if<BlurFilter>(&f))
      reach += std::ceil(std::max(b->blurX, b->blurY) / 2) * std::clamp(b->quality, 1, 15);
  return reach;
}

double lengthOf(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Bilinear sample of a premultiplied surface at (x, y) (pixel centres at .5).
std::uint32_t sample(const std::uint32_t* px, int w, int h, int stride, double x, double y) {
  // Moves pixel centres onto whole numbers: x = 2.75 becomes 2.25, so pixel 2 weighs 0.75 and
  // pixel 3 weighs 0.25.
  x -= 0.5;
  y -= 0.5;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  double acc[4] = {0, 0, 0, 0};
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      const int sx = x0 + dx, sy = y0 + dy;
      // Neighbours outside the surface add nothing, so the layer's edges fade to transparent.
      // Premultiplied channels allow this plain weighted sum.
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
      const double wgt = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
      const std::uint32_t p = px[sy * stride + sx];
      for (int c = 0; c < 4; ++c) acc[c] += wgt * ((p >> (8 * c)) & 0xff);
    }
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c)
    out |= static_cast<std::uint32_t>(std::clamp(acc[c] + 0.5, 0.0, 255.0)) << (8 * c);
  return out;
}

// Draws a layer whose pixels map to device space through a projective
// transform, by sampling the layer for every device pixel it covers.
void warpLayer(cairo_t* cr, cairo_surface_t* layer, const Homography& layerToDevice) {
  const int lw = cairo_image_surface_get_width(layer), lh = cairo_image_surface_get_height(layer);
  Rectangle d = layerToDevice.mapRect({0, 0, double(lw), double(lh)});
  double cx0, cy0, cx1, cy1;
  cairo_save(cr);
  // cairo reports clip extents in user space, so the identity matrix is needed to get them in
  // device pixels.
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  cairo_restore(cr);
  d = d.intersection({cx0, cy0, cx1 - cx0, cy1 - cy0});
  if (d.isEmpty()) return;
  const int x0 = static_cast<int>(std::floor(d.x)), y0 = static_cast<int>(std::floor(d.y));
  const int w = std::min(static_cast<int>(std::ceil(d.right())) - x0, MAX_LAYER);
  const int h = std::min(static_cast<int>(std::ceil(d.bottom())) - y0, MAX_LAYER);
  if (w <= 0 || h <= 0) return;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(layer);
  const auto* src = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(layer));
  const int sstride = cairo_image_surface_get_stride(layer) / 4;
  auto* dst = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(out));
  const int dstride = cairo_image_surface_get_stride(out) / 4;
  // Going backwards from device pixel to layer point gives each output pixel exactly one sample;
  // mapping layer pixels forwards would leave holes where the layer is enlarged.
  const Homography inv = layerToDevice.inverted();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Point s = inv.apply({x0 + x + 0.5, y0 + y + 0.5});
      dst[y * dstride + x] = sample(src, lw, lh, sstride, s.x, s.y);
    }
  cairo_surface_mark_dirty(out);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, out, x0, y0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(out);
}

// Draws obj through an offscreen layer: its filters apply there, and a
// perspective transform is drawn by warping the layer.
void renderLayer(const RenderContext& ctx, const DisplayObject& obj, const Homography& toDevice,
                 const ColorTransform& ct) {
  Rectangle lb = obj.getBounds(&obj);
  const double reach = ctx.coverage ? 0 : filterReach(obj.filters());
  lb = {lb.x - reach, lb.y - reach, lb.width + 2 * reach, lb.height + 2 * reach};
  if (lb.isEmpty()) return;
  // Resolution: the larger of the two axis scales at the origin.
  const Point o = toDevice.apply({lb.x, lb.y});
  double s = std::max(lengthOf(o, toDevice.apply({lb.x + 1, lb.y})),
                      lengthOf(o, toDevice.apply({lb.x, lb.y + 1})));
  s = std::clamp(s, 1.0 / 64, 16.0);
  // Caps the longer side at MAX_LAYER at the cost of sharpness: a width of 1000 at scale 16 would
  // need 16000 pixels, so s drops to 4.096.
  s = std::min({s, MAX_LAYER / lb.width, MAX_LAYER / lb.height});
  const int w = static_cast<int>(std::ceil(lb.width * s)), h = static_cast<int>(std::ceil(lb.height * s));
  if (w <= 0 || h <= 0) return;
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* lcr = cairo_create(layer);
  // Puts the top left of the grown bounds at the layer's origin: with lb.x = -10 and s = 2 the
  // shift is 20, and -10 lands on column 0.
  const Homography localToLayer{{s, 0, -lb.x * s, 0, s, -lb.y * s, 0, 0, 1}};
  // No cull rectangle inside the layer, since a blur can carry content from outside it into view.
  RenderContext sub{lcr, ctx.coverage, nullptr};
  // This must be renderTree: renderChild would see the same filters again and recurse without end.
  // ct already includes the object's own colour transform.
  renderTree(sub, obj, localToLayer, ct);
  cairo_destroy(lcr);
  // Filters run once the whole subtree is drawn, so they affect the combined picture. Their sizes
  // are in object pixels, hence the scale s.
  if (!ctx.coverage)
    for (const Filter& f : obj.filters()) applyFilter(layer, f, s);
  const Homography layerToDevice = localToLayer.inverted().then(toDevice);
  if (layerToDevice.isAffine()) {
    const Matrix m = layerToDevice.affine();
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_save(ctx.cr);
    cairo_set_matrix(ctx.cr, &cm);
    cairo_set_source_surface(ctx.cr, layer, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(ctx.cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(ctx.cr);
    cairo_restore(ctx.cr);
  } else {
    warpLayer(ctx.cr, layer, layerToDevice);
  }
  cairo_surface_destroy(layer);
}

}  // namespace

// All callers share this one context. Each call resets the transform and path, so a path built
// here lasts only until the next call; other cairo state carries over.
cairo_t* scratchContext() {
  static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  static cairo_t* cr = cairo_create(s);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  return cr;
}

void setSourceColor(cairo_t* cr, std::uint32_t rgb, double alpha, const ColorTransform& ct,
                    bool coverage) {
  if (coverage) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    return;
  }
  // Rounds to the nearest byte: alpha 0.5 gives 128. The top byte of rgb must be zero, because
  // alpha is merged in with OR.
  const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
  const std::uint32_t c = ct.isIdentity() ? (a << 24 | rgb) : ct.apply(a << 24 | rgb);
  cairo_set_source_rgba(cr, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                        (c & 0xff) / 255.0, ((c >> 24) & 0xff) / 255.0);
}

void renderChild(const RenderContext& ctx, const DisplayObject& obj, const Homography& parentToDevice,
                 const ColorTransform& parentCt) {
  if (!obj.visible()) return;
  if (ctx.cull) {
    // A miss skips the whole subtree, so the drawn rectangle has to cover the descendants and
    // share the cull rectangle's coordinate space.
    const Rectangle& d = const_cast<DisplayObject&>(obj).drawState().drawn;
    if (d.intersection(*ctx.cull).isEmpty()) return;
  }
  const ColorTransform ct = obj.colorTransform().then(parentCt);
  // Both terms are tested because a positive offset can make an object visible even with a
  // multiplier of 0. Coverage ignores alpha, so nothing is dropped there.
  if (!ctx.coverage && ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
  const Homography h = obj.localTransform().then(parentToDevice);
  // A cairo matrix can't hold perspective, so a non-affine transform needs a layer even without
  // filters.
  if (!obj.filters().empty() || !h.isAffine())
    renderLayer(ctx, obj, h, ct);
  else
    renderTree(ctx, obj, h, ct);
}

void renderTree(const RenderContext& ctx, const DisplayObject& obj, const Homography& objToDevice,
                const ColorTransform& ct) {
  // objToDevice must be affine here. The matrix replaces the context's current one rather than
  // multiplying it, so each object sets its own and the last one set stays in place on return.
  const Matrix m = objToDevice.affine();
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  cairo_set_matrix(ctx.cr, &cm);
  obj.paint(ctx.cr, ct, ctx.coverage);
  if (!holdsChildren(obj)) return;
  for (const auto& child : static_cast<const DisplayObjectContainer&>(obj).children())
    renderChild(ctx, *child, objToDevice, ct);
}

void applyColorMatrix(std::uint32_t* px, int w, int h, int stridePx, const ColorMatrixFilter& f) {
  const auto& m = f.matrix;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t& p = px[y * stridePx + x];
      // The matrix works on straight colour, so alpha is divided out first and multiplied back
      // after. Rows give red, green, blue and alpha; the fifth column is an offset in 0 to 255
      // units. A red row of -1, 0, 0, 0, 255 turns 200 into 55.
      const std::uint32_t u = unpremultiply(p);
      const double c[4] = {double((u >> 16) & 0xff), double((u >> 8) & 0xff), double(u & 0xff),
                           double(u >> 24)};
      std::uint32_t out[4];
      for (int r = 0; r < 4; ++r) {
        const double v = m[r * 5] * c[0] + m[r * 5 + 1] * c[1] + m[r * 5 + 2] * c[2] +
                         m[r * 5 + 3] * c[3] + m[r * 5 + 4];
        out[r] = static_cast<std::uint32_t>(std::clamp(v + 0.5, 0.0, 255.0));
      }
      p = premultiply(out[3] << 24 | out[0] << 16 | out[1] << 8 | out[2]);
    }
}

namespace {
// One box-blur pass along a line of n pixels spaced `step` apart.
void boxLine(std::uint32_t* line, int n, int step, int radius, std::vector<std::uint32_t>& tmp) {
  // The line is overwritten as the window moves, so the sums read from this copy of the original
  // pixels.
  tmp.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) tmp[static_cast<std::size_t>(i)] = line[i * step];
  const int win = 2 * radius + 1;
  std::uint32_t sum[4] = {0, 0, 0, 0};
  auto at = [&](int i) -> std::uint32_t { return i < 0 || i >= n ? 0 : tmp[static_cast<std::size_t>(i)]; };
  for (int i = -radius; i <= radius; ++i)
    for (int c = 0; c < 4; ++c) sum[c] += (at(i) >> (8 * c)) & 0xff;
  // Sliding the window costs one pixel in and one out, whatever the radius. Pixels past the ends
  // count as transparent: with radius 1, a channel of 0, 90, 0 becomes 30, 30, 30.
  for (int i = 0; i < n; ++i) {
    std::uint32_t v = 0;
    for (int c = 0; c < 4; ++c) v |= ((sum[c] + win / 2) / win) << (8 * c);
    line[i * step] = v;
    const std::uint32_t out = at(i - radius), in = at(i + radius + 1);
    // The unsigned difference may wrap, but the sum still comes out right because the true total
    // is never negative.
    for (int c = 0; c < 4; ++c) sum[c] += ((in >> (8 * c)) & 0xff) - ((out >> (8 * c)) & 0xff);
  }
}
}  // namespace

void applyBlur(std::uint32_t* px, int w, int h, int stridePx, double blurX, double blurY,
               int quality) {
  // A blur below 2 gives radius 0 and leaves that axis alone; 4 and 5 both give radius 2, a window
  // of 5 pixels.
  const int rx = static_cast<int>(std::max(0.0, std::floor(blurX / 2)));
  const int ry = static_cast<int>(std::max(0.0, std::floor(blurY / 2)));
  std::vector<std::uint32_t> tmp;
  for (int q = 0; q < std::clamp(quality, 1, 15); ++q) {
    if (rx > 0)
      for (int y = 0; y < h; ++y) boxLine(px + y * stridePx, w, 1, rx, tmp);
    if (ry > 0)
      for (int x = 0; x < w; ++x) boxLine(px + x, h, stridePx, ry, tmp);
  }
}

void applyFilter(cairo_surface_t* s, const Filter& f, double scale) {
  // cairo needs a flush before its pixels are touched directly and mark_dirty afterwards, or it
  // may use stale contents.
  cairo_surface_flush(s);
  auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s) / 4;
  if (auto* cm = std::get_if<ColorMatrixFilter>(&f)) applyColorMatrix(px, w, h, stride, *cm);
  if (auto* b = std::get_if<BlurFilter>(&f))
    applyBlur(px, w, h, stride, b->blurX * scale, b->blurY * scale, b->quality);
  cairo_surface_mark_dirty(s);
}

}  // namespace rt::display
