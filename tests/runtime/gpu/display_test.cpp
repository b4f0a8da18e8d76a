/*
 * Checks how display objects are placed and nested, and when a stage reports its root. A point
 * goes through the object's own pivot and matrix first and then through each parent, so the
 * placement tests compare mapped points with values worked out by hand. The container tests follow
 * the child order and the parent links together, since adding a child elsewhere must update both.
 * These tests run without frames; only the stage tests at the end need them, because the root is
 * reported in a later frame and not from start itself.
 */
#include "runtime/gpu/display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/core/trace.h"
#include "runtime/gpu/stage.h"
#include "tests/support/test_support.h"

namespace {

using rt::Matrix;
using rt::Point;
using rt::gpu::Container;
using rt::gpu::Image;
using rt::gpu::Texture;

constexpr double kPi = std::numbers::pi;

void expectNear(Point got, Point want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
}

// Image pixel p lands at M·(p − pivot), then through every ancestor.
TEST(GpuPlacement, PivotIsTakenOffBeforeTheMatrix) {
  struct Case {
    const char* what;
    Matrix m;
    Point pivot, pixel, expected;
  };
  // In the scale case pixel (2, 2) less the pivot is (1, 1), scaled to (2, 3) and moved by 100 to
  // (102, 3). In the quarter turn (10, 4) less the pivot is (0, 4), which turns into (-4, 0) and
  // lands at (46, 50).
  const Case cases[] = {
      {"identity", {}, {0, 0}, {3, 4}, {3, 4}},
      {"translation only", Matrix::translation(10, 20), {0, 0}, {3, 4}, {13, 24}},
      {"pivot at the centre", Matrix::translation(10, 20), {5, 5}, {5, 5}, {10, 20}},
      {"scale about the pivot", {2, 0, 0, 3, 100, 0}, {1, 1}, {2, 2}, {102, 3}},
      {"quarter turn", Matrix{0, 1, -1, 0, 50, 50}, {10, 0}, {10, 4}, {46, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto image = std::make_shared<Image>(Texture::solid(20, 20, 0xFFFFFFFF));
    image->setTransformationMatrix(c.m);
    image->setPivot(c.pivot.x, c.pivot.y);
    expectNear(image->localToGlobal(c.pixel), c.expected);
    // The way back must undo both steps in reverse, adding the pivot last. Each matrix in the
    // table can be inverted, which this needs.
    expectNear(image->globalToLocal(c.expected), c.pixel);
    // The position is the matrix's translation alone; the pivot does not change what x and y read.
    EXPECT_EQ(image->x(), c.m.tx);
    EXPECT_EQ(image->y(), c.m.ty);
  }
}

TEST(GpuPlacement, ContainerTransformsApplyAfterTheChilds) {
  auto root = std::make_shared<Container>();
  auto layer = std::make_shared<Container>();
  auto image = std::make_shared<Image>(Texture::solid(10, 10, 0xFFFFFFFF));
  root->addChild(layer);
  layer->addChild(image);
  root->setX(512);
  root->setY(341.5);
  root->setScale(2);
  image->setX(5);
  image->setPivot(5, 5);
  // (5, 5) is the pivot, at the image's x, in the layer; the root doubles and moves.
  expectNear(image->localToGlobal({5, 5}), {522, 341.5});
  // The path stops at the layer, so the root's scale and position are left out: the pivot comes to
  // the image's own position, (5, 0).
  const Matrix toLayer = image->transformationMatrixTo(layer.get());
  expectNear(toLayer.transform({5, 5}), {5, 0});
  // With no target the bounds go through the whole chain. The pivot of 5 cancels the image's x of
  // 5, so its left edge is at 0 in the layer and at 512 after the root, and its 10 pixels become
  // 20.
  const rt::Rectangle b = image->bounds(nullptr);
  EXPECT_DOUBLE_EQ(b.x, 512);
  EXPECT_DOUBLE_EQ(b.width, 20);
  EXPECT_DOUBLE_EQ(image->width(), 10);  // in its parent, unscaled
}

TEST(GpuPlacement, PartsAndMatrixAreOneState) {
  auto o = std::make_shared<Container>();
  o->setRotation(kPi / 2);
  o->setScaleX(2);
  // The scale acts before the rotation: the x axis, twice as long, turns to point down as (0, 2),
  // and the y axis turns to (-1, 0).
  const Matrix& m = o->transformationMatrix();
  EXPECT_NEAR(m.a, 0, 1e-12);
  EXPECT_NEAR(m.b, 2, 1e-12);
  EXPECT_NEAR(m.c, -1, 1e-12);
  EXPECT_NEAR(m.d, 0, 1e-12);

  // A matrix set directly reads back exactly and decomposes into the parts.
  const Matrix set{0.5, 0.5, -1, 1, 7, 8};
  o->setTransformationMatrix(set);
  // The equality is exact, so the matrix has to be kept as given. Rebuilding it from angle and
  // scale would go through sines and cosines and could change the last digits.
  EXPECT_EQ(o->transformationMatrix(), set);
  EXPECT_NEAR(o->rotation(), std::atan2(set.b, set.a), 1e-12);
  EXPECT_NEAR(o->scaleX(), std::hypot(0.5, 0.5), 1e-12);
  // Changing one part keeps the others: the skew survives a new rotation.
  const double skewGap = o->skewX() - o->skewY();
  o->setRotation(0.3);
  EXPECT_NEAR(o->skewX() - o->skewY(), skewGap, 1e-12);
  EXPECT_EQ(o->x(), 7);

  // Scale 0 and back keeps the rotation (parts are not re-read from M).
  o->setTransformationMatrix({});
  o->setRotation(1.0);
  // At scale 0 the matrix holds no direction any more. If the rotation were read from it, it would
  // come back as 0 and b would be 0 instead of sin(1), about 0.84.
  o->setScale(0);
  o->setScale(1);
  EXPECT_NEAR(o->transformationMatrix().b, std::sin(1.0), 1e-12);
}

TEST(GpuImage, TextureSwapKeepsTheSizeUntilReadjusted) {
  auto image = std::make_shared<Image>(Texture::solid(40, 30, 0xFF000000));
  image->setTexture(Texture::solid(8, 6, 0xFF000000));
  // The image keeps its 40 x 30 and shows the smaller texture stretched until readjustSize takes
  // over the new texture's size.
  EXPECT_EQ(image->imageWidth(), 40);
  image->readjustSize();
  EXPECT_EQ(image->imageWidth(), 8);
  EXPECT_EQ(image->imageHeight(), 6);
  image->setColor(0x12345678);
  // Only the lower 24 bits are colour; the top byte 0x12 is dropped, since opacity is set through
  // alpha.
  EXPECT_EQ(image->color(), 0x345678u);
  image->setAlpha(3);
  EXPECT_EQ(image->alpha(), 1);
  // NaN compares false with every number, so limiting to the range 0 to 1 by comparisons alone
  // could let it through.
  image->setAlpha(std::nan(""));
  EXPECT_EQ(image->alpha(), 0);
}

class GpuContainer : public ::testing::Test {
 protected:
  std::shared_ptr<Container> parent = std::make_shared<Container>("parent");
  // The three images start without a parent, and each test adds the ones it needs.
  std::shared_ptr<Image> a = named("a"), b = named("b"), c = named("c");

  static std::shared_ptr<Image> named(const char* n) {
    auto i = std::make_shared<Image>();
    i->setName(n);
    return i;
  }
  // Strings the names together from the bottom child to the top one, so "cab" means that b is
  // drawn last.
  std::string order() const {
    std::string s;
    for (const auto& ch : parent->children()) s += ch->name();
    return s;
  }
};

TEST_F(GpuContainer, AddsOnTopAtTheBottomAndRaises) {
  parent->addChild(a);
  parent->addChild(b);
  parent->addChildAt(c, 0);
  EXPECT_EQ(order(), "cab");
  c->raiseToTop();
  EXPECT_EQ(order(), "abc");
  parent->addChild(a);  // an existing child moves to the top
  EXPECT_EQ(order(), "bca");
  // An index past the end means the top. b leaves its place first, turning "bca" into "ca", and is
  // then put at the end.
  parent->addChildAt(b, 99);
  EXPECT_EQ(order(), "cab");
  EXPECT_EQ(parent->childByName("b"), b);
  EXPECT_EQ(parent->childIndex(*a), 1);
  EXPECT_EQ(a->parent(), parent);
}

TEST_F(GpuContainer, MovesBetweenParentsAndKnowsDescendants) {
  auto other = std::make_shared<Container>("other");
  parent->addChild(other);
  other->addChild(a);
  EXPECT_TRUE(parent->contains(*a));
  // An object counts as contained in itself, which is also what a check against adding a container
  // to itself can rely on.
  EXPECT_TRUE(parent->contains(*parent));
  EXPECT_FALSE(other->contains(*parent));
  // Adding to a new parent takes the child out of the old one first, so it is never listed in two
  // containers.
  parent->addChild(a);
  EXPECT_EQ(other->numChildren(), 0u);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(&a->root(), parent.get());
}

TEST_F(GpuContainer, RefusesToHoldItselfOrAnAncestor) {
  auto inner = std::make_shared<Container>("inner");
  parent->addChild(inner);
  rt::TraceCapture traces;
  // Accepting either call would make a ring of parents, and a walk upwards as in root would never
  // end. The refusal leaves both sides unchanged and is traced.
  inner->addChild(parent);
  inner->addChild(inner);
  EXPECT_EQ(inner->numChildren(), 0u);
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_TRUE(traces.contains("[Container.addChild] refused"));
}

TEST_F(GpuContainer, RemovingWithDisposeDropsListeners) {
  parent->addChild(a);
  parent->addChild(b);
  int calls = 0;
  a->onTouch.add([&](rt::gpu::TouchEvent&) { ++calls; });
  b->onTouch.add([&](rt::gpu::TouchEvent&) { ++calls; });
  EXPECT_TRUE(parent->removeChild(*a));
  // Removing an object that is no longer a child gives false and changes nothing.
  EXPECT_FALSE(parent->removeChild(*a));
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(a->onTouch.count(), 1u);  // removal without dispose keeps them
  // Disposes only b, because a has left the container already and keeps its listener. Neither
  // removal may call a listener, as the zero count at the end shows.
  parent->removeChildren(true);
  EXPECT_EQ(parent->numChildren(), 0u);
  EXPECT_EQ(b->onTouch.count(), 0u);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(calls, 0);
}

TEST_F(GpuContainer, BoundsCoverRotatedChildrenByTheirCorners) {
  auto img = std::make_shared<Image>(Texture::solid(10, 10, 0xFFFFFFFF));
  parent->addChild(img);
  // The square turns about its top left corner, the default pivot. Its corners (10, 0) and (0, 10)
  // go to x of about 7.07 and -7.07, so the box starts at -5√2 and is 10√2 wide.
  img->setRotation(kPi / 4);
  const rt::Rectangle r = parent->bounds(parent.get());
  EXPECT_NEAR(r.width, 10 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(r.x, -5 * std::sqrt(2.0), 1e-9);
  auto empty = std::make_shared<Container>();
  parent->addChild(empty);
  EXPECT_NEAR(parent->bounds(parent.get()).width, 10 * std::sqrt(2.0), 1e-9);
}

}  // namespace

namespace {

class GpuStage : public zmtest::CoreFixture {};

TEST_F(GpuStage, ReportsItsRootOnceInALaterFrame) {
  int reports = 0;
  auto stage = std::make_unique<rt::gpu::Stage>();
  stage->rootCreated.add(this, [&] { ++reports; });
  stage->start();
  // A second start must not queue a second report: the count is 1 after the next frame and stays
  // there.
  stage->start();
  EXPECT_EQ(reports, 0);
  runFrames(1);
  EXPECT_EQ(reports, 1);
  runFrames(3);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(stage->started());

  // A stage that goes before its report reports nothing.
  auto early = std::make_unique<rt::gpu::Stage>();
  early->rootCreated.add(this, [&] { ++reports; });
  early->start();
  // Destroying the stage between start and the next frame has to withdraw the pending report,
  // which would otherwise run for an object that is gone.
  early.reset();
  runFrames(1);
  EXPECT_EQ(reports, 1);
}

}  // namespace
