#pragma once
// A sound fed while it plays (the sound track of a video): a queue of stereo
// frames at 44.1 kHz that a decoder pushes and a channel reads. When the queue
// runs dry the channel plays silence and stays alive; it ends once finish()
// has been called and every pushed frame has been read. Such a sound plays
// once, from its start; it is never looped.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/sound/source.h"

namespace rt::sound {

class StreamSound final : public SoundSource {
 public:
  // At most `capacityFrames` wait in the queue; pushing more drops the oldest
  // (nobody is reading: the mixer is offline and not pumped, say).
  explicit StreamSound(std::size_t capacityFrames = 2 * SAMPLE_RATE);

  std::int64_t lengthFrames() const override { return 0; }
  bool seekable() const override { return false; }
  std::unique_ptr<SoundCursor> open() const override;

  void push(const float* stereo, std::size_t frames);
  // No more frames will come.
  void finish();
  // Drops what is queued and takes frames again (after a seek).
  void clear();

  std::size_t queued() const;
  std::uint64_t dropped() const;

  struct Queue;

 private:
  std::shared_ptr<Queue> q_;
};

}  // namespace rt::sound
