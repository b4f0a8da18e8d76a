/*
 * Checks the vector class against hand-worked values on a screen whose y axis points down. One
 * table runs the copying forms and a second holds the in-place forms to the same results, so a
 * change to one form must be made to both. Further tests cover the zero vector, angles,
 * comparisons, rounding and the conversions to and from display objects. The copying forms draw on
 * a static pool of spare vectors, a state shared by the whole program, so the test that counts
 * them empties it before and after.
 */
#include "library/maths/vector_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "runtime/display/display_object.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Clearing at both ends makes the counts start from 0 and keeps spares from reaching later tests,
// also when an assertion leaves the test early.
struct PoolReset {
  PoolReset() { Vector2D::vectorPool.clear(); }
  ~PoolReset() { Vector2D::vectorPool.clear(); }
};

TEST(Vector2D, OperationsTable) {
  struct Case {
    const char* what;
    std::function<Vector2D()> run;
    double x, y;
  };
  // The length is 5, which makes the scaling cases easy to follow: a length of 10 doubles the
  // vector to (6, 8) and 2.5 halves it to (1.5, 2).
  const Vector2D v(3, 4);
  // Reflection is v - 2(v·n)n with n used as given. For (1, 1) and (0, -2) the dot product is -2,
  // so y is 1 - 2 × -2 × -2 = -7, where a unit normal gives -1. The inverse square of (0, 2) keeps
  // the direction and has length 1/4.
  const Case cases[] = {
      {"add", [&] { return v.add({1, -1}); }, 4, 3},
      {"subtract", [&] { return v.subtract({1, -1}); }, 2, 5},
      {"multiply", [&] { return v.multiply(2); }, 6, 8},
      {"divide", [&] { return v.divide(2); }, 1.5, 2},
      {"multiplyVector", [&] { return v.multiplyVector({2, -1}); }, 6, -4},
      {"addNumbers", [&] { return v.addNumbers(1); }, 4, 4},
      {"subtractNumbers", [&] { return v.subtractNumbers(0, 4); }, 3, 0},
      {"rotate a quarter turn: right becomes down", [] { return Vector2D(1, 0).rotate(kPi / 2); }, 0, 1},
      {"rotateAbout", [] { return Vector2D(2, 1).rotateAbout(kPi, {1, 1}); }, 0, 1},
      {"normalised", [&] { return v.normalised(10); }, 6, 8},
      {"atLeast, longer", [&] { return v.atLeast(2); }, 3, 4},
      {"atLeast, shorter", [&] { return v.atLeast(10); }, 6, 8},
      {"upTo, longer", [&] { return v.upTo(2.5); }, 1.5, 2},
      {"upTo, shorter", [&] { return v.upTo(10); }, 3, 4},
      {"clamp inside", [] { return Vector2D(0, 3).clamp(0, 5); }, 0, 3},
      {"clamp above", [] { return Vector2D(0, 7).clamp(0, 5); }, 0, 5},
      {"clamp below", [] { return Vector2D(0, 1).clamp(2, 5); }, 0, 2},
      {"normal clockwise", [] { return Vector2D(1, 0).normal(); }, 0, 1},
      {"normal anticlockwise", [] { return Vector2D(1, 0).normal(false); }, 0, -1},
      {"reflect off a floor", [] { return Vector2D(1, 1).reflect({0, -1}); }, 1, -1},
      {"reflect, normal not normalised", [] { return Vector2D(1, 1).reflect({0, -2}); }, 1, -7},
      {"inverseSquare", [] { return Vector2D(0, 2).inverseSquare(); }, 0, 0.25},
      {"interpolateTo", [&] { return v.interpolateTo({5, 0}, 0.5); }, 4, 2},
      {"interpolate", [] { return Vector2D::interpolate({0, 0}, {10, -10}, 0.25); }, 2.5, -2.5},
      {"newFromAngle, up", [] { return Vector2D::newFromAngle(0, 2); }, 0, -2},
      {"newFromAngle, right", [] { return Vector2D::newFromAngle(kPi / 2); }, 1, 0},
      {"newFromRectCenter", [] { return Vector2D::newFromRectCenter({10, 20, 4, 6}); }, 12, 23},
      {"newFromMatrix", [] { return Vector2D::newFromMatrix({2, 0, 0, 2, 7, -8}); }, 7, -8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector2D r = c.run();
    // Sine and cosine of multiples of kPi are not exact, so the rotated values miss 0 and 1 by a
    // tiny amount.
    EXPECT_NEAR(r.x, c.x, 1e-12);
    EXPECT_NEAR(r.y, c.y, 1e-12);
  }
  EXPECT_TRUE(v.equalsNum(3, 4)) << "copying forms leave the vector alone";
}

TEST(Vector2D, InPlaceFormsMatchTheCopyingForms) {
  struct Case {
    const char* what;
    std::function<Vector2D(const Vector2D&)> copy;
    // Changes its argument and must return a reference to that same object, so that calls can be
    // chained.
    std::function<Vector2D&(Vector2D&)> mod;
  };
  // The explicit return type on the second lambdas matters: without it they would return a copy,
  // not the vector itself.
  const Case cases[] = {
      {"rotate", [](const Vector2D& v) { return v.rotate(0.7); }, [](Vector2D& v) -> Vector2D& { return v.rotateMod(0.7); }},
      {"rotateAbout", [](const Vector2D& v) { return v.rotateAbout(-1.2, {4, 5}); },
       [](Vector2D& v) -> Vector2D& { return v.rotateAboutMod(-1.2, {4, 5}); }},
      {"normalised", [](const Vector2D& v) { return v.normalised(3); }, [](Vector2D& v) -> Vector2D& { return v.normalisedMod(3); }},
      {"clamp", [](const Vector2D& v) { return v.clamp(1, 2); }, [](Vector2D& v) -> Vector2D& { return v.clampMod(1, 2); }},
      {"reflect", [](const Vector2D& v) { return v.reflect({0.6, 0.8}); }, [](Vector2D& v) -> Vector2D& { return v.reflectMod({0.6, 0.8}); }},
      {"normal", [](const Vector2D& v) { return v.normal(false); }, [](Vector2D& v) -> Vector2D& { return v.normalMod(false); }},
      {"inverseSquare", [](const Vector2D& v) { return v.inverseSquare(); }, [](Vector2D& v) -> Vector2D& { return v.inverseSquareMod(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case because the in-place form overwrites it.
    Vector2D v(-2.5, 1.25);
    // The copying form has to run first, while v still holds the start values.
    const Vector2D copied = c.copy(v);
    EXPECT_TRUE(v.equalsNum(-2.5, 1.25));
    Vector2D& back = c.mod(v);
    EXPECT_EQ(&back, &v);
    EXPECT_DOUBLE_EQ(v.x, copied.x);
    EXPECT_DOUBLE_EQ(v.y, copied.y);
  }
}

// These operations divide by the length, or by a power of it, and for (0, 0) that gives
// not-a-number in both parts. Callers have to rule out the zero vector themselves.
TEST(Vector2D, ScalingTheZeroVectorGivesNotANumber) {
  // The copying forms come first and the in-place forms after them, in the same order.
  const std::function<Vector2D()> cases[] = {
      [] { return Vector2D().normalised(); },  [] { return Vector2D().atLeast(1); },
      [] { return Vector2D().clamp(1, 2); },   [] { return Vector2D().inverseSquare(); },
      [] { Vector2D v; return v.normalisedMod(); }, [] { Vector2D v; return v.atLeastMod(1); },
      [] { Vector2D v; return v.clampMod(1, 2); },  [] { Vector2D v; return v.inverseSquareMod(); },
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Vector2D r = cases[i]();
    EXPECT_TRUE(std::isnan(r.x) && std::isnan(r.y)) << "case " << i;
  }
  EXPECT_TRUE(Vector2D().upTo(1).equalsNum(0, 0)) << "no scaling, no division";
}

TEST(Vector2D, AnglesFollowTheScreen) {
  // Angles start at 0 for up and grow clockwise: right is π/2 and down is π.
  EXPECT_DOUBLE_EQ(Vector2D(1, 0).angle(), kPi / 2);
  EXPECT_DOUBLE_EQ(Vector2D(0, 1).angle(), kPi);
  EXPECT_DOUBLE_EQ(Vector2D(0, -1).angle(), 0);
  // The direction from (1, 1) to (1, 5) is straight down the screen.
  EXPECT_DOUBLE_EQ(Vector2D(1, 1).angleTo({1, 5}), kPi);
  EXPECT_DOUBLE_EQ(Vector2D(3, 4).length(), 5);
  EXPECT_DOUBLE_EQ(Vector2D(3, 4).lengthSqr(), 25);
  EXPECT_DOUBLE_EQ(Vector2D(3, 4).dotProduct({-1, 2}), 5);
}

TEST(Vector2D, QueriesAndText) {
  EXPECT_TRUE(Vector2D(1, 2).equals({1, 2}));
  EXPECT_FALSE(Vector2D(1, 2).equals({1, 2.001}));
  EXPECT_TRUE(Vector2D(1, 2).equals({1, 2.001}, 0.01));
  // The tolerance is a distance, not a limit on each part: both differences, 3 and 4, are under
  // 4.99, but the distance is 5. A distance equal to the tolerance still counts as equal.
  EXPECT_FALSE(Vector2D(0, 0).equals({3, 4}, 4.99));
  EXPECT_TRUE(Vector2D(0, 0).equals({3, 4}, 5));
  EXPECT_EQ(Vector2D(1.5, -2).toString(), "V2D[1.5, -2]");
  EXPECT_EQ(Vector2D(1.5, -2).toPoint(), (rt::Point{1.5, -2}));
  // From (1, 1) the squared distances are 17, 17 and 37, so the first two tie. The result points
  // into this array and is good only as long as the array is.
  const Vector2D others[] = {{5, 0}, {0, 5}, {-5, 0}};
  EXPECT_EQ(Vector2D::nearest({1, 1}, others), &others[0]) << "the first of equally near ones";
  EXPECT_EQ(Vector2D::nearest({-4, 0}, others), &others[2]);
  // With nothing to choose from there is no nearest vector, so callers must check for null.
  EXPECT_EQ(Vector2D::nearest({0, 0}, {}), nullptr);
  EXPECT_DOUBLE_EQ(Vector2D::distance({1, 1}, {4, 5}), 5);
}

TEST(Vector2D, Rounding) {
  // The vector is (in, -in), so each case also rounds the negated value.
  struct Case {
    double in;
    int places;  // -1: roundToNearest()
    // Halves go towards positive infinity, so 0.125 becomes 0.13 while -0.125 becomes -0.12. The
    // double nearest 1.005 lies just below it, which is why that case gives 1 and not 1.01.
    double x, y;
  };
  const Case cases[] = {
      {0.125, -1, 0.13, -0.12}, {-0.125, -1, -0.12, 0.13}, {1.23456, 2, 1.23, -1.23},
      {2.5, 0, 3, -2},  // halves go up
      {-1.005, 2, -1, 1}, {1234.5678, 1, 1234.6, -1234.6},
      // A number whose text has an exponent keeps its rounded value.
      {1.23e-7, 8, 1.2e-7, -1.2e-7}, {3e21, 2, 3e21, -3e21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    Vector2D v(c.in, -c.in);
    if (c.places < 0) {
      v.roundToNearest();
    } else {
      v.roundToPlaces(c.places);
    }
    // The tolerance grows with the expected value, since the table runs from about 1e-7 to 3e21.
    // An expected 0 would demand an exact match.
    EXPECT_NEAR(v.x, c.x, std::abs(c.x) * 1e-9);
    EXPECT_NEAR(v.y, c.y, std::abs(c.y) * 1e-9);
  }
}

TEST(Vector2D, CopyingFormsTakeSparesFromThePool) {
  PoolReset reset;
  Vector2D::addToPool(3);
  EXPECT_EQ(Vector2D::vectorPool.size(), 3u);
  // The second argument caps the pool: 3 spares plus 5 would be 8, so only 3 are added.
  Vector2D::addToPool(5, 6);
  EXPECT_EQ(Vector2D::vectorPool.size(), 6u) << "up to the limit";
  // A limit below the present size adds nothing and removes nothing either.
  Vector2D::addToPool(5, 4);
  EXPECT_EQ(Vector2D::vectorPool.size(), 6u) << "already past the limit";
  const Vector2D r = Vector2D(1, 1).add({1, 0});
  EXPECT_TRUE(r.equalsNum(2, 1));
  // The two operands are constructed directly and leave the pool alone. Only the result of add
  // takes a spare.
  EXPECT_EQ(Vector2D::vectorPool.size(), 5u);
  // This gives the wanted total, not a number to add: 5 spares become 8.
  Vector2D::fillPool(8);
  EXPECT_EQ(Vector2D::vectorPool.size(), 8u);
  Vector2D v(1, 0);
  v.reflectMod({0, 1});
  EXPECT_EQ(Vector2D::vectorPool.size(), 7u) << "reflectMod takes one for its product";
  v.addMod({1, 1});
  // addMod writes into its own vector and needs no spare.
  EXPECT_EQ(Vector2D::vectorPool.size(), 7u);
}

TEST(Vector2D, DisplayObjectHelpers) {
  auto parent = rt::display::Sprite::create();
  auto child = rt::display::Sprite::create();
  parent->addChild(child);
  parent->setX(100);
  parent->setY(50);
  child->setX(10);
  child->setScaleX(2);
  child->setScaleY(2);

  Vector2D v = Vector2D::newFromDisplayObject(*child);
  EXPECT_TRUE(v.equalsNum(10, 0));
  // The point is scaled and moved out of the child: 5 × 2 + 10 = 20 and 5 × 2 + 0 = 10. The
  // parent's own position of (100, 50) plays no part, because the target is the parent's inside.
  const Vector2D inParent = Vector2D(5, 5).switchDO(*child, *parent);
  EXPECT_TRUE(inParent.equals({20, 10}, 1e-9)) << inParent.toString();
  v.setFromNumbers(7, 8);
  v.setToDO(*child);
  EXPECT_EQ(child->x(), 7);
  EXPECT_EQ(child->y(), 8);

  // The child now stands at (7, 8), and its square of 10 is drawn at 20 because of the scale. The
  // centre is therefore 10 further on each way, at (17, 18).
  child->graphics().beginFill(0).drawRect(0, 0, 10, 10).endFill();
  const Vector2D centre = Vector2D::newFromTrueCenter(*child, parent.get());
  EXPECT_TRUE(centre.equals({17, 18}, 1e-9)) << centre.toString();

  auto shape = rt::display::Shape::create();
  // The mark is a diagonal cross whose arms reach 2 units each way, from (18, 28) to (22, 32). The
  // points tested below lie on both upper arms, between them and at the middle.
  Vector2D(20, 30).mark(*shape, 0xFF0000, 2);
  const rt::Rectangle b = shape->graphics().bounds();
  EXPECT_NEAR(b.right(), 22.5, 0.01) << "the arms end at x + size (with half a hairline)";
  EXPECT_NEAR(b.bottom(), 32.5, 0.01);
  EXPECT_TRUE(shape->graphics().hit({18.2, 28.2}));
  EXPECT_TRUE(shape->graphics().hit({21.8, 28.2}));
  EXPECT_FALSE(shape->graphics().hit({20, 28.2})) << "between the arms";
  EXPECT_TRUE(shape->graphics().hit({20, 30})) << "the cross meets at the point";
}

}  // namespace
