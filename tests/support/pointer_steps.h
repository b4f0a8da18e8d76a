#pragma once
// PointerSteps: one finger at design coordinates for a screen test on a
// headless stage. Each step is queued on the fixture's driver and handled in
// the frame that runs after it:
//
//   class MyPuzzleTest : public CoreFixture, public PointerSteps {
//     rt::app::HeadlessDriver& pointerDriver() override { return stage->driver; }
//     void runPointerFrames(int n) override { runFrames(n); }
//   };
//   drag({0, 0}, {120, 40});   // press, four moves, release: six frames
#include "runtime/app/headless.h"
#include "runtime/core/geom.h"

namespace zmtest {

class PointerSteps {
 public:
  struct Options {
    // A press arrives at its point first (a move in the same frame), as a
    // finger that lands there does.
    bool arriveFirst = false;
    // Frames run after a release (a glide or snap that starts on it may
    // want a second).
    int framesAfterRelease = 1;
  };
  explicit PointerSteps(Options options) : options_(options) {}
  PointerSteps() : PointerSteps(Options{}) {}
  virtual ~PointerSteps() = default;

  void press(rt::Point p) {
    if (options_.arriveFirst) pointerDriver().pointerMove(p.x, p.y);
    pointerDriver().pointerDown(p.x, p.y);
    runPointerFrames(1);
  }
  void moveTo(rt::Point p) {
    pointerDriver().pointerMove(p.x, p.y);
    runPointerFrames(1);
  }
  void release(rt::Point p) {
    pointerDriver().pointerUp(p.x, p.y);
    runPointerFrames(options_.framesAfterRelease);
  }
  void tap(rt::Point p) {
    press(p);
    release(p);
  }
  // A press at `from`, `steps` moves in a straight line to `to`, the
  // release there.
  void drag(rt::Point from, rt::Point to, int steps = 4) {
    press(from);
    for (int i = 1; i <= steps; ++i)
      moveTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    release(to);
  }

 protected:
  virtual rt::app::HeadlessDriver& pointerDriver() = 0;
  virtual void runPointerFrames(int n) = 0;

 private:
  Options options_;
};

}  // namespace zmtest
