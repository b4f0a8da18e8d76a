// The slider and the switch: geometry, following a press until it is let
// go anywhere on the stage, and the switch's states.
#include <gtest/gtest.h>

#include <memory>

#include "framework/ui/slider.h"
#include "framework/ui/switch.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/stage.h"
#include "tests/support/test_support.h"

namespace zmtest {
namespace {

using rt::display::EventType;
using rt::display::MovieClip;
using rt::display::Sprite;

// Expected knob positions are in stage units and so include this offset, while presses are given
// from the bar's left end and have it added in at().
constexpr double kBarX = 100;
constexpr double kBarY = 100;

// A bar of the given width with its origin at its left end, at (100, 100) on
// a stage at scale 1, and a round knob above it.
class WidgetFixture : public CoreFixture {
 protected:
  WidgetFixture() {
    rt::display::resetDisplayServices();
    // The width leaves room to the right of the longest bar, which ends at 500, for an object at
    // 600 that the bar does not touch.
    stage = rt::display::Stage::create(700, 200);
  }
  ~WidgetFixture() override {
    stage.reset();
    rt::display::resetDisplayServices();
  }

  std::shared_ptr<Sprite> makeBar(double width) {
    auto bar = Sprite::create();
    bar->setName("bar");
    // The rectangle starts at x 0 and runs from -10 to 10 in height, so the origin is the left end
    // and a pointer at kBarY hits the middle of the bar.
    bar->graphics().beginFill(0x886644).drawRect(0, -10, width, 20).endFill();
    bar->setX(kBarX);
    bar->setY(kBarY);
    stage->addChild(bar);
    return bar;
  }
  std::shared_ptr<Sprite> makeKnob(double radius) {
    auto knob = Sprite::create();
    // The circle is drawn around the origin, so the knob's x is the place of its centre. Only y is
    // set here, as the widget places it along the bar.
    knob->graphics().beginFill(0x332211).drawCircle(0, 0, radius).endFill();
    knob->setY(kBarY);
    stage->addChild(knob);
    return knob;
  }
  // A two-frame knob: frame 1 off, frame 2 on.
  std::shared_ptr<MovieClip> makeSwitchKnob(double radius) {
    auto symbol = std::make_shared<rt::display::ClipSymbol>();
    symbol->totalFrames = 2;
    // A stop on both frames keeps the clip from playing by itself, so a change of frame comes from
    // the switch.
    symbol->stopFrames = {1, 2};
    for (int frame : {1, 2}) {
      auto shape = std::make_shared<rt::display::ShapeSymbol>();
      shape->graphics.beginFill(frame == 1 ? 0x777777 : 0x22aa44).drawCircle(0, 0, radius).endFill();
      rt::display::Placement p;
      p.symbol = shape;
      // Each circle lives on one frame only, so the two never show together.
      p.firstFrame = p.lastFrame = frame;
      symbol->placements.push_back(p);
    }
    auto knob = MovieClip::create(symbol);
    knob->setY(kBarY);
    stage->addChild(knob);
    return knob;
  }

  // Pointer input at a place on the bar, in the bar's own units.
  void at(rt::PointerInput::Kind kind, double barX, double y = kBarY) {
    // Only x is shifted: barX 200 becomes 300 on the stage, while y is already a stage coordinate.
    stage->pointer({kind, kBarX + barX, y});
  }
  void press(double barX) { at(rt::PointerInput::Kind::Down, barX); }
  void moveTo(double barX, double y = kBarY) { at(rt::PointerInput::Kind::Move, barX, y); }
  void release(double barX, double y = kBarY) { at(rt::PointerInput::Kind::Up, barX, y); }

  std::shared_ptr<rt::display::Stage> stage;
};

// ---- the slider: a 400-wide bar, a 40-wide knob ----

constexpr double kStart = 40 * 0.57;
// The knob's centre keeps 22.8 units (40 * 0.57) from each end of the bar, which leaves 354.4 of
// travel. A press at 200 gives (200 - 22.8) / 354.4 = 0.5.
constexpr double kLength = 400 - 2 * kStart;

// The bar and the knob are declared before the slider because its initialiser uses them. This also
// means that the slider is destroyed first.
class SliderTest : public WidgetFixture {
 protected:
  SliderTest() : bar(makeBar(400)), knob(makeKnob(20)), slider(std::make_unique<Slider>(bar, knob)) {
    slider->onChange.add([this] { ++changes; });
  }
  std::shared_ptr<Sprite> bar;
  std::shared_ptr<Sprite> knob;
  std::unique_ptr<Slider> slider;
  int changes = 0;
};

TEST_F(SliderTest, takesItsGeometryFromTheBarAndTheKnob) {
  EXPECT_DOUBLE_EQ(slider->barLeft(), kBarX);
  EXPECT_DOUBLE_EQ(slider->start(), kStart);
  EXPECT_DOUBLE_EQ(slider->length(), kLength);
  // The knob lies above the bar, so it must let the pointer through for a press on it to reach the
  // bar.
  EXPECT_FALSE(knob->mouseEnabled());
  EXPECT_FALSE(knob->mouseChildren());
  EXPECT_FALSE(bar->mouseChildren());
}

TEST_F(SliderTest, aPressSetsTheValueFromWhereItLands) {
  struct Case {
    const char* where;
    double barX, value;
  };
  // Travel runs from 22.8 to 377.2 along the bar, so 5 is clamped to 0 and 395 to 1. A quarter
  // lies at 22.8 + 88.6 = 111.4.
  for (const Case c : {Case{"before the start", 5, 0}, Case{"a quarter", kStart + kLength / 4, 0.25},
                       Case{"the middle", 200, 0.5}, Case{"past the end", 395, 1}}) {
    SCOPED_TRACE(c.where);
    changes = 0;
    press(c.barX);
    EXPECT_DOUBLE_EQ(slider->value(), c.value);
    EXPECT_NEAR(knob->x(), kBarX + kStart + kLength * c.value, 1e-9);
    // The press itself sets the value and fires once, with no frame needed.
    EXPECT_EQ(changes, 1);
    release(c.barX);
  }
}

TEST_F(SliderTest, draggingPastEitherEndGivesZeroOrOne) {
  press(200);
  moveTo(-150);
  // A move is followed on the next frame, so each one needs a frame before the value is read. Here
  // the pointer is at stage x -50, outside the stage.
  runFrames(1);
  EXPECT_DOUBLE_EQ(slider->value(), 0);
  moveTo(560);
  runFrames(1);
  EXPECT_DOUBLE_EQ(slider->value(), 1);
  EXPECT_NEAR(knob->x(), kBarX + kStart + kLength, 1e-9);
}

TEST_F(SliderTest, aHeldSliderFiresOnEveryFrameEvenWhenStill) {
  press(200);
  runFrames(3);
  // One change from the press and one from each of the three frames.
  EXPECT_EQ(changes, 4);
  EXPECT_DOUBLE_EQ(slider->value(), 0.5);
  release(200);
  runFrames(3);
  EXPECT_EQ(changes, 4);
}

TEST_F(SliderTest, aReleaseAnywhereOnTheStageEndsTheHold) {
  // Something elsewhere that keeps its releases to itself.
  auto other = Sprite::create();
  other->graphics().beginFill(0x000000).drawRect(0, 0, 80, 40).endFill();
  other->setX(600);
  other->setY(150);
  // Stopping the event here means that a plain listener on the stage for bubbling releases would
  // miss it, and the slider has to end its hold all the same.
  other->addEventListener(EventType::MouseUp, [](rt::display::Event& e) { e.stopPropagation(); });
  stage->addChild(other);

  press(kStart + kLength / 4);
  // On the stage this is (620, 165), inside the other object, which covers 600 to 680 by 150 to
  // 190.
  moveTo(520, 165);  // off the bar, over the other object
  runFrames(1);
  EXPECT_DOUBLE_EQ(slider->value(), 1);
  release(520, 165);
  EXPECT_FALSE(slider->held());
  const int seen = changes;
  moveTo(100);
  runFrames(3);
  EXPECT_EQ(changes, seen);
  EXPECT_DOUBLE_EQ(slider->value(), 1);
}

TEST_F(SliderTest, settingTheValueClampsAndMovesTheKnobWithoutFiring) {
  for (const auto& [set, got] : {std::pair{-0.5, 0.0}, std::pair{0.3, 0.3}, std::pair{7.0, 1.0}}) {
    slider->setValue(set);
    EXPECT_DOUBLE_EQ(slider->value(), got);
    EXPECT_NEAR(knob->x(), kBarX + kStart + kLength * got, 1e-9);
  }
  // Setting the value from code is silent, so an owner can load a stored value without its own
  // handler running.
  EXPECT_EQ(changes, 0);
}

TEST_F(SliderTest, destroyStopsListeningAndEndsAHold) {
  press(200);
  slider->destroy();
  EXPECT_FALSE(slider->held());
  EXPECT_FALSE(bar->hasEventListener(EventType::MouseDown));
  EXPECT_FALSE(bar->hasEventListener(EventType::EnterFrame));
  EXPECT_TRUE(slider->onChange.empty());
  moveTo(50);
  runFrames(2);
  press(300);
  // The value is still that of the first press: neither the move to 50 nor the new press at 300
  // was followed.
  EXPECT_DOUBLE_EQ(slider->value(), 0.5);
}

TEST_F(SliderTest, aWidgetThatGoesDuringAHoldLeavesNothingBehind) {
  press(200);
  // Here destroy is not called first, so the destructor alone has to take the listeners off a bar
  // that stays on the stage.
  slider.reset();
  EXPECT_FALSE(bar->hasEventListener(EventType::EnterFrame));
  EXPECT_FALSE(bar->hasEventListener(EventType::MouseDown));
  moveTo(50);
  runFrames(2);
  release(50);  // nothing listens: nothing to reach
  EXPECT_EQ(changes, 1);
}

// ---- the switch: a 120-wide bar, a 30-wide knob ----

constexpr double kSwitchStart = 30 * 0.57;
constexpr double kSwitchLength = 120 - 2 * kSwitchStart;
constexpr double kOffX = kBarX + kSwitchStart;
constexpr double kOnX = kBarX + kSwitchStart + kSwitchLength;

class SwitchTest : public WidgetFixture {
 protected:
  SwitchTest() : bar(makeBar(120)), knob(makeSwitchKnob(15)), toggle(std::make_unique<Switch>(bar, knob)) {
    toggle->onChange.add([this] { ++changes; });
  }
  void start(bool on) {
    toggle->setInstantOn(on);
    // The count is cleared after the state is set, so anything fired by the setup is left out of a
    // test's count.
    changes = 0;
  }
  std::shared_ptr<Sprite> bar;
  std::shared_ptr<MovieClip> knob;
  std::unique_ptr<Switch> toggle;
  int changes = 0;
};

TEST_F(SwitchTest, startsOnItsOffFrame) {
  EXPECT_EQ(knob->currentFrame(), 1);
  EXPECT_FALSE(toggle->on());
}

// No frame runs between press and release, and that is what makes it a tap: the state flips
// wherever the pointer is.
TEST_F(SwitchTest, aTapLetGoBeforeTheNextFrameToggles) {
  struct Case {
    bool from;
    double barX;
  };
  // Wherever it lands: near the current side or far from it.
  for (const Case c : {Case{false, 10}, Case{false, 110}, Case{true, 10}, Case{true, 110}}) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " at " << c.barX);
    start(c.from);
    press(c.barX);
    EXPECT_EQ(toggle->on(), c.from);
    release(c.barX);
    EXPECT_EQ(toggle->on(), !c.from);
    EXPECT_EQ(changes, 2);  // the press, and the new state
    // These frames let the knob finish its glide before its place is compared.
    runFrames(5);
    EXPECT_EQ(knob->currentFrame(), c.from ? 1 : 2);
    EXPECT_NEAR(knob->x(), c.from ? kOffX : kOnX, 1e-9);
  }
}

TEST_F(SwitchTest, aHeldPressSetsTheSideWhereItIsLetGo) {
  struct Case {
    bool from;
    double letGoAt;
    bool after;
  };
  for (const Case c :
       {Case{false, 110, true}, Case{false, 10, false}, Case{true, 10, false}, Case{true, 110, true}}) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " let go at " << c.letGoAt);
    start(c.from);
    // The press is at the middle of the bar, 60 of 120, so the side is decided by the move alone.
    // The frame that follows turns the press into a hold, and the release then takes the side
    // under the pointer instead of flipping.
    press(60);
    moveTo(c.letGoAt);
    runFrames(1);
    EXPECT_EQ(toggle->on(), c.from);  // only the release changes the state
    EXPECT_EQ(knob->currentFrame(), c.letGoAt > 60 ? 2 : 1);
    runFrames(2);
    // One change from the press and three from the held frames, all before the release.
    EXPECT_EQ(changes, 1 + 3);
    release(c.letGoAt);
    EXPECT_EQ(toggle->on(), c.after);
  }
}

TEST_F(SwitchTest, settingOnGlidesTheKnobToItsEnd) {
  start(false);
  // The state's frame and the change come at once, while the knob is still on its way after two
  // frames and exactly at its end after five.
  toggle->setOn(true);
  EXPECT_EQ(knob->currentFrame(), 2);
  EXPECT_EQ(changes, 1);
  runFrames(2);
  EXPECT_GT(knob->x(), kOffX);
  EXPECT_LT(knob->x(), kOnX);
  runFrames(3);
  EXPECT_DOUBLE_EQ(knob->x(), kOnX);
}

TEST_F(SwitchTest, setInstantOnPlacesTheKnobAtOnceAndStopsAGlide) {
  start(false);
  toggle->setOn(true);
  runFrames(1);
  toggle->setInstantOn(false);
  EXPECT_DOUBLE_EQ(knob->x(), kOffX);
  EXPECT_EQ(knob->currentFrame(), 1);
  // A glide that was still running would pull the knob back towards the on end during these
  // frames.
  runFrames(5);
  EXPECT_DOUBLE_EQ(knob->x(), kOffX);
  EXPECT_FALSE(toggle->on());
}

TEST_F(SwitchTest, theValuePlacesTheKnobClamped) {
  for (const auto& [set, x] :
       {std::pair{-1.0, kOffX}, std::pair{0.5, kOffX + kSwitchLength / 2}, std::pair{3.0, kOnX}}) {
    toggle->setValue(set);
    EXPECT_NEAR(knob->x(), x, 1e-9);
  }
  // The value moves the knob only: even at the far end the switch stays off.
  EXPECT_FALSE(toggle->on());
}

TEST_F(SwitchTest, destroyStopsTheGlideAndTheListening) {
  start(false);
  toggle->setOn(true);
  runFrames(1);
  const double where = knob->x();
  toggle->destroy();
  runFrames(5);
  // The knob stays where the glide had brought it, and is not sent on to its end.
  EXPECT_DOUBLE_EQ(knob->x(), where);
  EXPECT_FALSE(bar->hasEventListener(EventType::MouseDown));
  EXPECT_TRUE(toggle->onChange.empty());
}

}  // namespace
}  // namespace zmtest
