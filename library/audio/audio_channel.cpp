/*
 * Plays one sound on a mixer channel and moves its level over time. A play from a start time runs
 * in two parts: a single pass to the end, whose completion handler then starts the looping play
 * from zero. Fades advance only through fadeUpdate, and the handler must follow the platform
 * channel whenever that changes hands.
 */
#include "library/audio/audio_channel.h"

#include <algorithm>

namespace {
// Accumulated steps of 1/30 s do not sum to a whole second exactly; a fade
// whose time left is below this has ended.
constexpr double kFadeEndTolerance = 1e-9;
}  // namespace

AudioChannel::~AudioChannel() { stop(); }

void AudioChannel::apply() {
  if (_channel) _channel->setVolume(_volume);
}

void AudioChannel::attachFirstPlayHandler() {
  if (_channel) _channel->onComplete.add(this, [this] { onFirstPlayComplete(); });
}

void AudioChannel::detachHandler() {
  if (_channel) _channel->onComplete.remove(this);
}

void AudioChannel::onFirstPlayComplete() {
  inFirstPlay = false;
  detachHandler();
  // Passes the current _volume, so fade steps made during the first pass carry over to the loops.
  play(_sound, _volume, _loops, 0);
}

void AudioChannel::play(SoundPtr sound, double volume, int loops, double startTime) {
  // The handler captures this object, so it must come off while _channel still points to the old
  // platform channel.
  detachHandler();
  _sound = std::move(sound);
  _volume = volume;
  _loops = loops;
  _channel = nullptr;
  inFirstPlay = false;
  if (!_sound) return;
  if (startTime == 0) {
    _channel = rt::sound::mixer().play(_sound, 0, _loops, _volume, 0);
  } else {
    _channel = rt::sound::mixer().play(_sound, startTime, 1, _volume, 0);
    if (_channel) {
      inFirstPlay = true;
      attachFirstPlayHandler();
    }
  }
}

void AudioChannel::stop() {
  // Detached first, so that no completion can start the sound again after the stop.
  detachHandler();
  if (_channel) _channel->stop();
  _channel = nullptr;
  inFirstPlay = false;
  _fadeTimeToGo = 0;
  _volumeSpeed = 0;
}

void AudioChannel::setVolume(double v) {
  if (_fadeTimeToGo > 0) {
    _fadeTarget = v;
    // At level 0.2 with 2 seconds left, a new target of 1 gives a speed of 0.4 per second.
    _volumeSpeed = (v - _volume) / _fadeTimeToGo;
    return;
  }
  _volume = v;
  apply();
}

void AudioChannel::fadeToVolume(double target, double seconds) {
  if (!(seconds > 0)) {
    _fadeTimeToGo = 0;
    _volumeSpeed = 0;
    _volume = target;
    apply();
    return;
  }
  _fadeTimeToGo = seconds;
  _fadeTarget = target;
  _volumeSpeed = (target - _volume) / seconds;
}

bool AudioChannel::fadeUpdate(double seconds) {
  // Without a platform channel the fade stands still and keeps its remaining time.
  if (!(_fadeTimeToGo > 0) || !_channel) return false;
  _fadeTimeToGo -= seconds;
  if (_fadeTimeToGo <= kFadeEndTolerance) {
    _fadeTimeToGo = 0;
    _volumeSpeed = 0;
    _volume = _fadeTarget;
  } else {
    _volume += _volumeSpeed * seconds;
  }
  _volume = std::max(0.0, _volume);
  apply();
  // Also true for the step that ends the fade; the next call returns false.
  return true;
}

void AudioChannel::transferSoundFrom(AudioChannel& other) {
  // A transfer to itself would stop the very channel it is meant to keep.
  if (&other == this) return;
  detachHandler();
  if (_channel) _channel->stop();  // never leave a platform channel playing unowned
  _channel = std::move(other._channel);
  other._channel = nullptr;
  _volume = other._volume;
  _sound = other._sound;
  _loops = other._loops;
  inFirstPlay = false;
  if (other.inFirstPlay && _channel) {
    // The old handler would restart the sound on the other object. It is removed directly, because
    // other._channel is already null and other.detachHandler() would do nothing.
    _channel->onComplete.remove(&other);
    other.inFirstPlay = false;
    inFirstPlay = true;
    attachFirstPlayHandler();
  }
}

double AudioChannel::position() const { return _channel ? _channel->positionMs() : 0; }
