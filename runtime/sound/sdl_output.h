#pragma once
// The audio device: SDL2 plays what the mixer has put in an OutputRing. The
// device's callback thread only copies frames out of the ring (silence when
// it is dry); all mixing stays on the frame thread, in SoftMixer::update().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rt::sound {

class SoftMixer;
class OutputRing;

class SdlAudioOutput {
 public:
  struct Options {
    // Frames per device callback.
    int bufferFrames = 1024;
    // How far the mixer stays ahead of the device. It must cover the longest
    // frame; a frame that takes longer is heard as a gap.
    double leadMs = 100;
    // An SDL audio driver to use ("dummy" for a machine without sound), or
    // empty for SDL's choice.
    std::string driver;
  };

  // Opens the default output device as float stereo at 44.1 kHz (SDL converts
  // if the device wants otherwise) and attaches it to `mixer`. Null, with a
  // trace, when no device opens; the mixer then stays offline.
  static std::unique_ptr<SdlAudioOutput> open(std::shared_ptr<SoftMixer> mixer, Options options);
  static std::unique_ptr<SdlAudioOutput> open(std::shared_ptr<SoftMixer> mixer) {
    return open(std::move(mixer), Options{});
  }
  // Closes the device and puts the mixer back offline.
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Stops the device where it is (it pulls nothing, so what the mixer put
  // ahead waits), or starts it again.
  void setPaused(bool paused);

  // Frames of silence the device played because the ring was dry.
  std::uint64_t silentFrames() const;

 private:
  SdlAudioOutput() = default;
  static void callback(void* self, std::uint8_t* stream, int len);

  std::shared_ptr<SoftMixer> mixer_;
  std::shared_ptr<OutputRing> ring_;
  std::uint32_t device_ = 0;
};

}  // namespace rt::sound
