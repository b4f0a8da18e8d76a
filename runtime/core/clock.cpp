/*
 * Holds the program's replaceable clock and derives the wrapping integer counter from a clock's
 * fractional milliseconds.
 */
#include "runtime/core/clock.h"

#include <chrono>
#include <cmath>

namespace rt {

std::uint32_t Clock::timer() const {
  const double ms = std::floor(nowMs());
  // Converting an out-of-range double straight to 32 bits is undefined, so the value goes through
  // 64-bit integers and then wraps: 4294967301 ms becomes 5.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(ms)));
}

static std::int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

RealClock::RealClock() : startNs_(steadyNs()) {}

double RealClock::nowMs() const { return static_cast<double>(steadyNs() - startNs_) / 1e6; }

namespace {
std::shared_ptr<Clock>& current() {
  static std::shared_ptr<Clock> c = std::make_shared<RealClock>();
  return c;
}
}  // namespace

Clock& clock() { return *current(); }

void setClock(std::shared_ptr<Clock> c) {
  // The real clock made for null counts from zero at this moment.
  current() = c ? std::move(c) : std::make_shared<RealClock>();
}

}  // namespace rt
