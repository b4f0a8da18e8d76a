#pragma once
// AudioChannel (internal to library/audio): one playing sound of a track with
// its fade. It owns its platform channel: stop(), destruction and a new play
// without a hand-over release it.
#include <memory>

#include "runtime/sound/sound.h"

class AudioChannel {
 public:
  using SoundPtr = std::shared_ptr<rt::sound::Sound>;
  using ChannelPtr = std::shared_ptr<rt::sound::Channel>;

  AudioChannel() = default;
  ~AudioChannel();
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  // Plays `sound` at `volume`. From the start it plays `loops` times; from a
  // start time it plays once to the end, then again from the start `loops`
  // times at the volume the channel has by then. The previous platform
  // channel is let go, not stopped (a hand-over may have taken it). A fade
  // in progress goes on.
  void play(SoundPtr sound, double volume, int loops, double startTime = 0);
  // Stops the platform channel and ends any fade.
  void stop();

  // While a fade runs, re-aims it to end at `v` when it was due to end;
  // otherwise applies `v` at once.
  void setVolume(double v);
  // Fades linearly to `target` over `seconds`, ending exactly on it. A time
  // of 0 (or less) applies the target at once.
  void fadeToVolume(double target, double seconds);
  // Steps a running fade; false when no fade runs or nothing plays. Levels
  // never go below 0.
  bool fadeUpdate(double seconds);
  // Takes over the other channel's platform channel, sound and level; if the
  // other was in its first play from a start time, also the restart from the
  // beginning when that play ends.
  void transferSoundFrom(AudioChannel& other);

  const SoundPtr& sound() const { return _sound; }
  const ChannelPtr& channel() const { return _channel; }
  double volume() const { return _volume; }
  int loops() const { return _loops; }
  // Milliseconds into the current loop; 0 without a platform channel.
  double position() const;
  bool fading() const { return _fadeTimeToGo > 0; }

  bool inFirstPlay = false;
  unsigned currentAudioID = 0;  // list id of an extra channel's sound, 0 for none

 private:
  void apply();
  void attachFirstPlayHandler();
  void detachHandler();
  void onFirstPlayComplete();

  SoundPtr _sound;
  ChannelPtr _channel;
  double _volume = 0;
  double _volumeSpeed = 0;  // per second
  int _loops = 1;
  double _fadeTimeToGo = 0;  // seconds; 0 when no fade runs
  double _fadeTarget = 0;
};
