#pragma once
// Milliseconds since program start, behind one interface: the real clock in
// the game, a manual one in tests (which never sleep).
#include <cstdint>
#include <memory>

namespace rt {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the clock started, with sub-millisecond precision.
  virtual double nowMs() const = 0;
  // The integer millisecond counter (wraps at 2^32, unsigned arithmetic).
  std::uint32_t timer() const;
};

class RealClock final : public Clock {
 public:
  RealClock();
  double nowMs() const override;

 private:
  std::int64_t startNs_;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(double startMs = 0) : now_(startMs) {}
  double nowMs() const override { return now_; }
  void advance(double ms) { now_ += ms; }
  void set(double ms) { now_ = ms; }

 private:
  double now_;
};

// The program's clock (service locator). setClock(nullptr) restores a real one.
Clock& clock();
void setClock(std::shared_ptr<Clock> c);
// Milliseconds since program start as the integer counter.
inline std::uint32_t getTimer() { return clock().timer(); }

}  // namespace rt
