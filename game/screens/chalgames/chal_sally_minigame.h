#pragma once
// ChalSallyMinigame: Sally's wind-up toy. Holding a finger on the toy winds
// it; held long enough (more than 90 frames in all) it is wound, and let go
// it walks off and the game ends. Let go sooner, it unwinds in the picture
// while the frames held so far still count.
#include <cstdint>
#include <memory>

#include "game/screens/chalgames/chal_minigame.h"
#include "library/audio/audio_track.h"
#include "runtime/gpu/touch.h"

class ChalSallyMinigame : public ChalMinigame {
 public:
  static constexpr const char* kBoggy = "boggy";
  static constexpr const char* kBoggyInner = "boggy.inner";
  static constexpr const char* kInstructions = "instructions";  // on the back layer
  static constexpr std::int32_t kRestFrame = 1;
  static constexpr std::int32_t kWindingFrame = 2;
  static constexpr std::int32_t kWalkingFrame = 3;
  // Wound: the toy held still on this frame of its inner timeline, the
  // instructions on their second frame.
  static constexpr std::int32_t kWoundFrame = 80;
  static constexpr std::int32_t kInstructionsWound = 2;
  static constexpr std::int32_t kWalkFrom = 2;
  static constexpr std::int32_t kWalkEnd = 100;
  // The toy is wound once more than this many frames have been held.
  static constexpr int kWindFrames = 90;
  static constexpr const char* kAudioPath = "audio/minigames/chal sally/";
  static constexpr const char* kWindupSound = "Windup.mp3";
  static constexpr const char* kReleaseSound = "WindRelease.mp3";

  ChalSallyMinigame() = default;

  // The base, then the game layer draws every frame, its touches go to the
  // toy and the toy and the instructions are at rest.
  void enterStart(const Ptr& oldScreen) override;
  // The base, then the wind-up stops.
  void exitStart(const Ptr& newScreen) override;
  // The base, then one more held frame while the toy is being wound.
  void update() override;

  // Frames held so far; not cleared by a release nor by a new arrival.
  int heldFrames() const { return heldFrames_; }
  bool winding() const { return counting_; }

 private:
  void onTouchToy(const rt::gpu::Touch& touch);
  void release();
  void stopWindup();

  int heldFrames_ = 0;
  bool counting_ = false;
  AudioTrack::ChannelPtr windup_;
};
