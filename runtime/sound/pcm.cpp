// Raw float PCM sounds and the real sound factory.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "runtime/core/trace.h"
#include "runtime/sound/source.h"

namespace rt::sound {
namespace {

using Samples = std::shared_ptr<const std::vector<float>>;

// Cursors share the samples with the sound: a channel may outlive the
// caller's handle on the sound.
class PcmCursor final : public SoundCursor {
 public:
  // Members are initialised in declaration order, so frames_ has to read the length from samples_,
  // not from the parameter that was just moved from. An odd trailing float is left out of the
  // count.
  explicit PcmCursor(Samples samples)
      : samples_(std::move(samples)), frames_(static_cast<std::int64_t>(samples_->size() / 2)) {}

  // Clamping keeps pos_ within the samples, so read() never computes a negative count.
  void seek(std::int64_t frame) override { pos_ = std::clamp<std::int64_t>(frame, 0, frames_); }

  // Returns fewer frames than asked only at the end, and 0 once there.
  std::size_t read(float* out, std::size_t frames) override {
    const auto n = std::min<std::int64_t>(static_cast<std::int64_t>(frames), frames_ - pos_);
    std::memcpy(out, samples_->data() + 2 * pos_, static_cast<std::size_t>(n) * 2 * sizeof(float));
    pos_ += n;
    return static_cast<std::size_t>(n);
  }

  std::int64_t position() const override { return pos_; }

 private:
  Samples samples_;
  std::int64_t frames_;
  std::int64_t pos_ = 0;
};

class PcmSound final : public SoundSource {
 public:
  explicit PcmSound(Samples samples) : samples_(std::move(samples)) {}

  std::int64_t lengthFrames() const override {
    return static_cast<std::int64_t>(samples_->size() / 2);
  }

  std::unique_ptr<SoundCursor> open() const override { return std::make_unique<PcmCursor>(samples_); }

 private:
  Samples samples_;
};

// Assembles the bits byte by byte, so the result doesn't depend on the host's byte order: 00 00 80
// 3F gives 1.0. NaN and infinities become silence, as one such sample would spoil the sum of all
// channels.
float readFloatLE(const std::uint8_t* p) {
  std::uint32_t bits = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                       std::uint32_t(p[3]) << 24;
  const float v = std::bit_cast<float>(bits);
  return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

std::shared_ptr<SoundSource> makePcmSound(const std::vector<std::uint8_t>& bytes) {
  // A frame is two 4-byte floats, so 20 bytes give 2 frames and 4 bytes are ignored.
  const std::size_t frames = bytes.size() / 8;
  if (bytes.size() % 8 != 0)
    trace("[Sound.pcm]", "ignoring a trailing partial frame of", bytes.size() % 8, "bytes");
  auto samples = std::make_shared<std::vector<float>>(frames * 2);
  for (std::size_t i = 0; i < frames * 2; ++i) (*samples)[i] = readFloatLE(bytes.data() + 4 * i);
  return std::make_shared<PcmSound>(std::move(samples));
}

// The factory that installDefaultServices registers. Null means the data couldn't be decoded or
// the encoding is none of the cases.
std::shared_ptr<Sound> decodeSound(std::vector<std::uint8_t> bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::PcmFloatStereo:
      return makePcmSound(bytes);
    case Encoding::Mp3:
      return makeMp3Sound(std::move(bytes));
  }
  return nullptr;
}

}  // namespace rt::sound
