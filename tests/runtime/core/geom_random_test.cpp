/*
 * Checks matrix and rectangle arithmetic, the seeded random source and the clock's millisecond
 * counter against numbers worked out by hand. Results that pass through a rotation or an inverse
 * are compared within 1e-12, since sines and divisions round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/core/clock.h"
#include "runtime/core/geom.h"
#include "runtime/core/random.h"

namespace {

TEST(Matrix, MapsPointsByItsSixNumbers) {
  const rt::Matrix m{2, 3, 4, 5, 6, 7};
  const rt::Point p = m.transform({1, 10});
  // x is 2 + 40 + 6 = 48 and y is 3 + 50 + 7 = 60.
  EXPECT_EQ(p.x, 2 * 1 + 4 * 10 + 6);
  EXPECT_EQ(p.y, 3 * 1 + 5 * 10 + 7);
}

TEST(Matrix, ConcatAppliesThisFirstThenTheArgument) {
  rt::Matrix m = rt::Matrix::translation(10, 0);
  // (1, 1) moves to (11, 1) and then scales to (22, 3); the other order would give x = 12.
  m.concat(rt::Matrix::scaling(2, 3));  // translate, then scale
  const rt::Point p = m.transform({1, 1});
  EXPECT_EQ(p.x, 22);
  EXPECT_EQ(p.y, 3);
  rt::Matrix r = rt::Matrix::rotation(std::numbers::pi / 2);
  r.concat(rt::Matrix::translation(5, 0));
  const rt::Point q = r.transform({1, 0});
  EXPECT_NEAR(q.x, 5, 1e-12);
  EXPECT_NEAR(q.y, 1, 1e-12);
}

TEST(Matrix, InverseUndoesAndSingularIsReported) {
  rt::Matrix m{2, 1, -1, 3, 4, -2};
  rt::Matrix inv = m.inverted();
  const rt::Point p = inv.transform(m.transform({3, -7}));
  EXPECT_NEAR(p.x, 3, 1e-12);
  EXPECT_NEAR(p.y, -7, 1e-12);
  // The determinant 1·4 - 2·2 is 0, so no inverse exists.
  rt::Matrix s{1, 2, 2, 4, 0, 0};
  EXPECT_FALSE(s.invert());
}

TEST(Rectangle, ContainsIsHalfOpenAndUnionSkipsEmpty) {
  const rt::Rectangle r{0, 0, 10, 5};
  EXPECT_TRUE(r.contains(0, 0));
  EXPECT_FALSE(r.contains(10, 0));
  EXPECT_FALSE(r.contains(0, 5));
  EXPECT_EQ(r.united({}), r);
  EXPECT_EQ(r.united({20, 20, 1, 1}), (rt::Rectangle{0, 0, 21, 21}));
  EXPECT_EQ(r.intersection({5, 2, 10, 10}), (rt::Rectangle{5, 2, 5, 3}));
  EXPECT_TRUE(r.intersection({50, 50, 1, 1}).isEmpty());
  // Half a turn sends x 0..10 to -10..0, and the result is again an upright box with a positive
  // width.
  const rt::Rectangle b = rt::Matrix::rotation(std::numbers::pi).transformRect(r);
  EXPECT_NEAR(b.x, -10, 1e-12);
  EXPECT_NEAR(b.width, 10, 1e-12);
}

TEST(Random, SeededSourcesRepeatAndStayInRange) {
  rt::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.next();
    EXPECT_EQ(x, b.next());
    differs |= x != c.next();
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
    const int n = a.nextInt(7);
    // b must draw as often as a, or the comparison in the next round would be out of step.
    b.nextInt(7);
    c.nextInt(7);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 7);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.nextInt(0), 0);
}

TEST(Clock, ManualClockDrivesTheTimerCounter) {
  rt::ManualClock c(10.7);
  // The fraction is dropped, not rounded.
  EXPECT_EQ(c.timer(), 10u);
  c.advance(1000);
  EXPECT_EQ(c.timer(), 1010u);
  c.set(4294967296.0 + 5);  // past 2^32 ms the counter wraps
  EXPECT_EQ(c.timer(), 5u);
}

}  // namespace
