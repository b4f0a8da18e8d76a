/*
 * Ties the layout classes to the AMF registry, decodes a layout file into them and looks up groups
 * by name. Loading does not register the aliases itself, so registerClasses has to run before
 * getFromAmfFile.
 */
#include "framework/screens/area/area_physics_data.h"

#include "library/assets/asset_manager.h"
#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"

void AreaPhysicsData::registerClasses() {
  // The flag knows nothing of the registry's state: if the registry is cleared without
  // resetStatics, this returns early and the aliases stay missing.
  if (registered_) return;
  registered_ = true;
  auto& r = rt::amf::registry();
  // The quoted names are the keys matched against the file, so a C++ member can be renamed but its
  // string cannot.
  r.add<PhysicsBox>(PhysicsBox::ALIAS, {{"x", &PhysicsBox::x},
                                        {"y", &PhysicsBox::y},
                                        {"w", &PhysicsBox::w},
                                        {"h", &PhysicsBox::h},
                                        {"rot", &PhysicsBox::rot}});
  r.add<PhysicsCirc>(PhysicsCirc::ALIAS,
                     {{"x", &PhysicsCirc::x}, {"y", &PhysicsCirc::y}, {"rad", &PhysicsCirc::rad}});
  r.add<PhysicsGroup>(PhysicsGroup::ALIAS, {{"x", &PhysicsGroup::x},
                                            {"y", &PhysicsGroup::y},
                                            {"rot", &PhysicsGroup::rot},
                                            {"physicsShapes", &PhysicsGroup::physicsShapes}});
  r.add<AreaPhysicsData>(ALIAS, {{"physicsGroups", &AreaPhysicsData::physicsGroups}});
}

std::shared_ptr<AreaPhysicsData> AreaPhysicsData::getFromAmfFile(std::string_view path) {
  auto bytes = AssetManager::getByteArray(path);
  if (!bytes) {
    rt::trace("[AreaPhysicsData.getFromAmfFile] no file", path);
    return nullptr;
  }
  // The decoder's own trace is off because the failure branch below reports the path and the
  // reason.
  auto record = rt::amf::decodeAs<AreaPhysicsData>(bytes->span(), {.source = path, .trace = false});
  if (!record) {
    rt::trace("[AreaPhysicsData.getFromAmfFile] damaged file", std::string(path) + ":",
              record.error().text());
    return nullptr;
  }
  return *record;
}

std::shared_ptr<const PhysicsGroup> AreaPhysicsData::group(std::string_view name) const {
  // The map's std::less<> lets find take the string_view without building a std::string.
  const auto it = physicsGroups.find(name);
  return it == physicsGroups.end() ? nullptr : it->second;
}
