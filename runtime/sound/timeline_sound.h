#pragma once
// Sound tied to a timeline clip's playhead (the spoken lines of a clip): it
// sounds while the clip plays, from where the playhead is, at the clip's
// volume, through mixer(). The clip calls sync() once per advance.
//
//   - The clip stops: the sound stops. It plays on: the sound starts again
//     from the playhead.
//   - The playhead jumps (backwards, or forwards by more than maxStepMs): the
//     sound starts again from the new place; outside the sound, it is silent.
//   - The sound ends before the playhead has passed it: it is not started
//     again until the playhead jumps.
#include <memory>

#include "runtime/core/frame_loop.h"
#include "runtime/sound/sound.h"

namespace rt::sound {

class TimelineSound {
 public:
  explicit TimelineSound(std::shared_ptr<Sound> sound, double maxStepMs = 2 * FRAME_MS);
  ~TimelineSound();  // stops the sound
  TimelineSound(const TimelineSound&) = delete;
  TimelineSound& operator=(const TimelineSound&) = delete;

  // `playheadMs`: the playhead's time from the frame the sound starts on.
  void sync(bool playing, double playheadMs, double volume);
  void stop();
  // The channel sounding now, or null.
  const std::shared_ptr<Channel>& channel() const { return channel_; }

 private:
  std::shared_ptr<Sound> sound_;
  std::shared_ptr<Channel> channel_;
  double maxStepMs_;
  double last_ = 0;
  bool hasLast_ = false;
  bool ended_ = false;  // played out ahead of the playhead
};

}  // namespace rt::sound
