/*
 * Works out the display list's colour and plane transforms: composing them, inverting them and
 * applying them to colours, points and rectangles. Both then() methods take the receiver first and
 * the argument second, so a child's transform is carried on into its parent's. Affine transforms
 * get shorter, exact paths. Nothing here keeps state between calls.
 */
#include "runtime/display/types.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/display_object.h"

namespace rt::display {

// Expands (c × m1 + o1) × m2 + o2, so the first offset is scaled by the second multiplier: offset
// 10, then multiplier 0.5 and offset 20, gives 25. Nothing is clamped in between, unlike two calls
// of apply().
ColorTransform ColorTransform::then(const ColorTransform& o) const {
  ColorTransform r;
  r.redMultiplier = redMultiplier * o.redMultiplier;
  r.greenMultiplier = greenMultiplier * o.greenMultiplier;
  r.blueMultiplier = blueMultiplier * o.blueMultiplier;
  r.alphaMultiplier = alphaMultiplier * o.alphaMultiplier;
  r.redOffset = redOffset * o.redMultiplier + o.redOffset;
  r.greenOffset = greenOffset * o.greenMultiplier + o.greenOffset;
  r.blueOffset = blueOffset * o.blueMultiplier + o.blueOffset;
  r.alphaOffset = alphaOffset * o.alphaMultiplier + o.alphaOffset;
  return r;
}

namespace {
// Rounds to the nearest whole number, 127.5 to 128. The negated test also catches NaN, whose cast
// to an integer would be undefined.
std::uint32_t channel(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint32_t>(v + 0.5);
}
}  // namespace

std::uint32_t ColorTransform::apply(std::uint32_t argb) const {
  const double a = (argb >> 24) & 0xff, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff,
               b = argb & 0xff;
  return channel(a * alphaMultiplier + alphaOffset) << 24 |
         channel(r * redMultiplier + redOffset) << 16 |
         channel(g * greenMultiplier + greenOffset) << 8 | channel(b * blueMultiplier + blueOffset);
}

Point Homography::apply(Point p) const {
  const double x = m[0] * p.x + m[1] * p.y + m[2];
  const double y = m[3] * p.x + m[4] * p.y + m[5];
  double w = m[6] * p.x + m[7] * p.y + m[8];
  // The affine case, where no division is needed.
  if (w == 1) return {x, y};
  // A point at or behind the eye is pushed just in front of it.
  if (w < 1e-6) w = 1e-6;
  return {x / w, y / w};
}

Homography Homography::then(const Homography& n) const {
  // n × this, as matrices acting on column vectors.
  Homography r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += n.m[i * 3 + k] * m[k * 3 + j];
      r.m[i * 3 + j] = s;
    }
  return r;
}

Homography Homography::inverted() const {
  const auto& a = m;
  const double c00 = a[4] * a[8] - a[5] * a[7];
  const double c01 = a[5] * a[6] - a[3] * a[8];
  const double c02 = a[3] * a[7] - a[4] * a[6];
  const double det = a[0] * c00 + a[1] * c01 + a[2] * c02;
  // A matrix without an inverse gives one that sends every finite point to (0, 0), instead of
  // spreading infinities.
  if (det == 0 || !std::isfinite(det)) return {{0, 0, 0, 0, 0, 0, 0, 0, 1}};
  const double id = 1 / det;
  Homography r{{c00 * id, (a[2] * a[7] - a[1] * a[8]) * id, (a[1] * a[5] - a[2] * a[4]) * id,
                c01 * id, (a[0] * a[8] - a[2] * a[6]) * id, (a[2] * a[3] - a[0] * a[5]) * id,
                c02 * id, (a[1] * a[6] - a[0] * a[7]) * id, (a[0] * a[4] - a[1] * a[3]) * id}};
  // Keep affine transforms exactly affine.
  if (isAffine()) {
    // Rounding can leave m[8] slightly off 1, and isAffine() compares exactly.
    r.m[6] = r.m[7] = 0;
    r.m[8] = 1;
  }
  return r;
}

Rectangle Homography::mapRect(const Rectangle& r) const {
  if (r.isEmpty()) return {};
  if (isAffine()) return affine().transformRect(r);
  const Point a = apply({r.x, r.y}), b = apply({r.right(), r.y}), c = apply({r.x, r.bottom()}),
              d = apply({r.right(), r.bottom()});
  // minmax over a list returns values, not references, so nothing dangles here.
  const auto [left, right] = std::minmax({a.x, b.x, c.x, d.x});
  const auto [top, bottom] = std::minmax({a.y, b.y, c.y, d.y});
  return {left, top, right - left, bottom - top};
}

const char* eventTypeName(EventType t) {
  // Must follow the order of EventType: the value is the index, and the range check below counts
  // enumerators, not names.
  static const char* names[] = {"enterFrame", "frameConstructed", "exitFrame", "added", "removed",
                                "addedToStage", "removedFromStage", "mouseDown", "mouseUp",
                                "click", "mouseMove", "mouseOver", "mouseOut", "rollOver",
                                "rollOut"};
  const int i = static_cast<int>(t);
  return i >= 0 && i < EVENT_TYPE_COUNT ? names[i] : "?";
}

Point Event::localPoint() const {
  if (!currentTarget) return {stageX, stageY};
  return currentTarget->globalToLocal({stageX, stageY});
}

}  // namespace rt::display
