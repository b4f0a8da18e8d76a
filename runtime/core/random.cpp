/*
 * Spreads one 64-bit seed over four words of state and mixes them on each draw. Doubles and
 * integers both come from that same stream, so equal seeds and an equal order of calls give equal
 * results.
 */
#include "runtime/core/random.h"

#include <chrono>

namespace rt {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::seed_(std::uint64_t s) {
  for (auto& w : state_) w = splitmix(s);
}

// xoshiro256** : small, fast and well distributed.
std::uint64_t Random::nextBits() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

// Dropping 11 bits leaves 53, which a double holds exactly, so the largest result is 1 - 2^-53 and
// 1.0 is never reached.
double Random::next() { return static_cast<double>(nextBits() >> 11) * 0x1.0p-53; }

int Random::nextInt(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(next() * n);
}

Random& random() {
  static Random r(static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  return r;
}

}  // namespace rt
