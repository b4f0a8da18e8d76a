/*
 * Connects a SoftMixer to an SDL device through one shared ring that update() fills on the frame
 * thread and the SDL callback empties on its own. The frames the callback takes are the mixer's
 * clock, so pausing the device also holds back positions and completions. Opening attaches the
 * mixer only once a device exists, and teardown runs in reverse.
 */
#include "runtime/sound/sdl_output.h"

#include <SDL.h>

#include <cmath>

#include "runtime/core/trace.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/output_ring.h"

namespace rt::sound {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::shared_ptr<SoftMixer> mixer, Options options) {
  if (!mixer) return nullptr;
  if (!options.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    trace("[SdlAudioOutput.open]", "no audio:", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  const int buffer = options.bufferFrames > 0 ? options.bufferFrames : 1024;
  // A lead that is not finite becomes 100 ms, which is 4410 frames; a negative one becomes 0.
  const auto lead = static_cast<std::size_t>(
      std::max(0.0, std::isfinite(options.leadMs) ? options.leadMs : 100.0) * SAMPLE_RATE / 1000.0);
  // Room for the lead, a device buffer and some slack.
  out->ring_ = std::make_shared<OutputRing>(lead + 2 * static_cast<std::size_t>(buffer));

  SDL_AudioSpec want{};
  want.freq = SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // The cap keeps the value within 16 bits.
  want.samples = static_cast<Uint16>(std::min(buffer, 32768));
  want.callback = &SdlAudioOutput::callback;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // SDL opens the device paused, so no callback runs before the ring is attached and filled.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (out->device_ == 0) {
    trace("[SdlAudioOutput.open]", "no audio device:", SDL_GetError());
    // The destructor skips this while device_ is 0.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  out->mixer_ = std::move(mixer);
  out->mixer_->attachOutput(out->ring_, lead, have.samples);
  out->mixer_->update();  // fill the lead before the device starts pulling
  SDL_PauseAudioDevice(out->device_, 0);
  trace("[SdlAudioOutput.open]", SDL_GetCurrentAudioDriver(), have.freq, have.samples);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (mixer_) mixer_->detachOutput();
}

void SdlAudioOutput::setPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

std::uint64_t SdlAudioOutput::silentFrames() const { return ring_ ? ring_->silentFrames() : 0; }

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int len) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  // A frame is 8 bytes, so 8192 bytes ask for 1024 frames.
  out->ring_->pull(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / (2 * sizeof(float)));
}

}  // namespace rt::sound
