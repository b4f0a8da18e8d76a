#pragma once
// A recording stand-in for the sound service: sounds made from bytes remember
// the bytes as text and their encoding; the mixer records every play; its
// channels record every level they are given and can be told to finish.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/sound/sound.h"

namespace zmtest {

class FakeSound : public rt::sound::Sound {
 public:
  FakeSound(std::string bytesText, rt::sound::Encoding how) : text(std::move(bytesText)), encoding(how) {}
  double lengthMs() const override { return 1000; }

  std::string text;  // the bytes it was made from
  rt::sound::Encoding encoding;
};

class FakeChannel : public rt::sound::Channel {
 public:
  void stop() override {
    playing_ = false;
    stopped = true;
  }
  bool playing() const override { return playing_; }
  double volume() const override { return volume_; }
  void setVolume(double v) override {
    volume_ = v;
    levels.push_back(v);
  }
  double pan() const override { return pan_; }
  void setPan(double p) override { pan_ = p; }
  double positionMs() const override { return position; }
  double leftPeak() const override { return left; }
  double rightPeak() const override { return right; }

  // The last loop has played out.
  void finish() {
    playing_ = false;
    onComplete.dispatch();
  }
  // The text of the sound it plays (empty for a sound of another kind).
  std::string soundText() const {
    auto* fake = dynamic_cast<const FakeSound*>(sound.get());
    return fake ? fake->text : std::string();
  }

  std::shared_ptr<rt::sound::Sound> sound;
  double startMs = 0;
  int loops = 0;
  std::vector<double> levels;  // the start level, then every level set
  bool stopped = false;
  double position = 0;
  double left = 0;
  double right = 0;

 private:
  friend class RecordingMixer;
  bool playing_ = true;
  double volume_ = 0;
  double pan_ = 0;
};

class RecordingMixer : public rt::sound::Mixer {
 public:
  std::shared_ptr<rt::sound::Channel> play(const std::shared_ptr<rt::sound::Sound>& sound, double startMs,
                                           int loops, double volume, double pan) override {
    if (full || !sound) return nullptr;
    auto channel = std::make_shared<FakeChannel>();
    channel->sound = sound;
    channel->startMs = startMs;
    channel->loops = loops;
    channel->volume_ = volume;
    channel->pan_ = pan;
    channel->levels.push_back(volume);
    plays.push_back(channel);
    return channel;
  }

  FakeChannel& last() { return *plays.back(); }

  // The effect ids played, in order, for effects whose files name their ids
  // ("sfx/44"); and the sounds played whose files lie under a folder.
  std::vector<unsigned> effectsPlayed() const {
    std::vector<unsigned> out;
    for (const auto& p : plays) {
      const std::string text = p->soundText();
      if (text.rfind("sfx/", 0) == 0) out.push_back(static_cast<unsigned>(std::stoul(text.substr(4))));
    }
    return out;
  }
  std::vector<std::string> soundsUnder(const std::string& folder) const {
    std::vector<std::string> out;
    for (const auto& p : plays)
      if (p->soundText().rfind(folder, 0) == 0) out.push_back(p->soundText());
    return out;
  }

  bool full = false;  // no free channel
  std::vector<std::shared_ptr<FakeChannel>> plays;
};

// Installs the recording mixer and a factory of FakeSounds (empty bytes make
// no sound, like an undecodable file) for the lifetime of the object.
class FakeSoundService {
 public:
  FakeSoundService() : mixer(std::make_shared<RecordingMixer>()) {
    rt::sound::setMixer(mixer);
    rt::sound::setSoundFactory(
        [this](std::vector<std::uint8_t> bytes, rt::sound::Encoding e) -> std::shared_ptr<rt::sound::Sound> {
          ++decodes;
          if (bytes.empty()) return nullptr;
          return std::make_shared<FakeSound>(std::string(bytes.begin(), bytes.end()), e);
        });
  }
  ~FakeSoundService() {
    rt::sound::setMixer(nullptr);
    rt::sound::setSoundFactory(nullptr);
  }
  FakeSoundService(const FakeSoundService&) = delete;
  FakeSoundService& operator=(const FakeSoundService&) = delete;

  std::shared_ptr<RecordingMixer> mixer;
  int decodes = 0;
};

}  // namespace zmtest
