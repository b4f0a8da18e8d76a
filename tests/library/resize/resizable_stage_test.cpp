// Stage scaling: the fit for a table of stage sizes, the letterbox bars, the
// subclass hook during construction, the resize report and a stage without
// area.
#include <gtest/gtest.h>

#include <vector>

#include "library/resize/resizable_stage.h"
#include "runtime/display/stage.h"
#include "tests/support/test_support.h"

namespace {

using rt::Rectangle;

// Stands in for the host that the stage asks for its size. Tests change the size and send the
// signal themselves.
class FakeHost final : public ResizableStage::Host {
 public:
  FakeHost(int w, int h) : width(w), height(h) {}
  int stageWidth() const override { return width; }
  int stageHeight() const override { return height; }
  rt::Signal<>& stageResized() override { return resized; }
  void setDisplayModes() override { ++modeCalls; }
  void resizeTo(int w, int h) {
    width = w;
    height = h;
    // Both sides are set before the signal goes out, because listeners read the new size while it
    // is being sent.
    resized.dispatch();
  }
  int width, height;
  int modeCalls = 0;
  rt::Signal<> resized;
};

// A subclass that records what its override saw, as the entry class does.
class RecordingStage final : public ResizableStage {
 public:
  static std::shared_ptr<RecordingStage> create(Host& host) {
    // The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<RecordingStage> s(new RecordingStage(host));
    // Set-up is a second step after construction: a virtual call made inside the base constructor
    // would not reach the override in this class.
    s->setUpStage();
    return s;
  }
  // Copies of the values at the time of the call, since the viewport and scale are static and
  // change with the next resize.
  struct Seen {
    Rectangle viewport;
    double scale;
    bool resized;
  };
  std::vector<Seen> seen;
  void resizeWithoutEvent() { onStageResize(nullptr); }
  bool resized() const { return _resized; }

 protected:
  void updateScales() override {
    // The base has to run first, or the values recorded would be those of the previous size.
    ResizableStage::updateScales();
    seen.push_back({viewport, scale, _resized});
  }

 private:
  explicit RecordingStage(Host& host) : ResizableStage(host, 1024, 683, 1024, 768) {}
};

class ResizableStageTest : public zmtest::CoreFixture {
 protected:
  // The fit is kept in static members, so it is reset on both sides to keep one test's stage from
  // showing in the next.
  ResizableStageTest() { ResizableStage::resetStatics(); }
  ~ResizableStageTest() override { ResizableStage::resetStatics(); }
  std::shared_ptr<ResizableStage> make(FakeHost& host, bool bars = false) {
    return ResizableStage::create(host, 1024, 683, 1024, 768, bars);
  }
};

// A stage size and the fit expected for it. A stage wider than 1024:683 is scaled by its height
// and gets side bars. One taller than 1024:768 is scaled by its width and gets bars above and
// below. In between, the width sets the scale and the viewport grows in height, so 1024 × 700
// needs no bars.
struct Fit {
  int sw, sh;
  double scale;
  double vw, vh;
  bool bars;
};

// The game's sizes: designed 1024 × 683, at most 1024 × 768.
const Fit kFits[] = {
    {1280, 720, 720.0 / 683, 1024, 683, true},     // wider: side bars
    {1280, 800, 800.0 / 683, 1024, 683, true},
    {1024, 683, 1, 1024, 683, false},               // exactly the designed ratio
    {2048, 1366, 2, 1024, 683, false},              // the designed ratio, doubled
    {1024, 700, 1, 1024, 700, false},               // between the two limits
    {1024, 768, 1, 1024, 768, false},               // exactly the tall limit
    {1024, 769, 1, 1024, 768, true},                // just taller: top and bottom bars
    {2048, 1536, 2, 1024, 768, false},
    {1025, 683, 1, 1024, 683, true},                // just wider
    {768, 1024, 0.75, 1024, 768, true},             // portrait
};

TEST_F(ResizableStageTest, FitsEveryStageShape) {
  for (const Fit& f : kFits) {
    SCOPED_TRACE(std::to_string(f.sw) + "x" + std::to_string(f.sh));
    FakeHost host(f.sw, f.sh);
    auto stage = make(host);
    EXPECT_NEAR(ResizableStage::scale, f.scale, 1e-12);
    // The viewport is in unscaled units with its origin in the middle, hence the negative halves.
    EXPECT_EQ(ResizableStage::viewport, (Rectangle{-f.vw / 2, -f.vh / 2, f.vw, f.vh}));
    const double s = ResizableStage::scale;
    EXPECT_EQ(ResizableStage::viewportScaled,
              (Rectangle{-f.vw * s / 2, -f.vh * s / 2, f.vw * s, f.vh * s}));
    EXPECT_EQ(ResizableStage::stageArea, (Rectangle{-f.sw / 2.0, -f.sh / 2.0, double(f.sw), double(f.sh)}));
    EXPECT_EQ(stage->needBlackBars(), f.bars);
    // The container is a child of the stage only while bars are needed. That holds even here,
    // where showing them is switched off.
    EXPECT_EQ(stage->barContainer()->parent() == stage.get(), f.bars);
  }
  // The example values of the design, rounded.
  FakeHost host(1280, 720);
  auto stage = make(host);
  EXPECT_NEAR(ResizableStage::scale, 1.05417, 5e-6);
  // The same stage is refitted through the host's signal: 800 / 683 ≈ 1.17130.
  host.resizeTo(1280, 800);
  EXPECT_NEAR(ResizableStage::scale, 1.17130, 5e-6);
}

TEST_F(ResizableStageTest, BarsCoverTheStageOutsideTheScaledViewport) {
  struct Case {
    int sw, sh;
  };
  for (Case c : {Case{1280, 720}, Case{768, 1024}}) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh));
    FakeHost host(c.sw, c.sh);
    auto stage = make(host, true);
    // A reference to the static value. For 1280 × 720 the scaled viewport is about 1079.5 wide, so
    // its left edge is at 640 - 539.7 ≈ 100.3 stage pixels.
    const auto& vs = ResizableStage::viewportScaled;
    // The viewport in stage pixels (origin at the top left).
    const Rectangle v{vs.x + c.sw / 2.0, vs.y + c.sh / 2.0, vs.width, vs.height};
    // The bars sit in a container with its own offset, so their bounds are taken in the stage's
    // coordinates before comparing.
    auto bounds = [&](ResizableStage::Bar b) { return stage->bar(b)->getBounds(stage.get()); };
    const Rectangle top = bounds(ResizableStage::TOP), bottom = bounds(ResizableStage::BOTTOM);
    const Rectangle left = bounds(ResizableStage::LEFT), right = bounds(ResizableStage::RIGHT);
    // The inner edge of each bar has to meet the viewport exactly. A gap would show the scene
    // behind it and an overlap would cover part of the viewport.
    EXPECT_DOUBLE_EQ(top.bottom(), v.top());
    EXPECT_DOUBLE_EQ(bottom.top(), v.bottom());
    EXPECT_DOUBLE_EQ(left.right(), v.left());
    EXPECT_DOUBLE_EQ(right.left(), v.right());
    // The outer edges may lie beyond the stage, so these are limits and not exact values.
    EXPECT_LE(top.top(), 0);
    EXPECT_GE(bottom.bottom(), c.sh);
    EXPECT_LE(left.left(), 0);
    EXPECT_GE(right.right(), c.sw);
    EXPECT_EQ(top.left(), 0);
    EXPECT_EQ(top.width, c.sw);
    EXPECT_EQ(left.top(), 0);
    EXPECT_EQ(left.height, c.sh);
    // One shared opaque black pixel, in the order top, bottom, left, right.
    for (int b = 0; b < 4; ++b) {
      // The child order follows the Bar values, so a value of the enum also serves as the child
      // index.
      EXPECT_EQ(stage->barContainer()->getChildAt(b), stage->bar(ResizableStage::Bar(b)));
      EXPECT_EQ(stage->bar(ResizableStage::Bar(b))->bitmapData(), stage->bar(ResizableStage::TOP)->bitmapData());
    }
    EXPECT_EQ(stage->bar(ResizableStage::TOP)->bitmapData()->getPixel32(0, 0), 0xFF000000u);
  }
}

TEST_F(ResizableStageTest, DrawnBarsAreBlackAndTheViewportIsClear) {
  auto display = rt::display::Stage::create(1280, 720);
  FakeHost host(1280, 720);
  auto stage = make(host, true);
  display->addChild(stage);
  auto shot = display->snapshot();
  // Side bars of (1280 - 1024 × 720/683) / 2 ≈ 100 pixels.
  EXPECT_EQ(shot->getPixel32(5, 360), 0xFF000000u);
  // The right bar begins at about 1179.7, so this point lies well inside it.
  EXPECT_EQ(shot->getPixel32(1274, 10), 0xFF000000u);
  // The top byte is the alpha, and 0 means that nothing was drawn at this pixel.
  EXPECT_EQ(shot->getPixel32(640, 360) >> 24, 0u);
  // Just inside the left edge of the viewport at about 100.3, so the bar must end before it.
  EXPECT_EQ(shot->getPixel32(110, 5) >> 24, 0u);
  // Hidden bars draw nothing.
  stage->setShowBlackBars(false);
  // The picture is a still one and has to be taken again after the change.
  shot = display->snapshot();
  EXPECT_EQ(shot->getPixel32(5, 360) >> 24, 0u);
}

TEST_F(ResizableStageTest, SubclassOverrideRunsDuringConstructionAndOnEveryResize) {
  FakeHost host(1280, 720);
  auto stage = RecordingStage::create(host);
  // Set-up calls the override exactly once, with the fit already worked out.
  ASSERT_EQ(stage->seen.size(), 1u);
  EXPECT_EQ(stage->seen[0].viewport, (Rectangle{-512, -341.5, 1024, 683}));
  EXPECT_NEAR(stage->seen[0].scale, 720.0 / 683, 1e-12);
  // The flag tells the first fit from later ones: it is false during set-up and true once a resize
  // has come in.
  EXPECT_FALSE(stage->seen[0].resized);
  EXPECT_FALSE(stage->resized());
  EXPECT_EQ(ResizableStage::resizableStage, stage.get());
  EXPECT_EQ(host.modeCalls, 1);

  host.resizeTo(1024, 768);
  ASSERT_EQ(stage->seen.size(), 2u);
  EXPECT_TRUE(stage->seen[1].resized);
  // 1024 × 768 is the tall limit, so the viewport takes its full height of 768 at scale 1.
  EXPECT_EQ(stage->seen[1].viewport, (Rectangle{-512, -384, 1024, 768}));

  // A resize handled without an event is accepted.
  stage->resizeWithoutEvent();
  EXPECT_EQ(stage->seen.size(), 3u);
  // This is the last owner, so the stage is destroyed here while the host lives on.
  stage.reset();
  EXPECT_EQ(ResizableStage::resizableStage, nullptr);
  // If the stage had stayed connected, this signal would call into a destroyed object.
  host.resizeTo(800, 600);  // no listener left behind
}

TEST_F(ResizableStageTest, ResizeListenersSeeEverythingUpdatedAndATraceOfIt) {
  // This size needs no bars, so the container can only be attached below if the resize did it
  // before the listeners ran.
  FakeHost host(1024, 700);
  auto stage = make(host);
  struct Seen {
    Rectangle area, vs;
    double scale;
    bool attached;
    double barX;
  } seen{};
  int calls = 0;
  // The listener refers to local variables, so no resize may be sent after they have gone.
  ResizableStage::resize.add([&] {
    ++calls;
    seen = {ResizableStage::stageArea, ResizableStage::viewportScaled, ResizableStage::scale,
            stage->barContainer()->parent() == stage.get(), stage->bar(ResizableStage::RIGHT)->x()};
  });
  // Capture starts after the stage is made, which keeps the list of lines to those of the one
  // resize.
  rt::TraceCapture traces;
  host.resizeTo(1280, 720);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen.area, (Rectangle{-640, -360, 1280, 720}));
  EXPECT_NEAR(seen.scale, 720.0 / 683, 1e-12);
  EXPECT_TRUE(seen.attached);
  // The bar's x is measured from the middle of the stage, like the scaled viewport, so the two can
  // be compared directly.
  EXPECT_DOUBLE_EQ(seen.barX, seen.vs.right());
  EXPECT_EQ(traces.lines(), (std::vector<std::string>{
                                "[ResizableStage.onStageResize] resize 1280x720",
                                "[ResizableStage.onStageResize] STAGE (x=-640, y=-360, w=1280, h=720)",
                                "[ResizableStage.onStageResize] VIEWPORT (x=-512, y=-341.5, w=1024, h=683)",
                                "[ResizableStage.onStageResize] SCALED " +
                                    rectangleText(ResizableStage::viewportScaled)}));
}

TEST_F(ResizableStageTest, ShowingBarsTakesEffectOnlyWhenTheStageNeedsThem) {
  FakeHost host(1024, 700);
  auto stage = make(host);
  // Two separate things decide whether bars are seen: visible follows the setting, and being
  // attached follows the stage's shape.
  EXPECT_FALSE(stage->barContainer()->visible());
  stage->setShowBlackBars(true);
  EXPECT_TRUE(stage->showBlackBars());
  EXPECT_TRUE(stage->barContainer()->visible());
  EXPECT_EQ(stage->barContainer()->parent(), nullptr);  // no bars needed: nothing shows

  host.resizeTo(1280, 720);
  EXPECT_EQ(stage->barContainer()->parent(), stage.get());
  EXPECT_TRUE(stage->barContainer()->visible());

  host.resizeTo(1024, 683);
  // The designed ratio fits without bars, so the container is taken off again although the setting
  // is still on.
  EXPECT_EQ(stage->barContainer()->parent(), nullptr);
}

TEST_F(ResizableStageTest, StageWithoutAreaKeepsTheLastValues) {
  FakeHost host(1280, 720);
  auto stage = make(host, true);
  // These are copies. References to the static members would follow any change and the checks
  // below could not fail.
  const Rectangle area = ResizableStage::stageArea, vp = ResizableStage::viewport,
                  vs = ResizableStage::viewportScaled;
  const double scale = ResizableStage::scale;
  const double barY = stage->bar(ResizableStage::BOTTOM)->y();
  // One side of 0 is enough to make the size unusable, so each side is tried alone as well as both
  // together.
  for (auto [w, h] : {std::pair{0, 0}, std::pair{1280, 0}, std::pair{0, 720}}) {
    host.resizeTo(w, h);
    EXPECT_EQ(ResizableStage::stageArea, area);
    EXPECT_EQ(ResizableStage::viewport, vp);
    EXPECT_EQ(ResizableStage::viewportScaled, vs);
    EXPECT_EQ(ResizableStage::scale, scale);
    EXPECT_TRUE(stage->needBlackBars());
    // Still half of 1280, the last width that had an area.
    EXPECT_EQ(stage->barContainer()->x(), 640);
    EXPECT_EQ(stage->bar(ResizableStage::BOTTOM)->y(), barY);
  }
  // Before any stage with an area, the viewport is the designed size.
  ResizableStage::resetStatics();
  // With the statics back at their start values there is no earlier fit to keep, and a stage of 0
  // × 0 cannot supply one.
  FakeHost empty(0, 0);
  auto early = make(empty);
  EXPECT_EQ(ResizableStage::viewport, (Rectangle{-512, -341.5, 1024, 683}));
  // The scale stays at 1, a value that is usable as a factor or divisor before the first real size
  // arrives.
  EXPECT_EQ(ResizableStage::scale, 1);
}

}  // namespace
