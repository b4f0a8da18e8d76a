// The physics world in design units: the scale, filters, queries, locks,
// joints and the touch joint.
#include "runtime/physics/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using rt::physics::Body;
using rt::physics::BodyType;
using rt::physics::Filter;
using rt::physics::Vec;
using rt::physics::World;

constexpr rt::physics::Material kPlain{};

TEST(PhysicsWorld, fallsInDesignUnitsAtTheGravityGiven) {
  // 40 steps of 0.025 s at 2000 units/s², velocity first then position:
  // v = 50 × n, y = 1.25 × n (n + 1) / 1 → 2050 after 40 steps.
  World w({0, 2000});
  const Body b = w.addBody(BodyType::Dynamic, {0, 0}, 0);
  w.addCircle(b, {0, 0}, 10, kPlain, {});
  for (int i = 0; i < 40; ++i) w.step(0.025, 8, 3);
  // The sum 1 + 2 + ... + 40 is 820 and each unit adds 0.025² × 2000 = 1.25, so y must be near
  // 1025. Moving before updating the velocity would give 975, far outside the tolerance.
  EXPECT_NEAR(w.position(b).y, 0.025 * 0.025 * 2000 * 40 * 41 / 2, 0.5);
  EXPECT_NEAR(w.velocity(b).y, 2000.0, 0.5);
  EXPECT_EQ(w.stepsTaken(), 40);
}

TEST(PhysicsWorld, collidesTwoShapesOnlyWhenEachGroupMeetsTheOthersMask) {
  // Both directions must match. In the last row 4 & 4 passes one way but 1 & 2 is zero the other
  // way, so one willing side is not enough.
  const struct {
    Filter a, b;
    bool collide;
  } rows[]{
      {{1, 0xFFFF}, {1, 0xFFFF}, true}, {{8, 8}, {8, 8}, true},  {{4, 4}, {2, 2}, false},
      {{1, 0}, {8, 8}, false},          {{8, 8}, {1, 0}, false}, {{2, 6}, {4, 2}, true},
      {{2, 4}, {4, 1}, false},
  };
  for (const auto& row : rows) {
    World w({0, 0});
    const Body a = w.addBody(BodyType::Dynamic, {0, 0}, 0);
    // Two circles of radius 10 with centres 15 apart overlap by 5 from the start.
    const Body b = w.addBody(BodyType::Dynamic, {15, 0}, 0);
    w.addCircle(a, {0, 0}, 10, kPlain, row.a);
    w.addCircle(b, {0, 0}, 10, kPlain, row.b);
    w.step(0.025, 8, 3);
    EXPECT_EQ(w.touching(a, b), row.collide)
        << row.a.group << "/" << row.a.mask << " " << row.b.group << "/" << row.b.mask;
    // Shapes that collide are pushed apart; the others pass through.
    w.step(0.025, 8, 3);
    // With no gravity, a pair that passes through stays 15 apart, while a colliding one must get
    // beyond 18 in two steps.
    EXPECT_EQ(w.position(b).x - w.position(a).x > 18, row.collide);
  }
}

TEST(PhysicsWorld, listsTheBodiesUnderAPointInTheOrderTheyWereMade) {
  World w({0, 0});
  std::vector<Body> made;
  for (int i = 0; i < 4; ++i) {
    // Static and dynamic bodies alternate, so a result grouped by type would not match the order
    // of making.
    made.push_back(w.addBody(i % 2 ? BodyType::Dynamic : BodyType::Static, {i * 1.0, 0}, 0));
    w.addCircle(made.back(), {0, 0}, 20, kPlain, {});
  }
  const Body far = w.addBody(BodyType::Dynamic, {200, 0}, 0);
  // The sizes are half sides: the query at (200, 4) below has to land inside this box.
  w.addBox(far, {0, 0}, 5, 5, 0, kPlain, {});
  // Latch circles that collide with nothing still hold the point.
  w.addCircle(made[0], {0, 0}, 40, kPlain, {1, 0});
  // The list starts with a stale entry to show that a query replaces what it held.
  std::vector<Body> under{far};
  w.bodiesUnder({2, 2}, under);
  // The first body has two circles over the point, yet it appears once.
  EXPECT_EQ(under, made);
  w.bodiesUnder({200, 4}, under);
  EXPECT_EQ(under, std::vector<Body>{far});
  w.bodiesUnder({100, 100}, under);
  EXPECT_TRUE(under.empty());
}

TEST(PhysicsWorld, aBodyWithItsPlaceLockedTurnsOnTheSpotAndCountsWholeTurns) {
  World w({0, 2000});
  const Body b = w.addBody(BodyType::Dynamic, {30, -40}, 0);
  // The box spans 0 to 80 to one side of the origin, so pinning its centre of mass instead would
  // let the origin circle and fail the position checks.
  w.addBox(b, {40, 0}, 40, 5, 0, kPlain, {});
  w.lockTranslation(b);
  w.setAngularVelocity(b, 10);
  for (int i = 0; i < 40; ++i) w.step(0.025, 8, 3);
  EXPECT_NEAR(w.position(b).x, 30, 1e-4);
  EXPECT_NEAR(w.position(b).y, -40, 1e-4);
  EXPECT_GT(w.angle(b), 2 * M_PI) << "the angle runs on past a turn";
}

TEST(PhysicsWorld, pivotsAndWeldsHoldTheirAnchorsTogether) {
  World w({0, 2000});
  const Body top = w.addBody(BodyType::Static, {0, 0}, 0);
  const Body arm = w.addBody(BodyType::Dynamic, {0, 50}, 0);
  w.addBox(arm, {0, 0}, 5, 50, 0, kPlain, {});
  const Body tip = w.addBody(BodyType::Dynamic, {0, 100}, 0.3);
  w.addCircle(tip, {0, 0}, 10, kPlain, {});
  const auto pivot = w.addPivot(top, {0, 0}, arm, {0, -50});
  // No angle is passed, so the weld has to keep the 0.3 the tip already has relative to the arm.
  const auto weld = w.addWeld(arm, {0, 50}, tip, {0, 0});
  w.setVelocity(arm, {800, 0});
  for (int i = 0; i < 60; ++i) w.step(0.025, 50, 50);
  for (auto j : {pivot, weld}) {
    EXPECT_NEAR(w.anchorA(j).x, w.anchorB(j).x, 0.5);
    EXPECT_NEAR(w.anchorA(j).y, w.anchorB(j).y, 0.5);
  }
  EXPECT_GT(std::abs(w.angle(arm)), 0.1) << "the arm swings about its pivot";
  EXPECT_NEAR(w.angle(tip) - w.angle(arm), 0.3, 0.01) << "the weld keeps the angle between them";
  EXPECT_EQ(w.info(weld).kind, rt::physics::JointKind::Weld);
  EXPECT_EQ(w.info(pivot).localB, (Vec{0, -50}));
}

TEST(PhysicsWorld, aTouchJointPullsItsAnchorToTheTargetOnlyWhileActive) {
  World w({0, 0});
  const Body b = w.addBody(BodyType::Dynamic, {0, 0}, 0);
  w.addCircle(b, {0, 0}, 20, kPlain, {});
  const auto j = w.addTouchJoint({0.7, 5, 1e6});
  EXPECT_FALSE(w.active(j));
  EXPECT_EQ(w.heldBody(j), w.staticBody());
  w.setTarget(j, {300, 0});
  w.hold(j, b, {10, 0});
  for (int i = 0; i < 20; ++i) w.step(0.025, 8, 3);
  // Exact equality works because there is no gravity and an inactive joint must add no force at
  // all.
  EXPECT_EQ(w.position(b), (Vec{0, 0})) << "held but inactive: no pull";
  w.setActive(j, true);
  for (int i = 0; i < 120; ++i) w.step(0.025, 8, 3);
  EXPECT_NEAR(w.toWorld(b, {10, 0}).x, 300, 2) << "the held point reaches the target";
  w.setActive(j, false);
  // Deactivating stops the pull but does not let go of the body.
  EXPECT_EQ(w.heldBody(j), b);
  w.clear();
  EXPECT_EQ(w.bodyCount(), 1u) << "only the static body";
  EXPECT_EQ(w.stepsTaken(), 0);
}

TEST(PhysicsWorld, theSameScriptGivesTheSamePositionsAfter300Steps) {
  const auto run = [] {
    World w({0, 2000});
    w.setDrag(0.4, 0.5);
    std::vector<Body> chain{w.staticBody()};
    for (int i = 0; i < 6; ++i) {
      chain.push_back(w.addBody(BodyType::Dynamic, {i * 40.0 + 40, 0}, 0));
      w.addBox(chain.back(), {0, 0}, 20, 4, 0, kPlain, {static_cast<std::uint16_t>(1 << (i % 2)), 0xFFFF});
      // Later links join end to end, but the first one's left end starts at (20, 0), 20 units from
      // its anchor on the static body.
      w.addPivot(chain[chain.size() - 2], {i ? 20.0 : 0.0, 0}, chain.back(), {-20, 0});
    }
    const auto j = w.addTouchJoint({0.1, 100, 10000});
    std::vector<double> out;
    for (int step = 0; step < 300; ++step) {
      if (step == 50) {
        w.hold(j, chain.back(), {0, 0});
        w.setActive(j, true);
      }
      if (step > 50 && step < 250) w.setTarget(j, {200.0 - step, 100.0 + step * 0.5});
      if (step == 250) w.setActive(j, false);
      // The step grows from 0.005 and is capped at 0.025 from the 67th step taken on, so the runs
      // also cover varying step lengths.
      w.step(std::min(0.025, 0.005 + 0.0003 * w.stepsTaken()), 100, 200);
    }
    for (Body b : chain) out.insert(out.end(), {w.position(b).x, w.position(b).y, w.angle(b)});
    return out;
  };
  const auto first = run();
  // The doubles are compared exactly, so any state carried from one world to the next would show.
  EXPECT_EQ(first, run());
  // Each body adds x, y and angle, so the third value from the end is the last link's x, which
  // began at 5 × 40 + 40 = 240.
  EXPECT_GT(std::abs(first[first.size() - 3] - 240), 10) << "the chain moved";
}

}  // namespace
