#pragma once
// The sounds the mixer can play. A SoundSource is shared by every channel that
// plays it; each channel reads it through its own cursor, so one sound can
// play any number of times at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/sound/sound.h"

namespace rt::sound {

// A reading position in one sound. Samples are interleaved stereo float at
// SAMPLE_RATE; one frame is a left and a right sample.
class SoundCursor {
 public:
  virtual ~SoundCursor() = default;
  // Moves to `frame` (clamped to the sound); the next read starts there.
  virtual void seek(std::int64_t frame) = 0;
  // Writes up to `frames` frames to `out`. Fewer than asked means the pass
  // has reached the end of the sound.
  virtual std::size_t read(float* out, std::size_t frames) = 0;
  // The frame the next read starts at.
  virtual std::int64_t position() const = 0;
};

class SoundSource : public Sound {
 public:
  // Frames in one pass (0 when unknown or empty).
  virtual std::int64_t lengthFrames() const = 0;
  double lengthMs() const override {
    return static_cast<double>(lengthFrames()) * 1000.0 / SAMPLE_RATE;
  }
  // A new cursor at frame 0, or null when the sound cannot be read.
  virtual std::unique_ptr<SoundCursor> open() const = 0;
  // False for sounds that have no end known in advance (a stream fed as it
  // plays): those are played once and never looped or started at an offset.
  virtual bool seekable() const { return true; }
};

// Headerless float32 stereo at 44.1 kHz, little-endian, 8 bytes a frame. A
// trailing partial frame is ignored; samples that are not finite read as 0.
std::shared_ptr<SoundSource> makePcmSound(const std::vector<std::uint8_t>& bytes);

// MP3, kept compressed and decoded as it plays. Null (with a trace) when the
// bytes hold no MP3 audio.
std::shared_ptr<SoundSource> makeMp3Sound(std::vector<std::uint8_t> bytes);

// The real sound factory: dispatches on the encoding.
std::shared_ptr<Sound> decodeSound(std::vector<std::uint8_t> bytes, Encoding encoding);

}  // namespace rt::sound
