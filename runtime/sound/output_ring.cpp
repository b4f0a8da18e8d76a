/*
 * Keeps two running frame counters, one advanced by write() and one by pull(), and masks them only
 * to index the buffer, so their difference is the fill level. Each side publishes its counter
 * after copying, which is what lets the two threads share the buffer without a lock.
 */
#include "runtime/sound/output_ring.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rt::sound {

OutputRing::OutputRing(std::size_t capacityFrames)
    : mask_(std::bit_ceil(std::max<std::size_t>(capacityFrames, 2)) - 1) {
  buf_.assign(2 * (mask_ + 1), 0.0f);
}

std::size_t OutputRing::writable() const {
  // The acquire pairs with the release in pull(), so space counts as free only after the device
  // has copied it out.
  const auto used = write_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire);
  return capacity() - static_cast<std::size_t>(used);
}

std::size_t OutputRing::write(const float* stereo, std::size_t frames) {
  frames = std::min(frames, writable());
  const auto w = write_.load(std::memory_order_relaxed);
  for (std::size_t done = 0; done < frames;) {
    const std::size_t at = static_cast<std::size_t>(w + done) & mask_;
    // Stops at the buffer's end: with capacity 8 and counter 14, 5 frames go as 2 at index 6, then
    // 3 at index 0.
    const std::size_t run = std::min(frames - done, capacity() - at);
    std::memcpy(&buf_[2 * at], stereo + 2 * done, run * 2 * sizeof(float));
    done += run;
  }
  write_.store(w + frames, std::memory_order_release);
  return frames;
}

std::size_t OutputRing::pull(float* out, std::size_t frames) {
  const auto r = read_.load(std::memory_order_relaxed);
  const auto available = static_cast<std::size_t>(write_.load(std::memory_order_acquire) - r);
  const std::size_t take = std::min(frames, available);
  for (std::size_t done = 0; done < take;) {
    const std::size_t at = static_cast<std::size_t>(r + done) & mask_;
    const std::size_t run = std::min(take - done, capacity() - at);
    std::memcpy(out + 2 * done, &buf_[2 * at], run * 2 * sizeof(float));
    done += run;
  }
  if (take < frames) {
    std::memset(out + 2 * take, 0, (frames - take) * 2 * sizeof(float));
    silent_.fetch_add(frames - take, std::memory_order_relaxed);
  }
  // Advances by the frames taken, not the silence added, so an underrun doesn't count as played
  // audio.
  read_.store(r + take, std::memory_order_release);
  return take;
}

}  // namespace rt::sound
