/*
 * Records vector drawing as a list of items, each pairing one fill and line style with a path, and
 * replays that list through cairo. Style calls only change the pending state and close the open
 * item; the next path call opens a new item with a copy of that state. Painting, bounds and hit
 * testing all walk the same list, so a new kind of segment has to be handled in each walk. Calls
 * that alter the recorded paths invalidate the owner so that it gets redrawn.
 */
#include "runtime/display/graphics.h"

#include <cairo.h>

#include <cmath>

#include "runtime/display/display_object.h"
#include "runtime/display/render.h"

namespace rt::display {

void Graphics::changed() {
  // The owner may be null, and then the drawing is recorded with nothing to redraw.
  if (owner_) owner_->invalidate();
}

void Graphics::copyFrom(const Graphics& o) {
  items_ = o.items_;
  open_ = o.open_;
  filling_ = o.filling_;
  fillRgb_ = o.fillRgb_;
  fillAlpha_ = o.fillAlpha_;
  lineWidth_ = o.lineWidth_;
  lineRgb_ = o.lineRgb_;
  lineAlpha_ = o.lineAlpha_;
  // Pen and subpath start come along with the open flag, so drawing can continue exactly where the
  // source stopped.
  pen_ = o.pen_;
  start_ = o.start_;
  changed();
}

Graphics& Graphics::clear() {
  items_.clear();
  // The flag must drop together with the items, or current() would call back() on an empty vector.
  open_ = false;
  filling_ = false;
  lineWidth_ = -1;
  pen_ = start_ = {};
  changed();
  return *this;
}

// Copies the pending style into the item, so later style calls leave paths already recorded
// unchanged.
void Graphics::startItem() {
  Item it;
  it.filled = filling_;
  it.fillRgb = fillRgb_;
  it.fillAlpha = fillAlpha_;
  it.lineWidth = lineWidth_;
  it.lineRgb = lineRgb_;
  it.lineAlpha = lineAlpha_;
  items_.push_back(std::move(it));
  open_ = true;
}

// The returned reference lasts only until another item is pushed, since items_ may reallocate.
Graphics::Item& Graphics::current() {
  if (!open_) {
    startItem();
    // The pen carries over from the path before.
    items_.back().path.push_back({Op::Move, {pen_.x, pen_.y}});
    start_ = pen_;
  }
  return items_.back();
}

Graphics& Graphics::beginFill(std::uint32_t rgb, double alpha) {
  open_ = false;
  filling_ = true;
  fillRgb_ = rgb & 0xffffff;
  // NaN would pass through clamp unchanged, so any non-finite alpha becomes 1; a finite 1.5 is
  // clamped to 1.
  fillAlpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
  return *this;
}

Graphics& Graphics::endFill() {
  open_ = false;
  filling_ = false;
  return *this;
}

Graphics& Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
  open_ = false;
  // Zero is kept as a hairline; negative, NaN and infinite values all become -1, no stroke. The
  // fill state is untouched, so a fill in progress goes on in the next item.
  lineWidth_ = std::isfinite(thickness) && thickness >= 0 ? thickness : -1;
  lineRgb_ = rgb & 0xffffff;
  lineAlpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
  return *this;
}

Graphics& Graphics::moveTo(double x, double y) {
  // A move stays within the open item, so several shapes drawn under one beginFill share a path
  // and are filled together.
  current().path.push_back({Op::Move, {x, y}});
  pen_ = start_ = {x, y};
  changed();
  return *this;
}

Graphics& Graphics::lineTo(double x, double y) {
  current().path.push_back({Op::Line, {x, y}});
  pen_ = {x, y};
  changed();
  return *this;
}

Graphics& Graphics::curveTo(double cx, double cy, double x, double y) {
  // A quadratic curve as the cubic with the same shape.
  const Point p0 = pen_;
  // Each control point lies two thirds of the way from an end point to the quadratic's control.
  // From (0,0) through (30,60) to (60,0) gives (20,40) and (40,40).
  return cubicCurveTo(p0.x + 2.0 / 3.0 * (cx - p0.x), p0.y + 2.0 / 3.0 * (cy - p0.y),
                      x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y), x, y);
}

Graphics& Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x,
                                 double y) {
  current().path.push_back({Op::Cubic, {c1x, c1y, c2x, c2y, x, y}});
  pen_ = {x, y};
  changed();
  return *this;
}

Graphics& Graphics::closePath() {
  current().path.push_back({Op::Close, {}});
  // Cairo also returns to the subpath's start after a close, so the recorded pen matches it for
  // the next segment.
  pen_ = start_;
  changed();
  return *this;
}

Graphics& Graphics::drawRect(double x, double y, double w, double h) {
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  return closePath();
}

Graphics& Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW,
                                  double ellipseH) {
  if (!(ellipseH > 0)) ellipseH = ellipseW;
  // The ellipse sizes are diameters, and each radius is capped at half the side: a 200 by 80
  // rectangle with 100 by 100 corners gets radii 50 and 40.
  const double rx = std::min(std::abs(ellipseW) / 2, std::abs(w) / 2);
  const double ry = std::min(std::abs(ellipseH) / 2, std::abs(h) / 2);
  if (rx <= 0 || ry <= 0) return drawRect(x, y, w, h);
  const double k = 0.5522847498;  // cubic approximation of a quarter circle
  moveTo(x + rx, y);
  lineTo(x + w - rx, y);
  cubicCurveTo(x + w - rx + k * rx, y, x + w, y + ry - k * ry, x + w, y + ry);
  lineTo(x + w, y + h - ry);
  cubicCurveTo(x + w, y + h - ry + k * ry, x + w - rx + k * rx, y + h, x + w - rx, y + h);
  lineTo(x + rx, y + h);
  cubicCurveTo(x + rx - k * rx, y + h, x, y + h - ry + k * ry, x, y + h - ry);
  lineTo(x, y + ry);
  cubicCurveTo(x, y + ry - k * ry, x + rx - k * rx, y, x + rx, y);
  return closePath();
}

Graphics& Graphics::drawCircle(double x, double y, double r) {
  return drawEllipse(x - r, y - r, 2 * r, 2 * r);
}

Graphics& Graphics::drawEllipse(double x, double y, double w, double h) {
  const double k = 0.5522847498;
  const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
  moveTo(cx + rx, cy);
  cubicCurveTo(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
  cubicCurveTo(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
  cubicCurveTo(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
  cubicCurveTo(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
  return closePath();
}

bool Graphics::empty() const {
  for (const Item& it : items_)
    if ((it.filled || it.lineWidth >= 0) && it.path.size() > 1) return false;
  return true;
}

Rectangle Graphics::bounds() const {
  bool any = false;
  double l = 0, t = 0, r = 0, b = 0;
  for (const Item& it : items_) {
    if (!it.filled && it.lineWidth < 0) continue;
    if (it.path.size() < 2) continue;
    const double half = it.lineWidth >= 0 ? std::max(it.lineWidth, 1.0) / 2 : 0;
    for (const Segment& s : it.path) {
      // Counts the points held in p; a close has none. Cubic control points are included, so the
      // box can be larger than the curve but still encloses it.
      const int n = s.op == Op::Cubic ? 3 : (s.op == Op::Close ? 0 : 1);
      for (int i = 0; i < n; ++i) {
        const double px = s.p[2 * i], py = s.p[2 * i + 1];
        if (!any) {
          l = r = px;
          t = b = py;
          any = true;
        }
        // Width 4 at x = 10 spans 8 to 12.
        l = std::min(l, px - half);
        r = std::max(r, px + half);
        t = std::min(t, py - half);
        b = std::max(b, py + half);
      }
    }
  }
  if (!any) return {};
  return {l, t, r - l, b - t};
}

void Graphics::addPath(cairo_t* cr, const Item& item) const {
  cairo_new_path(cr);
  for (const Segment& s : item.path) {
    switch (s.op) {
      case Op::Move: cairo_move_to(cr, s.p[0], s.p[1]); break;
      case Op::Line: cairo_line_to(cr, s.p[0], s.p[1]); break;
      case Op::Cubic: cairo_curve_to(cr, s.p[0], s.p[1], s.p[2], s.p[3], s.p[4], s.p[5]); break;
      case Op::Close: cairo_close_path(cr); break;
    }
  }
}

void Graphics::replay(cairo_t* cr, const ColorTransform& ct, bool coverage) const {
  for (const Item& it : items_) {
    if (it.path.size() < 2) continue;
    if (it.filled) {
      addPath(cr, it);
      // With even-odd, a rectangle inside another in the same item cuts a hole.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      setSourceColor(cr, it.fillRgb, it.fillAlpha, ct, coverage);
      cairo_fill(cr);
    }
    if (it.lineWidth >= 0) {
      // cairo_fill consumed the path, so the stroke needs it built again.
      addPath(cr, it);
      // A hairline (thickness 0) stays one pixel wide at any scale.
      if (it.lineWidth == 0) {
        double ux = 1, uy = 0;
        // Converts one device pixel to user units: at scale 2 this gives 0.5. hypot keeps the
        // length right under rotation.
        cairo_device_to_user_distance(cr, &ux, &uy);
        cairo_set_line_width(cr, std::hypot(ux, uy));
      } else {
        cairo_set_line_width(cr, it.lineWidth);
      }
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      setSourceColor(cr, it.lineRgb, it.lineAlpha, ct, coverage);
      cairo_stroke(cr);
    }
  }
}

// Colour and alpha play no part, so a fully transparent fill still counts as hit.
bool Graphics::hit(Point p) const {
  cairo_t* cr = scratchContext();
  bool inside = false;
  for (const Item& it : items_) {
    if (it.path.size() < 2) continue;
    addPath(cr, it);
    if (it.filled) {
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      if (cairo_in_fill(cr, p.x, p.y)) inside = true;
    }
    if (!inside && it.lineWidth >= 0) {
      // Lines thinner than 1 are tested as 1 unit wide, matching the minimum in bounds().
      cairo_set_line_width(cr, std::max(it.lineWidth, 1.0));
      if (cairo_in_stroke(cr, p.x, p.y)) inside = true;
    }
    cairo_new_path(cr);
    if (inside) break;
  }
  return inside;
}

}  // namespace rt::display
