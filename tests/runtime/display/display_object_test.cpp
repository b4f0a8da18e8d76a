/*
 * Checks the display list from geometry to input: transforms and bounds, container edits, event
 * dispatch, pointer routing, button states and hit tests. The tests build small trees of sprites,
 * mostly under the fixture's stage, send them pointer input or events, and compare the result with
 * computed coordinates or with a log that listeners fill in the order they run. Listeners are
 * registered under an address as their key, so a second listener for the same event on one object
 * needs a different key. Many of them capture test locals by reference and must not be called once
 * those locals are gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/testing/alloc_counter.h"
#include "tests/runtime/display/display_fixture.h"

namespace {

using namespace rt::display;
using rt::Point;
using rt::Rectangle;

class DisplayObjects : public zmtest::DisplayFixture {};

// The tolerance absorbs the rounding that sines and cosines bring into rotated points.
void expectNear(Point a, Point b, double eps = 1e-9) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(DisplayObjects, TransformsMapPointsBothWays) {
  struct Case {
    const char* what;
    double x, y, sx, sy, rot;
    Point local, global;
  };
  // Scale applies first, then rotation, then the offset. In "all three", (1, 1) grows to (2, 2),
  // turns by 180° to (-2, -2) and moves by 5 to (3, 3). As y points down, a turn by 90° takes (1,
  // 0) to (0, 1).
  const Case cases[] = {
      {"translation", 10, 20, 1, 1, 0, {1, 2}, {11, 22}},
      {"scale", 0, 0, 2, 3, 0, {1, 2}, {2, 6}},
      {"rotation by 90", 0, 0, 1, 1, 90, {1, 0}, {0, 1}},
      {"all three", 5, 5, 2, 2, 180, {1, 1}, {3, 3}},
      {"mirror", 0, 0, -1, 1, 0, {4, 1}, {-4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto parent = Sprite::create();
    parent->setX(100);  // the parent's offset applies on top
    auto s = Sprite::create();
    parent->addChild(s);
    s->setX(c.x);
    s->setY(c.y);
    s->setScaleX(c.sx);
    s->setScaleY(c.sy);
    s->setRotation(c.rot);
    expectNear(s->localToGlobal(c.local), {c.global.x + 100, c.global.y});
    expectNear(s->globalToLocal({c.global.x + 100, c.global.y}), c.local);
  }
}

TEST_F(DisplayObjects, MatrixAndPropertiesAgree) {
  auto s = Sprite::create();
  s->setMatrix({0, 2, -2, 0, 7, 8});  // scale 2, turned 90°
  EXPECT_DOUBLE_EQ(s->x(), 7);
  EXPECT_DOUBLE_EQ(s->y(), 8);
  EXPECT_NEAR(s->scaleX(), 2, 1e-12);
  EXPECT_NEAR(s->scaleY(), 2, 1e-12);
  EXPECT_NEAR(s->rotation(), 90, 1e-12);
  // Turning back to 0 has to keep the scale that was read out of the matrix, so a and d come out
  // as 2 and not 1.
  s->setRotation(0);
  const rt::Matrix m = s->matrix();
  EXPECT_NEAR(m.a, 2, 1e-12);
  EXPECT_NEAR(m.b, 0, 1e-12);
  EXPECT_NEAR(m.d, 2, 1e-12);
}

TEST_F(DisplayObjects, BoundsWidthAndHeight) {
  auto parent = Sprite::create();
  auto child = zmtest::boxSprite("c", 10, 20, 30, 40);
  parent->addChild(child);
  // The scale widens the child from 30 to 60 in its parent's space, while its bounds in its own
  // space stay 30 wide.
  child->setScaleX(2);
  EXPECT_EQ(child->getBounds(parent.get()), (Rectangle{10, 20, 60, 40}));
  EXPECT_DOUBLE_EQ(child->width(), 60);
  EXPECT_EQ(child->getBounds(child.get()), (Rectangle{0, 0, 30, 40}));
  EXPECT_EQ(parent->getBounds(parent.get()), (Rectangle{10, 20, 60, 40}));
  // A sibling's space.
  auto other = Sprite::create();
  parent->addChild(other);
  // With the sibling at x = 10, the child's left edge at 10 becomes 0 in the sibling's space.
  other->setX(10);
  EXPECT_EQ(child->getBounds(other.get()), (Rectangle{0, 20, 60, 40}));
  // The setter works through the scale: 80 over an unscaled height of 40 gives scaleY 2.
  child->setHeight(80);
  EXPECT_DOUBLE_EQ(child->scaleY(), 2);
  // An empty object keeps its size at 0 and its scale.
  auto empty = Sprite::create();
  // No factor turns a width of 0 into 50, so the setter must leave the scale alone instead of
  // dividing by zero.
  empty->setWidth(50);
  EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}

TEST_F(DisplayObjects, RotationYIsDrawnInPerspective) {
  auto square = zmtest::boxSprite("page", 0, 0, 100, 100);
  // Angles are brought into the half turn on either side of 0: 200 - 360 = -160.
  square->setRotationY(200);
  EXPECT_DOUBLE_EQ(square->rotationY(), -160);

  // About 983.5; it sets how strongly depth z shrinks or enlarges a point.
  const double f = 512.0 / std::tan(27.5 * M_PI / 180);
  struct Case {
    double degrees;
  };
  for (double deg : {60.0, -60.0, 30.0}) {
    SCOPED_TRACE(deg);
    square->setRotationY(deg);
    const double t = deg * M_PI / 180, z = 100 * std::sin(t);
    // The edge on the axis stays; the far edge comes toward the axis and
    // toward the origin's height (the vanishing point) by f / (f + z).
    expectNear(square->localToGlobal({0, 100}), {0, 100});
    // At 60° the far edge has z ≈ 86.6 and a factor of about 0.919, so this corner lands near
    // (45.9, 91.9). At -60° z is negative, the factor rises to about 1.097 and the corner drops
    // below 100.
    expectNear(square->localToGlobal({100, 100}), {100 * std::cos(t) * f / (f + z), 100 * f / (f + z)}, 1e-9);
    // Back again, also off the corners.
    expectNear(square->globalToLocal(square->localToGlobal({37, 61})), {37, 61}, 1e-9);
  }
  // Turned away, the far edge is shorter than the near one; turned toward
  // the viewer, longer.
  square->setRotationY(60);
  EXPECT_LT(square->localToGlobal({100, 100}).y, 100);
  square->setRotationY(-60);
  EXPECT_GT(square->localToGlobal({100, 100}).y, 100);

  // Drawn: near the axis the full height is covered, toward the far edge
  // the bottom rises (at x = 43 it lies at y ≈ 92.4).
  square->setRotationY(60);
  stage->addChild(square);
  auto shot = stage->snapshot();
  // The samples keep clear of the edges, where a pixel may be only partly covered: at x = 3 the
  // bottom still lies near 99.5.
  EXPECT_EQ(shot->getPixel32(3, 1), 0xffff0000u);
  EXPECT_EQ(shot->getPixel32(3, 98), 0xffff0000u);
  EXPECT_EQ(shot->getPixel32(43, 90), 0xffff0000u);
  EXPECT_EQ(shot->getPixel32(43, 97), 0u);
  EXPECT_EQ(shot->getPixel32(48, 50), 0u);  // past the far edge (x ≈ 46)
}

TEST_F(DisplayObjects, ContainerOperations) {
  auto c = Sprite::create();
  auto a = zmtest::boxSprite("a", 0, 0, 1, 1), b = zmtest::boxSprite("b", 0, 0, 1, 1),
       d = zmtest::boxSprite("d", 0, 0, 1, 1);
  c->addChild(a);
  c->addChild(b);
  c->addChildAt(d, 0);
  // Reads the children from bottom to top at each call, so one lambda shows the order after every
  // edit.
  auto names = [&] {
    std::string s;
    for (const auto& k : c->children()) s += k->name();
    return s;
  };
  EXPECT_EQ(names(), "dab");
  EXPECT_EQ(c->getChildIndex(b.get()), 2);
  // The index counts places after the move, so the last valid one is numChildren() - 1 and not
  // numChildren().
  c->setChildIndex(d.get(), c->numChildren() - 1);  // raise to the top
  EXPECT_EQ(names(), "abd");
  c->addChild(a);  // already there: moves to the top
  EXPECT_EQ(names(), "bda");
  EXPECT_EQ(c->getChildByName("d"), d);
  EXPECT_EQ(c->getChildByName("zz"), nullptr);
  // Looking up a bad index gives null, whereas inserting at one throws, as checked further down.
  EXPECT_EQ(c->getChildAt(5), nullptr);
  EXPECT_EQ(c->removeChildAt(0), b);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(c->removeChild(b), nullptr);  // not a child any more
  EXPECT_EQ(names(), "da");

  // Re-parenting takes the child from its old parent.
  auto other = Sprite::create();
  // No removeChild call is needed first; an object has one parent at a time, so adding it here
  // must also take it out of c's list.
  other->addChild(a);
  EXPECT_EQ(names(), "d");
  EXPECT_EQ(a->parent(), other.get());
  EXPECT_TRUE(other->contains(a.get()));
  EXPECT_TRUE(other->contains(other.get()));
  EXPECT_FALSE(c->contains(a.get()));

  // Mistakes are refused.
  c->addChild(other);
  // other is already inside c, so this would close a cycle: walks up the parents would never end
  // and the two would keep each other alive.
  EXPECT_THROW(other->addChild(c), std::invalid_argument);
  EXPECT_THROW(c->addChild(c), std::invalid_argument);
  // c holds two children here, d and other, so 7 lies past the end.
  EXPECT_THROW(c->addChildAt(b, 7), std::out_of_range);
  // b has no parent at this point. Moving an object that is not a child throws, while removing one
  // just returns null.
  EXPECT_THROW(c->setChildIndex(b.get(), 0), std::invalid_argument);
  c->removeChildren();
  EXPECT_EQ(c->numChildren(), 0);
  EXPECT_EQ(d->parent(), nullptr);
}

TEST_F(DisplayObjects, ParentIsWeak) {
  auto child = Sprite::create();
  {
    // The inner scope holds the only lasting reference to the parent, so the parent dies at the
    // closing brace.
    auto parent = Sprite::create();
    parent->addChild(child);
    EXPECT_EQ(child->parentShared(), parent);
  }
  // The parent held its child; the child did not keep its parent alive, and
  // it is left with no parent at all.
  EXPECT_EQ(child->parentShared(), nullptr);
  // The raw pointer must be cleared too, or it would dangle after the parent's death.
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(child->root(), child.get());
}

TEST_F(DisplayObjects, AddedAndStageEvents) {
  std::vector<std::string> log;
  auto outer = Sprite::create(), inner = Sprite::create();
  outer->addChild(inner);
  for (auto* o : {outer.get(), inner.get()}) {
    // The name is copied into each listener because n lives for one pass of the loop only.
    const std::string n = o == outer.get() ? "outer" : "inner";
    o->addEventListener(EventType::AddedToStage, o, [&log, n](Event&) { log.push_back(n + "+stage"); });
    o->addEventListener(EventType::RemovedFromStage, o, [&log, n](Event&) { log.push_back(n + "-stage"); });
  }
  // Added bubbles, so the stage hears of outer. It hears nothing of inner, which was added before
  // the tree reached the stage.
  stage->addEventListener(EventType::Added, this, [&](Event& e) { log.push_back("added seen by stage"); (void)e; });
  stage->addChild(outer);
  stage->removeChild(outer);
  // The stage events go parent first and do not bubble: if they did, inner's would log outer a
  // second time.
  EXPECT_EQ(log, (std::vector<std::string>{"added seen by stage", "outer+stage", "inner+stage",
                                           "outer-stage", "inner-stage"}));
}

// ---- event flow ----

struct Flow {
  // log must not become the first member: tests use &f and &log as two different listener keys,
  // and a first member shares its struct's address.
  std::shared_ptr<Sprite> top, mid, leaf;
  std::vector<std::string> log;
};

Flow makeFlow(Stage& stage) {
  // Only the leaf has a drawing, so a pointer inside its 50 by 50 square targets the leaf and
  // passes through mid and top on the way.
  Flow f{Sprite::create(), Sprite::create(), zmtest::boxSprite("leaf", 0, 0, 50, 50)};
  stage.addChild(f.top);
  f.top->addChild(f.mid);
  f.mid->addChild(f.leaf);
  return f;
}

TEST_F(DisplayObjects, EventsCaptureThenBubbleAndStop) {
  enum class Stop { None, Propagation, Immediate };
  struct Case {
    const char* what;
    Stop stop;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"whole flow", Stop::None,
       {"stage capture", "top capture", "leaf 1", "leaf 2", "mid bubble", "mid bubble 2", "top bubble",
        "stage bubble"}},
      {"stopPropagation keeps the object's other listeners", Stop::Propagation,
       {"stage capture", "top capture", "leaf 1", "leaf 2", "mid bubble", "mid bubble 2"}},
      {"stopImmediatePropagation ends at once", Stop::Immediate,
       {"stage capture", "top capture", "leaf 1", "leaf 2", "mid bubble"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round gets new sprites, so the sprite listeners of the round before go away with them.
    stage->removeChildren();
    Flow f = makeFlow(*stage);
    auto& log = f.log;
    // The last argument registers for the capture phase, which runs from the stage down before the
    // target's own listeners.
    stage->addEventListener(EventType::Click, &f, [&](Event&) { log.push_back("stage capture"); }, true);
    f.top->addEventListener(EventType::Click, &f, [&](Event&) { log.push_back("top capture"); }, true);
    f.leaf->addEventListener(EventType::Click, &f, [&](Event& e) {
      EXPECT_EQ(e.phase, EventPhase::AtTarget);
      log.push_back("leaf 1");
    });
    // Needs another key than &f; under the same one it would not be a second listener.
    f.leaf->addEventListener(EventType::Click, &log, [&](Event&) { log.push_back("leaf 2"); });
    f.mid->addEventListener(EventType::Click, &f, [&, stop = c.stop](Event& e) {
      EXPECT_EQ(e.phase, EventPhase::Bubbling);
      EXPECT_EQ(e.target, f.leaf.get());
      EXPECT_EQ(e.currentTarget, f.mid.get());
      log.push_back("mid bubble");
      // Both stops are called from mid's first listener, so whether "mid bubble 2" still follows
      // tells the two apart.
      if (stop == Stop::Propagation) e.stopPropagation();
      if (stop == Stop::Immediate) e.stopImmediatePropagation();
    });
    f.mid->addEventListener(EventType::Click, &log, [&](Event&) { log.push_back("mid bubble 2"); });
    f.top->addEventListener(EventType::Click, &f, [&](Event&) { log.push_back("top bubble"); });
    stage->addEventListener(EventType::Click, &f, [&](Event&) { log.push_back("stage bubble"); });
    tap(10, 10);
    EXPECT_EQ(log, c.expected);
    // The stage outlives the round while f and its log do not, so listeners left here would write
    // to dead objects. Capture and bubble listeners are removed separately.
    stage->removeEventListener(EventType::Click, &f, true);
    stage->removeEventListener(EventType::Click, &f);
  }
}

// A listener that dispatches another event in the middle of a dispatch: both
// see their own paths whole, and once the paths have been used a steady
// stream of pointer moves allocates nothing.
TEST_F(DisplayObjects, NestedDispatchesKeepTheirPathsAndSteadyMovesAllocateNothing) {
  Flow f = makeFlow(*stage);
  // Lies away from the pointer at (10, 10), so it is reached only by the nested dispatch.
  auto other = zmtest::boxSprite("other", 100, 50, 20, 20);
  auto holder = Sprite::create();
  holder->addChild(other);
  stage->addChild(holder);
  std::vector<std::string> log;
  f.mid->addEventListener(EventType::MouseMove, &f, [&](Event& e) {
    log.push_back("mid");
    Event inner(EventType::Click, true);
    other->dispatchEvent(inner);
    // Checked after the inner dispatch has returned, to show that it did not overwrite the outer
    // event's target.
    EXPECT_EQ(e.target, f.leaf.get());
  });
  holder->addEventListener(EventType::Click, &f, [&](Event& e) {
    EXPECT_EQ(e.target, other.get());
    log.push_back("holder");
  });
  f.top->addEventListener(EventType::MouseMove, &f, [&](Event&) { log.push_back("top"); });
  stage->addEventListener(EventType::MouseMove, &f, [&](Event&) { log.push_back("stage"); });
  stage->addEventListener(EventType::Click, &f, [&](Event&) { log.push_back("stage click"); });
  move(10, 10);
  // The click started in mid runs through holder up to the stage before the move goes on to top.
  EXPECT_EQ(log, (std::vector<std::string>{"mid", "holder", "stage click", "top", "stage"}));

  // Done before counting starts, so that the log's own growth is not counted. Room for 64 covers
  // the 5 entries already there and the 25 to come, and these short strings normally fit inside
  // std::string itself.
  log.reserve(64);
  rt::testing::AllocCounter allocs;
  for (int i = 0; i < 5; ++i) move(10 + i % 2, 10);
  EXPECT_EQ(allocs.count(), 0u);
  // Five moves with five entries each on top of the first five: this proves that the moves were
  // dispatched and the zero above is not just idleness.
  EXPECT_EQ(log.size(), 30u);
}

TEST_F(DisplayObjects, SameListenerKeyKeepsOneAndRemovesCleanly) {
  auto s = zmtest::boxSprite("s", 0, 0, 20, 20);
  stage->addChild(s);
  int calls = 0;
  s->addEventListener(EventType::MouseDown, this, [&](Event&) { ++calls; });
  // Same event, same object and same key as the line before, so one press still counts once.
  s->addEventListener(EventType::MouseDown, this, [&](Event&) { ++calls; });
  press(5, 5);
  EXPECT_EQ(calls, 1);
  s->removeEventListener(EventType::MouseDown, this);
  // Ends the first press, so that the next one is a new press and not a repeat of a held button.
  release(5, 5);
  press(5, 5);
  EXPECT_EQ(calls, 1);
}

TEST_F(DisplayObjects, PointerTargetsFollowMouseEnabledAndMouseChildren) {
  // back (a button-like sprite) under a front sprite that holds a child.
  auto back = zmtest::boxSprite("back", 0, 0, 100, 100);
  auto front = Sprite::create();
  front->setName("front");
  auto inner = zmtest::boxSprite("inner", 0, 0, 50, 50);
  // front has no drawing of its own; what the pointer can hit in it is inner's square.
  front->addChild(inner);
  stage->addChild(back);
  stage->addChild(front);
  struct Case {
    const char* what;
    bool frontEnabled, frontChildren, innerEnabled;
    Point at;
    std::string target;
    bool taken;
  };
  const Case cases[] = {
      {"the deepest object", true, true, true, {10, 10}, "inner", true},
      {"children off: the container takes it", true, false, true, {10, 10}, "front", true},
      {"a disabled child lets the pointer through", true, true, false, {10, 10}, "back", true},
      {"a disabled container with disabled children is transparent", false, true, false, {10, 10}, "back", true},
      {"outside the front shapes", true, true, true, {80, 80}, "back", true},
      {"nothing there: the stage", true, true, true, {150, 50}, "stage", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    front->setMouseEnabled(c.frontEnabled);
    front->setMouseChildren(c.frontChildren);
    inner->setMouseEnabled(c.innerEnabled);
    std::string got;
    // Reusing the key has to replace the listener of the last round, whose got no longer exists.
    stage->addEventListener(EventType::MouseDown, this, [&](Event& e) {
      // The stage is recognised by address, so the test does not depend on what name it carries.
      got = e.target == stage.get() ? "stage" : e.target->name();
    });
    // pointer() tells whether an object took the press; the bare stage as target does not count.
    const bool taken = stage->pointer({rt::PointerInput::Kind::Down, c.at.x, c.at.y});
    // Leaves no button held when the next case begins.
    release(c.at.x, c.at.y);
    EXPECT_EQ(got, c.target);
    EXPECT_EQ(taken, c.taken);
  }
}

TEST_F(DisplayObjects, ClickNeedsPressAndReleaseOnTheSameObject) {
  auto a = zmtest::boxSprite("a", 0, 0, 50, 50), b = zmtest::boxSprite("b", 60, 0, 50, 50);
  stage->addChild(a);
  stage->addChild(b);
  std::vector<std::string> clicks;
  for (auto& s : {a, b})
    s->addEventListener(EventType::Click, this, [&clicks, n = s->name()](Event&) { clicks.push_back(n); });
  // Pressed on a and released on b: neither may get a click, although each saw half of one.
  press(10, 10);
  move(70, 10);
  release(70, 10);
  EXPECT_TRUE(clicks.empty());
  tap(70, 10);
  EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
}

TEST_F(DisplayObjects, AClickMayLetGoOfTheContainerOfItsTarget) {
  // A box whose button closes it: the click lets go of the box, and with it
  // the button's parent, while the stage is still dispatching.
  auto box = zmtest::boxSprite("box", 0, 0, 100, 100);
  auto button = zmtest::boxSprite("button", 10, 10, 30, 30);
  box->addChild(button);
  stage->addChild(box);
  // Weak references watch the two objects without keeping them alive.
  std::weak_ptr<DisplayObject> boxGone = box;
  std::weak_ptr<DisplayObject> buttonGone = button;
  int clicks = 0;
  button->addEventListener(EventType::Click, this, [&](Event&) {
    ++clicks;
    stage->removeChild(box);
    // Drops the last reference the test holds. The button owns the listener now running, so the
    // stage has to keep the target alive until the dispatch is over.
    box.reset();
  });
  // From here on the box is the button's only owner outside the stage's dispatch.
  button.reset();
  tap(20, 20);
  EXPECT_EQ(clicks, 1);
  // Also fails if the stage goes on owning the object it last saw hovered or pressed.
  EXPECT_TRUE(boxGone.expired());
  EXPECT_TRUE(buttonGone.expired());
}

TEST_F(DisplayObjects, OverOutAndRollEvents) {
  auto group = zmtest::boxSprite("group", 0, 0, 100, 100);
  auto a = zmtest::boxSprite("a", 0, 0, 40, 40), b = zmtest::boxSprite("b", 50, 0, 40, 40);
  group->addChild(a);
  group->addChild(b);
  stage->addChild(group);
  std::vector<std::string> log;
  for (auto& s : {group, a, b})
    for (auto t : {EventType::MouseOver, EventType::MouseOut, EventType::RollOver, EventType::RollOut})
      s->addEventListener(t, this, [&log, n = s->name(), t, raw = s.get()](Event& e) {
        // Over and out bubble; record them only where they happen.
        if (e.target == raw) log.push_back(std::string(eventTypeName(t)) + " " + n);
      });
  move(10, 10);  // into a (and its group)
  // Rolling in goes from the outer object to the inner one; rolling out, below, goes from the
  // inner to the outer.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOver a", "rollOver group", "rollOver a"}));
  log.clear();
  move(60, 10);  // a to b: the group is left alone
  // The group contains both the old and the new target, so the pointer never left it and it gets
  // no roll events.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOut a", "rollOut a", "mouseOver b", "rollOver b"}));
  log.clear();
  stage->pointer({rt::PointerInput::Kind::Leave, 0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOut b", "rollOut b", "rollOut group"}));
  log.clear();
  // A touch that lands is over its target first.
  press(10, 10);
  EXPECT_EQ(log.front(), "mouseOver a");
}

TEST_F(DisplayObjects, StageWideEventsAndThePointerInAnySpace) {
  auto s = zmtest::boxSprite("s", 20, 10, 50, 50);
  // Scaled, the sprite covers x from 20 to 120 and y from 10 to 60, so (150, 90) lies outside it.
  s->setScaleX(2);
  stage->addChild(s);
  std::vector<std::string> log;
  for (auto t : {EventType::MouseDown, EventType::MouseMove, EventType::MouseUp})
    stage->addEventListener(t, this, [&log, t](Event& e) {
      log.push_back(std::string(eventTypeName(t)) + (e.target->kind() == DisplayObject::Kind::Stage ? "@stage" : "@s"));
    });
  press(30, 20);
  move(150, 90);
  release(150, 90);
  // A press does not tie the pointer to the sprite: the later move and release target whatever
  // lies under them, here the stage.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@s", "mouseMove@stage", "mouseUp@stage"}));
  // The pointer's position is carried into the sprite's space even when it is outside: (150 - 20)
  // / 2 = 65 across and 90 - 10 = 80 down.
  EXPECT_DOUBLE_EQ(s->mouseX(), (150 - 20) / 2.0);
  EXPECT_DOUBLE_EQ(s->mouseY(), 80);
}

TEST_F(DisplayObjects, ButtonsShowUpOverAndDown) {
  auto up = zmtest::box(0, 0, 40, 40, 0x0000ff), over = zmtest::box(0, 0, 40, 40, 0x00ff00),
       down = zmtest::box(0, 0, 40, 40, 0xff0000);
  auto hit = zmtest::box(0, 0, 20, 20);  // only the top-left quarter takes the pointer
  auto button = SimpleButton::create(up, over, down, hit);
  stage->addChild(button);
  int clicks = 0;
  button->addEventListener(EventType::Click, this, [&](Event& e) {
    EXPECT_EQ(e.target, button.get());  // the states are never targets
    ++clicks;
  });
  EXPECT_EQ(button->state(), SimpleButton::State::Up);
  move(30, 30);  // on the look, off the hit area
  EXPECT_EQ(button->state(), SimpleButton::State::Up);
  move(10, 10);
  EXPECT_EQ(button->state(), SimpleButton::State::Over);
  // The look of the current state is the button's child, so changing state swaps the child.
  EXPECT_EQ(button->getChildAt(0), over);
  press(10, 10);
  EXPECT_EQ(button->state(), SimpleButton::State::Down);
  move(30, 30);  // dragged off while pressed
  EXPECT_EQ(button->state(), SimpleButton::State::Up);
  // The press is remembered while the pointer is away, so coming back and releasing still makes
  // one click.
  move(10, 10);
  release(10, 10);
  EXPECT_EQ(button->state(), SimpleButton::State::Over);
  EXPECT_EQ(clicks, 1);
  stage->pointer({rt::PointerInput::Kind::Leave, 0, 0});
  EXPECT_EQ(button->state(), SimpleButton::State::Up);
  EXPECT_EQ(button->getChildAt(0), up);
}

TEST_F(DisplayObjects, PointHitTests) {
  auto ring = Shape::create();
  // Two circles in one fill: where they overlap the fill cancels out, which leaves a ring between
  // radius 20 and 40 with bounds from 10 to 90.
  ring->graphics().beginFill(0).drawCircle(50, 50, 40).drawCircle(50, 50, 20).endFill();
  stage->addChild(ring);
  EXPECT_TRUE(ring->hitTestPoint(50, 50, false));   // inside the bounds
  EXPECT_FALSE(ring->hitTestPoint(50, 50, true));   // but in the hole
  // 35 from the centre, so between the two radii and on the filled ring.
  EXPECT_TRUE(ring->hitTestPoint(50, 15, true));
  EXPECT_FALSE(ring->hitTestPoint(95, 95, false));
}

}  // namespace
