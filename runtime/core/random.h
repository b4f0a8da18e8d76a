#pragma once
// One injectable source of randomness. Tests seed it for repeatable runs.
#include <cstdint>

namespace rt {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5EEDu) { seed_(seed); }
  void seed(std::uint64_t s) { seed_(s); }
  // A real number in [0, 1).
  double next();
  // An integer in [0, n); 0 when n <= 0.
  int nextInt(int n);

 private:
  void seed_(std::uint64_t s);
  std::uint64_t nextBits();
  std::uint64_t state_[4] = {};
};

// The program's source; seeded from the time at start, reseeded by tests.
Random& random();

}  // namespace rt
