#pragma once
// The frame loop: one stage frame rate for the whole program, and the order
// in which one frame's work runs (docs/frame-order.md):
//
//   1. input      - queued pointer, touch and key input is delivered
//   2. timers     - due one-shot delays run
//   3. enterFrame - every listener, whether its object is on the display or not
//   4. advance    - timelines move their playheads, build the new frames and
//                   run frame scripts (the vector display list hangs here)
//   5. exitFrame
//   6. tweens     - step by the real time since the last frame
//   7. tick       - the global tick, with the real step in seconds
//   8. render     - the GPU list, then the vector list above it
//
// Upper layers attach to the phase signals; the loop itself knows nothing of
// what draws or what plays.
#include <cstdint>

#include "runtime/core/signal.h"

namespace rt {

// The stage frame rate: one constant, used by the window loop, the Vrim
// default frame length and the fixed 1/30 s audio step.
inline constexpr int FRAME_RATE = 30;
inline constexpr double FRAME_MS = 1000.0 / FRAME_RATE;

class FrameLoop {
 public:
  Signal<> input;
  Signal<> enterFrame;
  Signal<> advance;
  Signal<> exitFrame;
  Signal<double> tick;  // real seconds since the previous frame
  Signal<> render;

  // Runs one frame at the clock's current time.
  void step();
  std::uint64_t frameCount() const { return frames_; }
  // Seconds between the last two frames (0 for the first one).
  double lastStep() const { return lastStep_; }
  void reset();

 private:
  bool started_ = false;
  double lastMs_ = 0;
  double lastStep_ = 0;
  std::uint64_t frames_ = 0;
};

FrameLoop& frameLoop();

// Restores every core service to a fresh state (tests): a new manual or real
// clock is left to the caller; timers, tweens, the frame loop's listeners and
// the trace sink are cleared.
void resetCoreServices();

}  // namespace rt
