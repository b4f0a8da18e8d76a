#pragma once
// Building bodies from a physics layout group (docs/physics.md). The puzzles
// that read layouts place a group's boxes by one of two rules:
//   FromCorner - a w × h box with one corner at the body's origin, turned by
//                `rot` about that corner, then moved by (x, y);
//   FromCentre - a w × h box centred on the body's origin, turned by `rot`
//                about its centre, then moved by (x, y).
// Angles in the layouts are degrees, clockwise on the screen.
#include "framework/screens/area/physics/physics_group.h"
#include "runtime/physics/physics.h"

enum class BoxPlacement { FromCorner, FromCentre };

// Radians of a layout angle.
double layoutRadians(double degrees);

// Whether the group's origin and angle are finite numbers: a group of a
// damaged layout that is not has nowhere to be placed.
bool placeable(const PhysicsGroup& group);

// Adds the group's boxes to the body by the rule, and its circles (radius
// `rad`, centred at (x, y)) when `withCircles`; all with one material and
// filter. Shapes are in the body's own space.
void addLayoutShapes(rt::physics::World& world, rt::physics::Body body, const PhysicsGroup& group,
                     BoxPlacement placement, bool withCircles, const rt::physics::Material& material,
                     const rt::physics::Filter& filter);
