// The rules of the gate and door puzzles that need no screen: the step
// schedule, which of the gate's shapes collide, the grab, and the wins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/screens/minigames/door_minigame.h"
#include "game/screens/minigames/gate_minigame.h"
#include "game/screens/minigames/physics_touch.h"

namespace {

using rt::physics::Body;
using rt::physics::BodyType;
using rt::physics::Vec;
using rt::physics::World;

TEST(PhysicsTouch, stepsGrowFromFiveMillisecondsToTwentyFive) {
  // The step starts at 0.005 s and gains 0.0003 s for each one taken, up to a cap: 66 steps give
  // 0.005 + 0.0198 = 0.0248, while 67 would give 0.0251 and are held at 0.025.
  const struct {
    int taken;  // steps taken before this one
    double seconds;
  } rows[]{{0, 0.005}, {1, 0.0053}, {66, 0.0248}, {67, 0.025}, {199, 0.025}, {100000, 0.025}};
  for (const auto& row : rows)
    EXPECT_NEAR(PhysicsTouch::stepTime(row.taken), row.seconds, 1e-12) << row.taken;
}

TEST(PhysicsTouch, aGrabTakesTheLastDynamicBodyUnderTheTouch) {
  World w({0, 0});
  const auto make = [&w](BodyType type) {
    const Body b = w.addBody(type, {0, 0}, 0);
    w.addCircle(b, {0, 0}, 30, {}, {1, 0});
    return b;
  };
  // Order matters here: all four circles cover (5, 5), so the pick must pass over the static body
  // added last and choose b over the earlier a.
  make(BodyType::Static);
  const Body a = make(BodyType::Dynamic);
  const Body b = make(BodyType::Dynamic);
  make(BodyType::Static);
  std::vector<Body> scratch;
  EXPECT_EQ(PhysicsTouch::pick(w, {5, 5}, scratch), b);
  EXPECT_FALSE(PhysicsTouch::pick(w, {100, 100}, scratch)) << "nothing there";

  World statics({0, 0});
  const Body s = statics.addBody(BodyType::Static, {0, 0}, 0);
  statics.addBox(s, {0, 0}, 20, 20, 0, {}, {});
  EXPECT_FALSE(PhysicsTouch::pick(statics, {0, 0}, scratch)) << "static bodies are passed over";

  // The same joint serves both grabs: a miss has to leave it inactive, so the later checks see
  // only what the second grab did.
  const auto j = w.addTouchJoint(GateMinigame::kTouch);
  EXPECT_FALSE(PhysicsTouch::grab(w, j, {100, 100}));
  EXPECT_FALSE(w.active(j));
  // The touch itself finds b; the callback swaps in a, which sits unturned at the origin, so its
  // local grab point equals the touch point.
  ASSERT_TRUE(PhysicsTouch::grab(w, j, {5, 5}, [a](Body) { return a; }));
  EXPECT_EQ(w.heldBody(j), a) << "a latch hands over its slider";
  EXPECT_NEAR(w.info(j).localB.x, 5, 1e-4) << "held where it was touched";
  EXPECT_NEAR(w.info(j).localB.y, 5, 1e-4);
  EXPECT_EQ(w.target(j), (Vec{5, 5}));
}

// The gate's five kinds of shape, each a dynamic body but the wall.
TEST(GateMinigame, onlySlidersAndWallsAndLinksOfOneParityCollide) {
  // The order is relied on: the values index filters and names, and collide compares pairs with
  // the smaller kind first. Wall and slider share one filter, so only the body type tells them
  // apart.
  enum Kind { Latch, Even, Odd, Wall, Slider };
  const rt::physics::Filter filters[]{GateMinigame::kLatchFilter, GateMinigame::kEvenLinkFilter,
                                      GateMinigame::kOddLinkFilter, GateMinigame::kWallFilter,
                                      GateMinigame::kWallFilter};
  const char* names[]{"latch", "even link", "odd link", "wall", "slider"};
  const auto collide = [](Kind a, Kind b) {
    if (a > b) std::swap(a, b);
    return (a == Even && b == Even) || (a == Odd && b == Odd) || (a == Wall && b == Slider) ||
           (a == Slider && b == Slider);
  };
  for (int a = Latch; a <= Slider; ++a) {
    for (int b = a; b <= Slider; ++b) {
      if (a == Wall && b == Wall) continue;  // two static bodies never meet
      // A fresh world for each pair keeps contacts separate. Centres 10 apart with radii of 10
      // overlap from the start, so the filters alone decide the result, and one step is run before
      // contact is read.
      World w({0, 0});
      const Body one = w.addBody(a == Wall ? BodyType::Static : BodyType::Dynamic, {0, 0}, 0);
      const Body two = w.addBody(b == Wall ? BodyType::Static : BodyType::Dynamic, {10, 0}, 0);
      w.addCircle(one, {0, 0}, 10, GateMinigame::kLight, filters[a]);
      w.addCircle(two, {0, 0}, 10, GateMinigame::kLight, filters[b]);
      w.step(0.025, 8, 3);
      EXPECT_EQ(w.touching(one, two), collide(Kind(a), Kind(b))) << names[a] << " and " << names[b];
    }
  }
}

TEST(GateMinigame, opensWhenALatchIsFarEnoughDownAndIn) {
  const Vec shutRight{110, -150};
  const Vec shutLeft{-110, -150};
  // Either latch alone opens the gate. The left one needs x above -60 with y above 200, or x above
  // -20 with y above 160; the right one mirrors x. Values on a limit stay shut, as (-60, 201) and
  // (-59, 200) show.
  const struct {
    Vec left, right;
    bool open;
  } rows[]{
      {shutLeft, shutRight, false},   {{-59, 201}, shutRight, true}, {{-60, 201}, shutRight, false},
      {{-59, 200}, shutRight, false}, {{-19, 161}, shutRight, true}, {{-20, 170}, shutRight, false},
      {{-10, 160}, shutRight, false}, {shutLeft, {59, 201}, true},   {shutLeft, {60, 250}, false},
      {shutLeft, {19, 161}, true},    {shutLeft, {20, 190}, false},  {shutLeft, {0, 160}, false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(GateMinigame::isOpen(row.left, row.right), row.open)
        << row.left.x << "," << row.left.y << " " << row.right.x << "," << row.right.y;
}

TEST(DoorMinigame, opensOnlyWithAllThreeHandlesPastTheirGoals) {
  const auto rad = [](double degrees) { return degrees * M_PI / 180; };
  // The passing side is below 100, below -70 and above -120, limits excluded; rows two to four
  // each put one handle exactly on its limit. Angles beyond a half turn still pass, such as 340
  // for the third handle.
  const struct {
    double h1, h2, h3;  // degrees
    bool open;
  } rows[]{
      {99, -71, -119, true}, {100, -71, -119, false}, {99, -70, -119, false},     {99, -71, -120, false},
      {150, 0, -170, false}, {99, -71, 340, true},    {-300, -71 - 360, 0, true},
  };
  for (const auto& row : rows)
    EXPECT_EQ(DoorMinigame::isOpen(rad(row.h1), rad(row.h2), rad(row.h3)), row.open)
        << row.h1 << " " << row.h2 << " " << row.h3;
}

}  // namespace
