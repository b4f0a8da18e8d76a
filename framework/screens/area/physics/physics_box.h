#pragma once
// PhysicsBox: a rectangle of a physics layout group (docs/physics.md). Where
// (x, y) lands and what the box turns about depends on the puzzle that reads
// the layout: a corner of the box, or its centre.
#include <string_view>

struct PhysicsBox {
  static constexpr std::string_view ALIAS = "com.mirrowood.quorvell.screens.area.physics.PhysicsBox";

  double x = 0, y = 0;
  double w = 0, h = 0;
  // The box's own angle, in degrees, clockwise on the screen.
  double rot = 0;
};
