#pragma once
// The hand-over between the mixer (frame thread, the only writer) and an
// audio device (its own thread, the only reader): a lock-free ring of mixed
// stereo frames. The device reads what is there and plays silence for what is
// missing; the frames it has taken are the frames played, which the mixer
// reads back to time positions, peaks and completions.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt::sound {

class OutputRing {
 public:
  // Capacity is rounded up to a power of two frames.
  explicit OutputRing(std::size_t capacityFrames);

  std::size_t capacity() const { return mask_ + 1; }

  // Writer side.
  std::size_t writable() const;
  // Writes min(frames, writable()) frames; returns how many.
  std::size_t write(const float* stereo, std::size_t frames);
  std::uint64_t written() const { return write_.load(std::memory_order_relaxed); }

  // Reader side (the device thread). Fills `frames` frames of `out`, silence
  // where the ring runs dry; returns the frames taken from the ring.
  std::size_t pull(float* out, std::size_t frames);

  // Either side.
  std::uint64_t consumed() const { return read_.load(std::memory_order_acquire); }
  std::uint64_t silentFrames() const { return silent_.load(std::memory_order_relaxed); }

 private:
  std::vector<float> buf_;
  std::size_t mask_;
  std::atomic<std::uint64_t> write_{0};
  std::atomic<std::uint64_t> read_{0};
  std::atomic<std::uint64_t> silent_{0};
};

}  // namespace rt::sound
