/*
 * Runs a frame as a fixed sequence of signals, timers and tweens, all driven by a single clock
 * reading.
 */
#include "runtime/core/frame_loop.h"

#include "runtime/core/clock.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"
#include "runtime/core/tween.h"

namespace rt {

void FrameLoop::step() {
  const double now = clock().nowMs();
  lastStep_ = started_ ? (now - lastMs_) / 1000.0 : 0.0;
  // A clock that was replaced or set back would give a negative step; tweens and tick listeners
  // get 0 instead.
  if (lastStep_ < 0) lastStep_ = 0;
  lastMs_ = now;
  started_ = true;
  // Counted before any dispatch, so listeners in the first frame already see 1.
  ++frames_;

  input.dispatch();
  timers().runDue(now);
  enterFrame.dispatch();
  advance.dispatch();
  exitFrame.dispatch();
  tweens().advance(lastStep_);
  tick.dispatch(lastStep_);
  render.dispatch();
}

void FrameLoop::reset() {
  input.removeAll();
  enterFrame.removeAll();
  advance.removeAll();
  exitFrame.removeAll();
  tick.removeAll();
  render.removeAll();
  // Makes the next step report 0 seconds instead of measuring from the cleared lastMs_.
  started_ = false;
  lastMs_ = 0;
  lastStep_ = 0;
  frames_ = 0;
}

FrameLoop& frameLoop() {
  static FrameLoop f;
  return f;
}

void resetCoreServices() {
  timers().clear();
  tweens().clear();
  frameLoop().reset();
  setTraceSink({});
}

}  // namespace rt
