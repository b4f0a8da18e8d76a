/*
 * Keeps at most one mixer channel in step with a playhead: each sync() first notes a channel that
 * ended or a playhead that jumped, then stops, starts or adjusts the channel.
 */
#include "runtime/sound/timeline_sound.h"

#include <cmath>

namespace rt::sound {

TimelineSound::TimelineSound(std::shared_ptr<Sound> sound, double maxStepMs)
    : sound_(std::move(sound)), maxStepMs_(maxStepMs) {}

TimelineSound::~TimelineSound() { stop(); }

void TimelineSound::stop() {
  if (channel_) channel_->stop();
  channel_.reset();
}

void TimelineSound::sync(bool playing, double playheadMs, double volume) {
  if (!std::isfinite(playheadMs)) playing = false;
  if (channel_ && !channel_->playing()) {  // played out on its own
    channel_.reset();
    ended_ = true;
  }
  // With maxStepMs_ 80, going from 100 to 170 is normal play; to 190, or back to 90, is a jump.
  const bool jumped = hasLast_ && (playheadMs < last_ || playheadMs - last_ > maxStepMs_);
  last_ = playheadMs;
  hasLast_ = true;
  if (jumped) {
    stop();
    ended_ = false;
  }
  if (!playing) {
    stop();
    return;
  }
  if (!channel_) {
    if (ended_ || !sound_ || playheadMs < 0 || playheadMs >= sound_->lengthMs()) return;
    channel_ = mixer().play(sound_, playheadMs, 1, volume, 0);
    return;
  }
  if (channel_->volume() != volume) channel_->setVolume(volume);
}

}  // namespace rt::sound
