#pragma once
// Sound: decoded sources, playing channels and the mixer that plays them.
// The mixer runs on the frame thread's terms: channel completion is reported
// between frames, never from the audio device's thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "runtime/core/signal.h"

namespace rt::sound {

// A sound that can be played any number of times at once. Compressed data is
// decoded as it plays.
class Sound {
 public:
  virtual ~Sound() = default;
  // Length of one pass, in milliseconds (0 when unknown or empty).
  virtual double lengthMs() const = 0;
};

// One playing instance of a sound.
class Channel {
 public:
  virtual ~Channel() = default;
  // Stops at once. No completion is reported after a stop.
  virtual void stop() = 0;
  virtual bool playing() const = 0;
  // Gain: above 1 is allowed; below 0 counts as 0.
  virtual double volume() const = 0;
  virtual void setVolume(double v) = 0;
  // -1 (left) .. 1 (right).
  virtual double pan() const = 0;
  virtual void setPan(double p) = 0;
  // Position in milliseconds within the current loop.
  virtual double positionMs() const = 0;
  // Peak levels, 0 to 1 of full scale, after gain and pan, over the audio
  // most recently played.
  virtual double leftPeak() const = 0;
  virtual double rightPeak() const = 0;
  // Dispatched once, on the frame thread, when the last loop has played out.
  Signal<> onComplete;
};

inline constexpr int LOOP_FOREVER = 2147483647;

class Mixer {
 public:
  virtual ~Mixer() = default;
  // Starts `sound` at startMs, playing `loops` times (LOOP_FOREVER: endless;
  // later loops start from 0). Gives no channel when none is free or the
  // sound cannot play.
  virtual std::shared_ptr<Channel> play(const std::shared_ptr<Sound>& sound, double startMs,
                                        int loops, double volume, double pan) = 0;
  // Runs on the frame thread once per frame, before the frame: brings
  // positions and peaks up to the audio played so far and dispatches the
  // completions of channels whose audio has all been played.
  virtual void update() {}
  // Milliseconds from mixing a sample to hearing it (0 when mixing offline).
  virtual double latencyMs() const { return 0; }
};

// Every sound plays at this rate, in stereo.
inline constexpr int SAMPLE_RATE = 44100;

// How the bytes of a sound are to be read.
enum class Encoding {
  Mp3,             // compressed audio, decoded as it plays
  PcmFloatStereo,  // headerless 32-bit float samples, stereo, 44.1 kHz, little-endian
};

// Service locators. The sound service installs the real factory and mixer at
// start-up; tests install fakes. Until something is installed, makeSound
// gives no sound and mixer() is a mixer that has no free channel.
using SoundFactory =
    std::function<std::shared_ptr<Sound>(std::vector<std::uint8_t> bytes, Encoding encoding)>;
void setSoundFactory(SoundFactory factory);
std::shared_ptr<Sound> makeSound(std::vector<std::uint8_t> bytes, Encoding encoding);

void setMixer(std::shared_ptr<Mixer> mixer);
Mixer& mixer();

}  // namespace rt::sound
