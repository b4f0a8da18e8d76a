#include "runtime/gpu/touch.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "runtime/gpu/stage.h"

namespace {

using rt::PointerInput;
using rt::gpu::Container;
using rt::gpu::DisplayObject;
using rt::gpu::Image;
using rt::gpu::Texture;
using rt::gpu::TouchEvent;
using rt::gpu::TouchPhase;
using Kind = PointerInput::Kind;

std::shared_ptr<Image> box(const char* name, double x, double y, double w, double h) {
  auto i = std::make_shared<Image>(Texture::solid(w, h, 0xFFFFFFFF));
  i->setName(name);
  i->setX(x);
  i->setY(y);
  return i;
}

// A 100 x 100 stage: "back" holds a (0..50 square) and b (25..75, above a);
// "front" holds c (60..90) on top of everything.
struct Scene {
  Scene() {
    stage.windowResized(100, 100);
    stage.root()->addChild(back);
    stage.root()->addChild(front);
    back->addChild(a);
    back->addChild(b);
    front->addChild(c);
  }
  rt::gpu::Stage stage;
  std::shared_ptr<Container> back = std::make_shared<Container>("back");
  std::shared_ptr<Container> front = std::make_shared<Container>("front");
  std::shared_ptr<Image> a = box("a", 0, 0, 50, 50), b = box("b", 25, 25, 50, 50),
                         c = box("c", 60, 60, 30, 30);
};

class Touches : public ::testing::Test, protected Scene {
 protected:
  Touches() {
    for (auto* o : {static_cast<DisplayObject*>(a.get()), static_cast<DisplayObject*>(b.get()),
                    static_cast<DisplayObject*>(c.get()), static_cast<DisplayObject*>(back.get()),
                    static_cast<DisplayObject*>(stage.root().get())})
      listen(*o);
  }

  // Logs "name:phase" for the touch of the object, or "name:none" when the
  // event holds no touch of its own (a hover has left it).
  void listen(DisplayObject& o) {
    o.onTouch.add(&o, [this, &o](TouchEvent& e) {
      if (o.isContainer() && !logContainers) return;
      const rt::gpu::Touch* t = e.getTouch(o);
      log += o.name() + ":" + (t ? std::string(rt::gpu::phaseName(t->phase)) : "none") + " ";
    });
  }
  std::string take() {
    std::string s = log;
    log.clear();
    if (!s.empty()) s.pop_back();
    return s;
  }
  void input(Kind k, double x, double y, int id = 0) { stage.pointer({k, x, y}, id); }

  std::string log;
  bool logContainers = false;
};

TEST(TouchHitTest, FindsTheTopmostVisibleTouchableImage) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    rt::Point at;
    const char* expected;  // "" for nothing
  };
  const Case cases[] = {
      {"overlap: the later child", {}, {30, 30}, "b"},
      {"only a there", {}, {10, 10}, "a"},
      {"another container above", {}, {70, 70}, "c"},
      {"nothing there", {}, {95, 5}, ""},
      {"right edge is outside (half-open)", {}, {50, 10}, ""},
      {"an invisible image is skipped", [](Scene& t) { t.b->setVisible(false); }, {30, 30}, "a"},
      {"an untouchable image is skipped", [](Scene& t) { t.b->setTouchable(false); },
       {30, 30}, "a"},
      {"an untouchable container blocks its subtree",
       [](Scene& t) { t.front->setTouchable(false); }, {70, 70}, "b"},
      {"an invisible container hides its subtree", [](Scene& t) { t.back->setVisible(false); },
       {30, 30}, ""},
      {"a hidden layer takes nothing", [](Scene& t) { t.stage.hide(); }, {10, 10}, ""},
      {"off the stage", [](Scene& t) { t.a->setX(-40); }, {-5, 10}, ""},
      {"a rotated image by its own rectangle",
       [](Scene& t) {
         t.c->setPivot(15, 15);
         t.c->setX(75);
         t.c->setY(75);
         t.c->setRotation(std::numbers::pi / 4);
       },
       {62, 62}, "b"},  // inside c's old square, outside the turned one
      {"a rotated image still hit at its centre", [](Scene& t) { t.c->setRotation(0.7); },
       {75, 75}, "c"},
      {"a scaled root moves everything", [](Scene& t) { t.stage.root()->setScale(0.5); },
       {14, 14}, "b"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Scene t;
    if (k.change) k.change(t);
    auto hit = t.stage.hitTest(k.at);
    EXPECT_EQ(hit ? hit->name() : "", k.expected);
  }
}

TEST_F(Touches, MouseTapGoesHoverBeganMovedEndedAndHoverLeaves) {
  input(Kind::Move, 10, 10);
  EXPECT_EQ(take(), "a:hover");
  input(Kind::Down, 10, 10);  // the hover is already at the press point
  EXPECT_EQ(take(), "a:began");
  input(Kind::Move, 12, 10);
  EXPECT_EQ(take(), "a:moved");
  input(Kind::Up, 12, 10);
  EXPECT_EQ(take(), "a:ended");
  input(Kind::Move, 30, 30);  // onto b: a hears that the hover has left it
  EXPECT_EQ(take(), "b:hover a:none");
  input(Kind::Leave, 0, 0);
  EXPECT_EQ(take(), "b:none");
  EXPECT_TRUE(stage.touches().touches().empty());
}

TEST_F(Touches, APressWithoutHoverIsPrecededByOneAtThePressPoint) {
  input(Kind::Move, 70, 70);  // the pointer was over c
  take();
  input(Kind::Down, 10, 10);  // a finger lands on a
  EXPECT_EQ(take(), "a:hover c:none a:began");
  input(Kind::Up, 10, 10);
  input(Kind::Leave, 0, 0);
  take();
  // A fresh pointer (no hover at all) pressing straight away.
  input(Kind::Down, 70, 70, 1);
  EXPECT_EQ(take(), "c:hover c:began");
}

TEST_F(Touches, APressKeepsItsTargetUntilItEnds) {
  input(Kind::Down, 10, 10);
  take();
  input(Kind::Move, 70, 70);  // over c, still a's touch
  EXPECT_EQ(take(), "a:moved");
  const rt::gpu::Touch& t = stage.touches().touches().at(0);
  EXPECT_EQ(t.target, a);
  // The target leaves the stage during the drag: it still gets the end.
  back->removeChild(*a);
  input(Kind::Up, 80, 80);
  EXPECT_EQ(take(), "a:ended");
  // After the release the pointer hovers over what is under it.
  EXPECT_EQ(stage.touches().touches().at(0).phase, TouchPhase::Hover);
  EXPECT_EQ(stage.touches().touches().at(0).target, c);
}

TEST_F(Touches, EventsBubbleOnceAndStopWhereAsked) {
  logContainers = true;
  input(Kind::Move, 30, 30);
  EXPECT_EQ(take(), "b:hover back:hover root:hover");
  back->onTouch.add(this, [](TouchEvent& e) { e.stopPropagation(); });
  input(Kind::Move, 31, 30);
  EXPECT_EQ(take(), "b:hover back:hover");
  back->onTouch.remove(this);
  // Two pointers on b and a share "back": it hears each event once (and
  // finds b's touch first), and the touch that did not move is stationary.
  input(Kind::Down, 30, 30);
  input(Kind::Down, 10, 10, 1);
  take();
  input(Kind::Move, 11, 10, 1);
  EXPECT_EQ(take(), "b:stationary back:stationary root:stationary a:moved");
}

TEST_F(Touches, LocationsInAnySpace) {
  c->setPivot(15, 15);
  c->setX(75);
  c->setY(75);
  c->setScale(2);
  rt::Point local, previous, inParent;
  c->onTouch.add(this, [&](TouchEvent& e) {
    const rt::gpu::Touch* t = e.getTouch(*c, TouchPhase::Moved);
    if (!t) return;
    local = t->getLocation(*c);
    previous = t->getPreviousLocation(*c);
    inParent = t->getLocation(*front);
    EXPECT_EQ(e.target(), c.get());
    EXPECT_EQ(e.currentTarget(), c.get());
  });
  input(Kind::Down, 75, 75);
  input(Kind::Move, 79, 71);
  EXPECT_DOUBLE_EQ(previous.x, 15);
  EXPECT_DOUBLE_EQ(previous.y, 15);
  EXPECT_DOUBLE_EQ(local.x, 17);
  EXPECT_DOUBLE_EQ(local.y, 13);
  EXPECT_DOUBLE_EQ(inParent.x, 79);
}

// The button logic the animation player builds on: it sees a press only from
// OVER, so a tap clicks only when a hover comes first.
TEST_F(Touches, AButtonDrivenByTheseEventsClicksOnceOnATap) {
  enum State { UP, OVER, DOWN } state = UP;
  int clicks = 0;
  std::string states;
  c->onTouch.add(this, [&](TouchEvent& e) {
    auto has = [&](TouchPhase p) { return e.getTouch(*c, p) != nullptr; };
    const bool near = has(TouchPhase::Hover) || has(TouchPhase::Moved) ||
                      has(TouchPhase::Stationary);
    switch (state) {
      case UP:
        if (near) state = OVER;
        break;
      case OVER:
        if (!near) state = UP;
        if (has(TouchPhase::Began)) state = DOWN;
        break;
      case DOWN:
        if (has(TouchPhase::Ended)) {
          state = OVER;
          ++clicks;
        }
        if (!near) state = UP;
        break;
    }
    states += "UOD"[state];
  });
  // A finger tap straight onto the button (no earlier hover).
  input(Kind::Down, 70, 70);
  input(Kind::Up, 70, 70);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(states, "ODU");
  // A mouse: hover first, then press and release.
  input(Kind::Move, 10, 10);
  input(Kind::Move, 71, 70);
  input(Kind::Down, 71, 70);
  input(Kind::Up, 71, 70);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(states, "ODUUODU");
}

TEST_F(Touches, ListenersMayChangeTheTreeAndGiveInputDuringADispatch) {
  std::weak_ptr<Image> weak = a;
  a->onTouch.add(this, [&](TouchEvent& e) {
    auto self = weak.lock();
    if (!self || !e.getTouch(*self, TouchPhase::Began)) return;
    self->removeFromParent(true);       // disposed in the middle of its own dispatch
    stage.pointer({Kind::Up, 10, 10});  // handled once this dispatch is over
  });
  a.reset();  // only the tree holds it now
  input(Kind::Down, 10, 10);
  EXPECT_EQ(take(), "a:hover a:began");  // its listeners went with the dispose
  EXPECT_EQ(back->numChildren(), 1u);
  ASSERT_EQ(stage.touches().touches().size(), 1u);
  EXPECT_EQ(stage.touches().touches()[0].phase, TouchPhase::Hover);  // the release ran
  EXPECT_TRUE(weak.expired());  // nothing holds the removed image any more
}

TEST(TouchStage, WindowPixelsMapThroughTheViewport) {
  rt::gpu::Stage stage;
  stage.windowResized(1280, 720);
  stage.setViewport({128, 0, 1024, 720});
  stage.setStageSize(512, 360);  // drawn at twice its logical size
  auto img = box("img", 100, 100, 10, 10);
  stage.root()->addChild(img);
  std::string seen;
  img->onTouch.add(&seen, [&](TouchEvent& e) {
    if (auto* t = e.getTouch(*img)) seen += std::string(rt::gpu::phaseName(t->phase)) + " ";
  });
  stage.pointer({Kind::Move, 128 + 2 * 105, 2 * 105});
  stage.pointer({Kind::Move, 100, 210});  // left of the viewport: off the stage
  EXPECT_EQ(seen, "hover ");
  const rt::Point p = stage.windowToStage({128 + 2 * 105, 2 * 105});
  EXPECT_DOUBLE_EQ(p.x, 105);
  EXPECT_DOUBLE_EQ(p.y, 105);
}

}  // namespace
