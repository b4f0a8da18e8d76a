#pragma once
// AreaPhysicsData: the physics layout of a puzzle, read from its ".amf" file
// (docs/physics.md): named groups, each one body with its shapes. The file
// holds one AMF3 typed object under ALIAS; `physicsGroups` is a dictionary
// from name to group, stored either as an AMF3 dictionary or as a dynamic
// object of the dictionary alias, and each group's `physicsShapes` as an
// array or an object vector.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/screens/area/physics/physics_group.h"

class AreaPhysicsData {
 public:
  static constexpr std::string_view ALIAS = "com.mirrowood.quorvell.screens.area.AreaPhysicsData";

  // Registers the four layout aliases on the first call; later calls do
  // nothing.
  static void registerClasses();
  // Tests: the next registerClasses registers again (after the registry was
  // cleared).
  static void resetStatics() { registered_ = false; }

  // The layout of a file, read through AssetManager; none, with a trace
  // naming the file, when it is missing or does not read as a layout.
  static std::shared_ptr<AreaPhysicsData> getFromAmfFile(std::string_view path);

  std::map<std::string, std::shared_ptr<PhysicsGroup>, std::less<>> physicsGroups;

  // The group of that name, or null.
  std::shared_ptr<const PhysicsGroup> group(std::string_view name) const;

 private:
  inline static bool registered_ = false;
};
