/*
 * Turns the shapes of a layout group into shapes on an existing body, boxes first and then circles
 * if asked for. A damaged shape is traced and skipped, so the rest still get added. The group's
 * own origin and angle are only checked by placeable, never applied to the shapes.
 */
#include "framework/screens/area/physics/physics_layout.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "runtime/core/trace.h"

namespace {

// Rejects NaN as well as infinities; the size tests alone would let NaN through, since NaN <= 0 is
// false.
bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

bool placeable(const PhysicsGroup& group) { return finite({group.x, group.y, group.rot}); }

double layoutRadians(double degrees) { return degrees * std::numbers::pi / 180; }

void addLayoutShapes(rt::physics::World& world, rt::physics::Body body, const PhysicsGroup& group,
                     BoxPlacement placement, bool withCircles, const rt::physics::Material& material,
                     const rt::physics::Filter& filter) {
  for (const auto& box : group.boxes()) {
    // A damaged layout's box would give the engine a shape without area.
    if (!finite({box->x, box->y, box->w, box->h, box->rot}) || box->w <= 0 || box->h <= 0) {
      rt::trace("[addLayoutShapes] a box without area or with a number out of range is left out:", box->w,
                "x", box->h);
      continue;
    }
    const double a = layoutRadians(box->rot);
    rt::physics::Vec centre{box->x, box->y};
    if (placement == BoxPlacement::FromCorner) {
      // The corner stays at (x, y): the centre is half the box along the
      // box's own turned axes from it.
      const double hx = box->w / 2, hy = box->h / 2;
      // With w 4, h 2 and rot 90 at (0, 0), hx is 2 and hy is 1, so the centre lands at (-1, 2).
      centre.x += hx * std::cos(a) - hy * std::sin(a);
      centre.y += hx * std::sin(a) + hy * std::cos(a);
    }
    // Half sizes and radians are passed on, while the layout stores full sizes and degrees.
    world.addBox(body, centre, box->w / 2, box->h / 2, a, material, filter);
  }
  if (!withCircles) return;
  for (const auto& circle : group.circles()) {
    if (!finite({circle->x, circle->y, circle->rad}) || circle->rad <= 0) {
      rt::trace("[addLayoutShapes] a circle without area or with a number out of range is left out:",
                circle->rad);
      continue;
    }
    world.addCircle(body, {circle->x, circle->y}, circle->rad, material, filter);
  }
}
