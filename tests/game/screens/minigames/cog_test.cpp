// The cogs' geometry and the spin: which cogs mesh, which turn, in which
// direction and by how much; the train that jams; the limits, with a turn
// that floating point takes past a limit; the latch's trigger.
#include "game/screens/minigames/cogs/cog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/screens/minigames/cogs/pin.h"

namespace {

// Each test lays out cogs by centre and radius, turns one of them and compares the resulting
// angles with values worked out from the radii. Most go through Train, which owns its cogs and
// starts a turn at a chosen index; the meshing table and the pin test build theirs directly.
// Angles are in radians, and a turn's boolean result is checked along with the angles, since a
// turn cut short at a limit still moves cogs yet returns false.
constexpr double kSmall = 53.5, kLarge = 88, kLatch = 40;

// Cogs without pictures, each a given distance right of the one before.
struct Train {
  // Owns the cogs, while the list below holds plain pointers to them. As each cog has its own
  // allocation, references returned by add stay valid when the vector grows.
  std::vector<std::unique_ptr<Cog>> store;
  Cog::List cogs;

  Cog& add(double x, double y, double r) {
    store.push_back(std::make_unique<Cog>(nullptr, x, y, r));
    cogs.push_back(store.back().get());
    return *store.back();
  }
  // A top-level turn of the cog at index i, as the handle makes it.
  bool spin(std::size_t i, double a) {
    // Every turn starts from a fresh copy, so the train's own list stays whole for angles() and
    // for later turns, whatever happens to unspun.
    Cog::List unspun = cogs;
    return cogs[i]->spinCog(a, cogs, unspun);
  }
  std::vector<double> angles() const {
    std::vector<double> out;
    for (const Cog* c : cogs) out.push_back(c->angle);
    return out;
  }
};

TEST(Cog, meshesAndOverlapsOnlyStrictlyInsideTheToothDepths) {
  struct Case {
    double gap;  // r1 + r2 - d
    bool meshes, overlaps;
  };
  const Case cases[] = {
      {-1, false, false}, {0, false, false},      {0.001, true, false}, {16.999, true, false},
      {17, false, false}, {33.999, false, false}, {34, false, false},   {34.001, false, true},
  };
  for (const Case& c : cases) {
    const Cog a(nullptr, 0, 0, kLarge);
    // The centres lie 141.5 - gap apart: a gap of 17 puts them at 124.5, where the cogs no longer
    // mesh and do not yet overlap.
    const Cog b(nullptr, kLarge + kSmall - c.gap, 0, kSmall);
    EXPECT_EQ(a.meshesWith(b), c.meshes) << "overlap of " << c.gap;
    EXPECT_EQ(b.meshesWith(a), c.meshes) << "overlap of " << c.gap;
    EXPECT_EQ(a.overlapsWith(b), c.overlaps) << "overlap of " << c.gap;
  }
  Train t;
  Cog& first = t.add(0, 0, kSmall);
  t.add(200, 0, kSmall);
  EXPECT_FALSE(first.overlapsWithAny(t.cogs)) << "a cog does not overlap itself";
  // Here the gap is 107 - 10 = 97, well over 34; the cog at 200 was out of reach.
  t.add(10, 0, kSmall);
  EXPECT_TRUE(first.overlapsWithAny(t.cogs));
}

TEST(Cog, aTurnReachesEveryMeshingCogInTheInverseRatioOfItsSizeAndTheOtherWay) {
  struct Case {
    std::string what;
    std::vector<std::pair<double, double>> cogs;  // x and radius, on one line
    double turn;
    std::vector<double> expected;
  };
  const double a = 0.1;
  // Neighbours that mesh have a gap of 8. With the small cog between them, its radius cancels out:
  // 0.1 on the handle gives 0.1 * 88 / 40 = 0.22 on the latch, in the same direction.
  const Case cases[] = {
      {"a pair", {{0, kLarge}, {kLarge + kSmall - 8, kSmall}}, a, {a, -a * kLarge / kSmall}},
      {"handle, small, latch: the latch turns as the handle would drive it directly",
       {{0, kLarge}, {133.5, kSmall}, {133.5 + kSmall + kLatch - 8, kLatch}},
       a,
       {a, -a * kLarge / kSmall, a * kLarge / kLatch}},
      {"a cog just out of reach stays", {{0, kLarge}, {kLarge + kSmall, kSmall}}, a, {a, 0}},
      {"a cog too close to mesh stays", {{0, kLarge}, {kLarge + kSmall - 17, kSmall}}, a, {a, 0}},
      {"the first cog of the list is reached from the last",
       {{133.5 + kSmall + kLatch - 8, kLatch}, {0, kLarge}, {133.5, kSmall}},
       -a,
       {-a * kLarge / kLatch, -a, a * kLarge / kSmall}},
  };
  for (const Case& c : cases) {
    Train t;
    for (const auto& [x, r] : c.cogs) t.add(x, 0, r);
    // The label picks the driver, so rewording that case's text would turn the wrong cog.
    const std::size_t driver = c.what.starts_with("the first") ? 1 : 0;
    EXPECT_TRUE(t.spin(driver, c.turn)) << c.what;
    const auto angles = t.angles();
    for (std::size_t i = 0; i < angles.size(); ++i)
      EXPECT_NEAR(angles[i], c.expected[i], 1e-12) << c.what << i;
  }
}

TEST(Cog, aTrainThatReachesACogTwiceJamsAndNothingMoves) {
  // Three small cogs 100 apart: each meshes with the other two.
  Train t;
  t.add(0, 0, kSmall);
  t.add(100, 0, kSmall);
  // The third corner of an equilateral triangle, so every pair has a gap of 107 - 100 = 7.
  // Neighbours must turn opposite ways, which three cogs in a ring cannot do.
  t.add(50, 100 * std::sqrt(3) / 2, kSmall);
  EXPECT_FALSE(t.spin(0, 0.2));
  // Compared exactly: a jam must not leave even a rounding residue from a turn made and undone.
  EXPECT_EQ(t.angles(), (std::vector<double>{0, 0, 0}));

  Train still;
  still.add(0, 0, kSmall);
  EXPECT_FALSE(still.spin(0, 0)) << "a turn of nothing fails";
}

TEST(Cog, aTurnPastALimitTurnsTheTrainExactlyToTheLimitAndReportsFailure) {
  const double halfPi = std::numbers::pi / 2;
  struct Case {
    std::string what;
    double handleStart, latchStart, turn;
    double handleEnd, latchEnd;
  };
  // In the respin case the handle's maximum first cuts 0.3 to about 0.071, which would take the
  // latch to about -0.156. Its minimum of -0.1 cuts the turn again, so the handle ends at 1.5 +
  // 0.1 * 40 / 88, about 1.545.
  const Case cases[] = {
      {"the handle past its maximum", 1.5, 0.5, 0.3, halfPi, 0.5 - (halfPi - 1.5) * kLarge / kLatch},
      {"the handle below its minimum", 0.2, 0.5, -0.5, 0, 0.5 + 0.2 * kLarge / kLatch},
      {"the latch caps the handle", 0.5, 1.1, -0.2, 0.5 - 0.1 * kLatch / kLarge, 1.2},
      {"a limit met deeper in a respin stops the train there", 1.5, 0, 0.3, 1.5 + 0.1 * kLatch / kLarge,
       -0.1},
      {"floating point takes the latch past its limit", 0, 0.038192242249083797, -2, -1, 1.2},
  };
  for (const Case& c : cases) {
    Train t;
    Cog& handle = t.add(0, 0, kLarge);
    Cog& latch = t.add(kLarge + kLatch - 8, 0, kLatch);
    handle.angle = c.handleStart;
    handle.minAngle = 0;
    handle.maxAngle = halfPi;
    latch.angle = c.latchStart;
    latch.minAngle = -0.1;
    latch.maxAngle = 1.2;
    // Otherwise the handle, starting at its minimum of 0, would stop the turn of -2 before the
    // latch reached its limit.
    if (c.what.starts_with("floating")) handle.minAngle = -10;
    EXPECT_FALSE(t.spin(0, c.turn)) << c.what;
    // A handleEnd of -1 means the handle's angle is not checked.
    if (c.handleEnd != -1) {
      EXPECT_NEAR(handle.angle, c.handleEnd, 1e-12) << c.what;
    }
    if (c.what == "the handle past its maximum") {
      EXPECT_EQ(handle.angle, halfPi) << "exactly on the limit";
    }
    if (c.latchEnd == 1.2 || c.latchEnd == -0.1) {
      EXPECT_EQ(latch.angle, c.latchEnd) << c.what << ": exactly on the limit";
    }
    EXPECT_NEAR(latch.angle, c.latchEnd, 1e-12) << c.what;
    // The tolerance above would accept an angle a hair over the maximum; this does not.
    EXPECT_LE(latch.angle, latch.maxAngle) << c.what;
  }
}

TEST(Cog, aLatchStartedWhereFloatingPointOvershootsItsLimitStopsOnTheLimit) {
  // 0.038192242249083797 + (1.2 - 0.038192242249083797) is 1.2000000000000002.
  Train t;
  Cog& latch = t.add(0, 0, kLatch);
  latch.angle = 0.038192242249083797;
  latch.minAngle = -0.1;
  latch.maxAngle = 1.2;
  // Guards the premise: with other numbers the sum might round to the limit or below, and the test
  // would prove nothing.
  ASSERT_GT(latch.angle + (latch.maxAngle - latch.angle), latch.maxAngle) << "the case overshoots";
  EXPECT_FALSE(t.spin(0, 3));
  EXPECT_EQ(latch.angle, 1.2);
}

TEST(Cog, theTriggerRunsOnceOnTheFirstRedrawAboveItsAngle) {
  Train t;
  Cog& handle = t.add(0, 0, kLarge);
  Cog& latch = t.add(kLarge + kLatch - 8, 0, kLatch);
  latch.maxAngle = 1.2;
  latch.triggerAngle = 0.9;
  int opened = 0;
  latch.triggerCallback = [&opened] { ++opened; };
  // The latch turns the other way to the handle: 0.4 of the handle is 0.88.
  EXPECT_TRUE(t.spin(0, -0.4));
  EXPECT_EQ(opened, 0) << "0.88 is not above 0.9";
  // Brings the handle to -0.41 and the latch to 0.902, just over the trigger.
  EXPECT_TRUE(t.spin(0, -0.01));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(t.spin(0, 0.05));
  // The latch fell back to 0.792 and now passes 0.9 a second time, without another call.
  EXPECT_TRUE(t.spin(0, -0.05));
  EXPECT_EQ(opened, 1) << "once";
  EXPECT_FALSE(t.spin(0, -1)) << "the maximum still holds";
  EXPECT_EQ(latch.angle, 1.2);
  EXPECT_FALSE(handle.triggerCallback);
}

TEST(Pin, measuresTheSquaredDistanceToACogsCentre) {
  const Pin pin{10, 20};
  const Cog cog(nullptr, 13, 24, kSmall);
  // The offsets are 3 and 4, so 9 + 16 = 25, with no root taken.
  EXPECT_DOUBLE_EQ(pin.distanceToCogSquared(cog), 25);
}

}  // namespace
