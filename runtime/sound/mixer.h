#pragma once
// The real mixer: a fixed number of channels mixed to stereo float at
// 44.1 kHz, all on the frame thread. It is driven one of two ways:
//
//   - offline (tests, headless runs): pump(ms) or render(buffer) mixes that
//     much audio and counts it as played at once;
//   - with a device: attachOutput() hands it a ring that an audio device
//     drains on its own thread; each update() tops the ring up to a fixed
//     lead, and the frames the device has taken count as played.
//
// Either way update(), called once per frame on the frame thread, moves each
// channel's position and peaks up to the audio played so far and dispatches
// onComplete for channels whose last sample has been played.
//
// Output rules: pan is a balance (pan p keeps the near side at full gain and
// scales the far side by 1 - |p|); gains above 1 are applied as they are;
// the sum of all channels is clamped to [-1, 1] per sample. Peaks are taken
// per channel after gain and pan, before that clamp, and are capped at 1.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "runtime/sound/sound.h"

namespace rt::sound {

class OutputRing;
class MixChannel;

inline constexpr int DEFAULT_CHANNELS = 32;
inline constexpr int MAX_CHANNELS = 64;
// Frames mixed at a time; volume and pan changes ramp over one block.
inline constexpr std::size_t MIX_BLOCK_FRAMES = 256;

class SoftMixer final : public Mixer {
 public:
  explicit SoftMixer(int channels = DEFAULT_CHANNELS);  // 1 .. MAX_CHANNELS
  ~SoftMixer() override;
  SoftMixer(const SoftMixer&) = delete;
  SoftMixer& operator=(const SoftMixer&) = delete;

  // Plays a sound made by makeSound (a sound of another kind cannot play).
  // startMs is clamped to the sound; loops below 1 count as 1.
  std::shared_ptr<Channel> play(const std::shared_ptr<Sound>& sound, double startMs, int loops,
                                double volume, double pan) override;
  void update() override;
  double latencyMs() const override;

  // Offline: mixes `ms` of audio and discards it. Fractions of a sample frame
  // carry over to the next call, so 30 calls of 1000/30 ms mix exactly 1 s.
  void pump(double ms);
  // Offline: mixes stereo.size() / 2 frames into `stereo` (interleaved L, R).
  void render(std::span<float> stereo);

  // Device: from now on update() keeps `leadFrames` mixed frames ahead of the
  // device's reads. `deviceFrames` is the device's own buffer, counted in
  // latencyMs().
  void attachOutput(std::shared_ptr<OutputRing> ring, std::size_t leadFrames,
                    std::size_t deviceFrames = 0);
  // Back to offline; what was mixed and not yet played counts as played.
  void detachOutput();

  int channelCount() const { return static_cast<int>(slots_.size()); }
  int playingCount() const;
  std::int64_t framesMixed() const { return mixed_; }
  std::int64_t framesPlayed() const;

 private:
  void mixBlock(float* out, std::size_t frames);
  void fillOutput();

  std::vector<std::shared_ptr<MixChannel>> slots_;
  std::vector<float> bus_;
  std::vector<float> scratch_;
  std::vector<float> block_;
  std::int64_t mixed_ = 0;
  std::int64_t played_ = 0;  // offline
  double carry_ = 0;         // fraction of a frame left over by pump()
  bool updating_ = false;
  std::shared_ptr<OutputRing> ring_;
  std::int64_t ringBase_ = 0;  // mixed_ when the ring was attached
  std::size_t lead_ = 0;
  std::size_t deviceFrames_ = 0;
};

// Installs the real sound factory (MP3 and float PCM) and a SoftMixer as
// mixer(). Returns the mixer so the application can attach a device or pump it.
std::shared_ptr<SoftMixer> installDefaultServices(int channels = DEFAULT_CHANNELS);

}  // namespace rt::sound
