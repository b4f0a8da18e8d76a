/*
 * Queues stereo frames in a ring of floats that the pushing side fills and cursors empty.
 * StreamSound and each cursor it opens share one Queue, so a second cursor takes frames away from
 * the first and does not hear them again. There is no lock, so pushing and reading belong on one
 * thread.
 */
#include "runtime/sound/stream_sound.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace rt::sound {

struct StreamSound::Queue {
  std::vector<float> buf;  // capacity × 2 samples
  std::size_t head = 0;    // frame index of the oldest queued frame
  std::size_t size = 0;    // queued frames
  bool finished = false;
  std::uint64_t dropped = 0;

  std::size_t capacity() const { return buf.size() / 2; }

  // The modulo needs a capacity of at least 1, which the StreamSound constructor ensures.
  void drop(std::size_t frames) {
    frames = std::min(frames, size);
    head = (head + frames) % capacity();
    size -= frames;
  }

  std::size_t take(float* out, std::size_t frames) {
    const std::size_t n = std::min(frames, size);
    for (std::size_t done = 0; done < n;) {
      // A run stops at the end of buf: with capacity 10, head 8 and 5 frames to take, it copies 2,
      // wraps head to 0 and copies 3.
      const std::size_t run = std::min(n - done, capacity() - head);
      std::memcpy(out + 2 * done, &buf[2 * head], run * 2 * sizeof(float));
      head = (head + run) % capacity();
      size -= run;
      done += run;
    }
    return n;
  }
};

namespace {

class StreamCursor final : public SoundCursor {
 public:
  explicit StreamCursor(std::shared_ptr<StreamSound::Queue> q) : q_(std::move(q)) {}

  void seek(std::int64_t) override {}

  std::size_t read(float* out, std::size_t frames) override {
    const std::size_t n = q_->take(out, frames);
    pos_ += static_cast<std::int64_t>(n);
    // A short count tells the reader that the sound is over, so it is given only after finish().
    // Before that the gap is filled, and pos_ counts real frames only.
    if (n == frames || q_->finished) return n;
    std::memset(out + 2 * n, 0, (frames - n) * 2 * sizeof(float));  // starved: silence
    return frames;
  }

  std::int64_t position() const override { return pos_; }

 private:
  std::shared_ptr<StreamSound::Queue> q_;
  std::int64_t pos_ = 0;
};

}  // namespace

StreamSound::StreamSound(std::size_t capacityFrames) : q_(std::make_shared<Queue>()) {
  q_->buf.assign(2 * std::max<std::size_t>(capacityFrames, 1), 0.0f);
}

std::unique_ptr<SoundCursor> StreamSound::open() const { return std::make_unique<StreamCursor>(q_); }

void StreamSound::push(const float* stereo, std::size_t frames) {
  Queue& q = *q_;
  if (q.finished) return;
  if (frames > q.capacity()) {  // keep only the newest
    q.dropped += frames - q.capacity();
    stereo += 2 * (frames - q.capacity());
    frames = q.capacity();
  }
  // With capacity 10, 8 queued and 5 new, over is 3: the oldest 3 go and the new frames then fit
  // exactly.
  const std::size_t over = q.size + frames > q.capacity() ? q.size + frames - q.capacity() : 0;
  q.drop(over);
  q.dropped += over;
  for (std::size_t done = 0; done < frames;) {
    const std::size_t at = (q.head + q.size) % q.capacity();
    const std::size_t run = std::min(frames - done, q.capacity() - at);
    std::memcpy(&q.buf[2 * at], stereo + 2 * done, run * 2 * sizeof(float));
    q.size += run;
    done += run;
  }
}

void StreamSound::finish() { q_->finished = true; }

void StreamSound::clear() {
  q_->head = 0;
  q_->size = 0;
  q_->finished = false;
}

std::size_t StreamSound::queued() const { return q_->size; }
std::uint64_t StreamSound::dropped() const { return q_->dropped; }

}  // namespace rt::sound
