/*
 * Turns the frame loop's tick into two signals on one shared instance; start sets the time base
 * that frame measures from.
 */
#include "library/utils/omni_tick.h"

#include <algorithm>

#include "runtime/core/clock.h"
#include "runtime/core/frame_loop.h"

OmniTick& OmniTick::tick() {
  static OmniTick instance;
  return instance;
}

void OmniTick::start() {
  lastMs_ = rt::getTimer();
  running_ = true;
  rt::frameLoop().tick.add(this, [this](double) { frame(); });
}

void OmniTick::stop() {
  running_ = false;
  rt::frameLoop().tick.remove(this);
}

void OmniTick::frame() {
  const std::uint32_t now = rt::getTimer();
  // The unsigned difference stays right when the 32-bit counter wraps; 40 ms gives 0.04.
  const double step = std::min(static_cast<double>(now - lastMs_) / 1000.0, MAX_STEP);
  lastMs_ = now;
  onTick.dispatch();
  onTickWithTime.dispatch(step);
}

void OmniTick::reset() {
  OmniTick& t = tick();
  t.stop();
  t.onTick.removeAll();
  t.onTickWithTime.removeAll();
  t.lastMs_ = 0;
}
