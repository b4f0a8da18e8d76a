// The physics layout records: both wire forms of the group dictionary and
// of the shape lists, a missing or damaged file, and the two rules that
// place a group's boxes and circles on a body.
#include "framework/screens/area/area_physics_data.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/screens/area/physics/physics_layout.h"
#include "library/assets/asset_manager.h"
#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"
#include "tests/support/memory_asset_source.h"

namespace {

using rt::amf::Object;
using rt::amf::Value;

// The numbers are taken as Value so that the caller's literal settles the wire type: 50 is handed
// on as an integer, 18.5 as a double. The alias must match the one registerClasses knows, or
// decoding would not yield a PhysicsBox.
Value box(Value x, Value y, Value w, Value h, Value rot) {
  return Object::typed(std::string(PhysicsBox::ALIAS),
                       {{"x", x}, {"y", y}, {"w", w}, {"h", h}, {"rot", rot}});
}
Value circle(Value x, Value y, Value rad) {
  return Object::typed(std::string(PhysicsCirc::ALIAS), {{"x", x}, {"y", y}, {"rad", rad}});
}
// Passing nullopt leaves the physicsShapes member out of the object entirely, which differs from
// writing an empty list. x and y are plain doubles here, while rot stays a Value, so a group can
// store an integer angle.
Value group(double x, double y, Value rot, std::optional<Value> shapes) {
  std::vector<std::pair<std::string, Value>> members{{"x", x}, {"y", y}, {"rot", rot}};
  if (shapes) members.emplace_back("physicsShapes", *shapes);
  return Object::typed(std::string(PhysicsGroup::ALIAS), members);
}

// One layout in either form: the groups as an AMF3 dictionary with the
// shapes in arrays, or as a dynamic object of the dictionary alias with the
// shapes in object vectors. The numbers are partly AMF3 integers.
std::string layoutBytes(bool dictionary) {
  // The trailing string is neither a box nor a circle. The reading test expects exactly one box
  // and one circle from this list, so the string must turn up in neither and must not spoil the
  // two before it.
  const std::vector<Value> armShapes{box(50, 0, 110, 24, 0), circle(0, 0, 18.5), Value("not a shape")};
  Value shapes;
  if (dictionary) {
    shapes = std::make_shared<rt::amf::Array>(armShapes);
  } else {
    auto v = std::make_shared<rt::amf::VectorObject>();
    v->typeName = "Object";
    v->items = armShapes;
    shapes = v;
  }
  // handle1 carries the integer angle 150 and the shapes, bolt1 the fractional angle 45.5 and no
  // shapes member, so one layout covers both number types and the absent list.
  const std::pair<std::string, Value> entries[]{{"handle1", group(-300, 60.5, 150, shapes)},
                                                {"bolt1", group(10, 20, 45.5, std::nullopt)}};
  Value groups;
  if (dictionary) {
    auto d = std::make_shared<rt::amf::Dictionary>();
    for (const auto& [k, v] : entries) d->set(k, v);
    groups = d;
  } else {
    // The groups become members of the object, with the group names as member names, instead of
    // key and value pairs of a dictionary.
    auto o = Object::typed("vector.utils.Dictionary", {}, true);
    for (const auto& [k, v] : entries) o->set(k, v);
    groups = o;
  }
  const auto bytes =
      rt::amf::encode(Object::typed(std::string(AreaPhysicsData::ALIAS), {{"physicsGroups", groups}}));
  return {bytes.begin(), bytes.end()};
}

class AreaPhysicsDataTest : public ::testing::Test {
 protected:
  AreaPhysicsDataTest() {
    AreaPhysicsData::registerClasses();
    AreaPhysicsData::registerClasses();  // a second call changes nothing
    // files is declared further down, but its member initializer has run before this body starts,
    // so the pointer is already set.
    AssetManager::setAssetSource(files);
  }
  // The asset source is static state shared between tests, so it is taken away again here;
  // otherwise a later test would still read this fixture's files.
  ~AreaPhysicsDataTest() override { AssetManager::setAssetSource(nullptr); }
  std::shared_ptr<zmtest::MemoryAssetSource> files = std::make_shared<zmtest::MemoryAssetSource>();
};

TEST_F(AreaPhysicsDataTest, readsTheGroupsAndShapesInEitherWireForm) {
  for (bool dictionary : {true, false}) {
    SCOPED_TRACE(dictionary ? "dictionary and arrays" : "dictionary object and object vectors");
    files->files["l.amf"] = layoutBytes(dictionary);
    const auto layout = AreaPhysicsData::getFromAmfFile("l.amf");
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->physicsGroups.size(), 2u);
    const auto handle = layout->group("handle1");
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->x, -300);
    EXPECT_EQ(handle->y, 60.5);
    EXPECT_EQ(handle->rot, 150) << "an AMF3 integer read as a number";
    // One box and one circle out of three entries: the string was dropped.
    ASSERT_EQ(handle->boxes().size(), 1u);
    const PhysicsBox& arm = *handle->boxes()[0];
    EXPECT_EQ((std::vector<double>{arm.x, arm.y, arm.w, arm.h, arm.rot}),
              (std::vector<double>{50, 0, 110, 24, 0}));
    ASSERT_EQ(handle->circles().size(), 1u);
    EXPECT_EQ(handle->circles()[0]->rad, 18.5);
    const auto bolt = layout->group("bolt1");
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->rot, 45.5);
    EXPECT_TRUE(bolt->physicsShapes.empty()) << "no shapes stored: none";
    EXPECT_FALSE(layout->group("bolt2"));
  }
}

TEST_F(AreaPhysicsDataTest, aMissingOrDamagedFileIsTracedByItsPathAndGivesNone) {
  // This file is well-formed AMF and decodes, but its root is a box and not a layout, so the
  // loader has to check the type of what it read.
  const auto wrongRoot = rt::amf::encode(Object::typed(std::string(PhysicsBox::ALIAS), {{"x", 1}}));
  // Forty bytes end the data in the middle of the layout, so decoding runs out of input.
  files->files["short.amf"] = layoutBytes(true).substr(0, 40);
  files->files["box.amf"] = std::string(wrongRoot.begin(), wrongRoot.end());
  for (const char* path : {"none.amf", "short.amf", "box.amf"}) {
    // A new capture for each path keeps the traces of one failure from satisfying the checks of
    // the next.
    rt::TraceCapture traces;
    EXPECT_FALSE(AreaPhysicsData::getFromAmfFile(path)) << path;
    EXPECT_TRUE(traces.contains("[AreaPhysicsData.getFromAmfFile]")) << path;
    EXPECT_TRUE(traces.contains(path)) << path;
  }
}

// ---- Placing a group's shapes.

TEST(PhysicsLayout, placesBoxesFromTheirCornerOrCentreAndCirclesOnlyWhenAsked) {
  // A 40 × 20 box at (100, 50) turned 90° clockwise: from its corner it
  // covers x 80..100, y 50..90; about its centre x 90..110, y 30..70.
  // Its circle of radius 10 lies at (-50, 0).
  PhysicsGroup g;
  // This test has no fixture to register the classes, and the bindings looked up below exist only
  // after registration.
  AreaPhysicsData::registerClasses();
  const auto& r = rt::amf::registry();
  g.physicsShapes.emplace_back(rt::amf::Record{std::make_shared<PhysicsBox>(PhysicsBox{100, 50, 40, 20, 90}),
                                               r.bindingOf(rt::amf::typeKey<PhysicsBox>()),
                                               rt::amf::typeKey<PhysicsBox>()});
  g.physicsShapes.emplace_back(rt::amf::Record{std::make_shared<PhysicsCirc>(PhysicsCirc{-50, 0, 10}),
                                               r.bindingOf(rt::amf::typeKey<PhysicsCirc>()),
                                               rt::amf::typeKey<PhysicsCirc>()});
  // A width of 0 gives this box no area. It is expected to be traced and skipped while the other
  // shapes are still added.
  g.physicsShapes.emplace_back(rt::amf::Record{std::make_shared<PhysicsBox>(PhysicsBox{0, 0, 0, 20, 0}),
                                               r.bindingOf(rt::amf::typeKey<PhysicsBox>()),
                                               rt::amf::typeKey<PhysicsBox>()});
  // The points are chosen where the two placements disagree: (85, 85) lies only in the corner box,
  // (105, 40) only in the centred one. With the body turned 90°, a point (x, y) moves to (-y, x),
  // so the circle goes from (-50, 0) to (0, -50). The centred box moves to (-50, 100) and, now
  // turned 180° in total, covers x -70..-30, y 90..110, which holds (-40, 105).
  const struct {
    BoxPlacement placement;
    bool circles;
    double bodyAngle;  // degrees
    rt::physics::Vec point;
    bool inside;
  } rows[]{
      {BoxPlacement::FromCorner, false, 0, {85, 85}, true},
      {BoxPlacement::FromCorner, false, 0, {105, 40}, false},
      {BoxPlacement::FromCentre, false, 0, {105, 40}, true},
      {BoxPlacement::FromCentre, false, 0, {85, 85}, false},
      {BoxPlacement::FromCorner, false, 0, {-50, 0}, false},
      {BoxPlacement::FromCentre, true, 0, {-50, 0}, true},
      {BoxPlacement::FromCentre, true, 90, {0, -50}, true},
      {BoxPlacement::FromCentre, true, 90, {-50, 0}, false},
      {BoxPlacement::FromCentre, true, 90, {-40, 105}, true},
  };
  for (const auto& row : rows) {
    rt::physics::World w({0, 0});
    // With the body at the origin, the group's coordinates are world coordinates, changed only by
    // the body's angle.
    const auto body = w.addBody(rt::physics::BodyType::Static, {0, 0}, layoutRadians(row.bodyAngle));
    rt::TraceCapture traces;
    addLayoutShapes(w, body, g, row.placement, row.circles, {}, {});
    EXPECT_TRUE(traces.contains("without area")) << "the empty box is left out";
    std::vector<rt::physics::Body> under;
    w.bodiesUnder(row.point, under);
    EXPECT_EQ(!under.empty(), row.inside)
        << row.point.x << "," << row.point.y << " body at " << row.bodyAngle;
  }
}

}  // namespace
