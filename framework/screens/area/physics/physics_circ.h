#pragma once
// PhysicsCirc: a circle of a physics layout group, centred at (x, y) of the
// group's body (docs/physics.md).
#include <string_view>

struct PhysicsCirc {
  static constexpr std::string_view ALIAS = "com.mirrowood.quorvell.screens.area.physics.PhysicsCirc";

  double x = 0, y = 0;
  double rad = 0;
};
