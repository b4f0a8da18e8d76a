/*
 * Holds the program-wide mixer and sound factory in function-local statics, built on first use. A
 * silent mixer stands in until one is set, and again after setMixer() is given null, so mixer()
 * always has an object to refer to.
 */
#include "runtime/sound/sound.h"

namespace rt::sound {
namespace {

class SilentMixer final : public Mixer {
 public:
  std::shared_ptr<Channel> play(const std::shared_ptr<Sound>&, double, int, double,
                                double) override {
    return nullptr;
  }
};

SoundFactory& factorySlot() {
  static SoundFactory f;
  return f;
}

std::shared_ptr<Mixer>& mixerSlot() {
  static std::shared_ptr<Mixer> m = std::make_shared<SilentMixer>();
  return m;
}

}  // namespace

void setSoundFactory(SoundFactory factory) { factorySlot() = std::move(factory); }

std::shared_ptr<Sound> makeSound(std::vector<std::uint8_t> bytes, Encoding encoding) {
  // Without a factory the bytes are dropped and there is no sound.
  if (!factorySlot()) return nullptr;
  return factorySlot()(std::move(bytes), encoding);
}

void setMixer(std::shared_ptr<Mixer> m) {
  mixerSlot() = m ? std::move(m) : std::make_shared<SilentMixer>();
}

Mixer& mixer() { return *mixerSlot(); }

}  // namespace rt::sound
