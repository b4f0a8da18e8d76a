#pragma once
// PhysicsGroup: one body of a physics layout (docs/physics.md): its origin,
// its angle and its shapes, boxes and circles in the stored order.
#include <memory>
#include <string_view>
#include <vector>

#include "framework/screens/area/physics/physics_box.h"
#include "framework/screens/area/physics/physics_circ.h"
#include "runtime/amf/value.h"

struct PhysicsGroup {
  static constexpr std::string_view ALIAS = "com.mirrowood.quorvell.screens.area.physics.PhysicsGroup";

  double x = 0, y = 0;
  // The body's angle, in degrees, clockwise on the screen.
  double rot = 0;
  // Each a PhysicsBox or a PhysicsCirc record; anything else is passed over.
  std::vector<rt::amf::Value> physicsShapes;

  // The shapes of one kind, in the stored order.
  std::vector<std::shared_ptr<PhysicsBox>> boxes() const { return shapesOf<PhysicsBox>(); }
  std::vector<std::shared_ptr<PhysicsCirc>> circles() const { return shapesOf<PhysicsCirc>(); }

 private:
  template <class Shape>
  std::vector<std::shared_ptr<Shape>> shapesOf() const {
    std::vector<std::shared_ptr<Shape>> out;
    for (const auto& v : physicsShapes)
      if (auto shape = v.as<Shape>()) out.push_back(std::move(shape));
    return out;
  }
};
