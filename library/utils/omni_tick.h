#pragma once
// OmniTick: a once-per-frame call with the time since the last frame, for
// objects that are not on the display. It hangs on the frame loop's tick
// phase (docs/frame-order.md) and measures the step itself on the program's
// millisecond counter, capped at 0.25 s so that a long pause (a load, the
// application in the background) never gives one huge step.
#include <cstdint>

#include "runtime/core/signal.h"

class OmniTick {
 public:
  // The longest step reported, in seconds.
  static constexpr double MAX_STEP = 0.25;

  // The one instance, made when first used.
  static OmniTick& tick();

  // Notes the current time, then starts the per-frame calls.
  void start();
  void stop();
  bool running() const { return running_; }

  // Every frame after start(): onTick, then onTickWithTime with the step in
  // seconds.
  rt::Signal<> onTick;
  rt::Signal<double> onTickWithTime;

  // Tests: stopped, with no listeners.
  static void reset();

 private:
  OmniTick() = default;
  void frame();

  std::uint32_t lastMs_ = 0;
  bool running_ = false;
};
