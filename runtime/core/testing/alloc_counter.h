#pragma once
// Counts heap allocations made through operator new on this thread while a
// counter is active. Only tests and benchmarks link the counting operator
// new (target zm_alloc_counter); elsewhere counters read 0.
#include <cstddef>

namespace rt::testing {

// True when the counting allocator is linked in.
bool allocCounterLinked();

class AllocCounter {
 public:
  AllocCounter();
  ~AllocCounter();
  AllocCounter(const AllocCounter&) = delete;
  AllocCounter& operator=(const AllocCounter&) = delete;
  // Allocations since construction or the last reset.
  std::size_t count() const;
  void reset();

 private:
  std::size_t start_;
};

}  // namespace rt::testing
