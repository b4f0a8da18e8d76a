#pragma once
// A timeline turned into a button: it shows one of three frames for up,
// over and down, and takes touches through the image drawn at imagePath.
// Made new by VrimPlayer::makeTimelineButton and never pooled.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "library/vrim/player/state/vrim_button_touch.h"
#include "library/vrim/player/state/vrim_player_timeline_state.h"
#include "runtime/gpu/display.h"

class VrimPlayerTimelineButtonState : public VrimPlayerTimelineState,
                                      public std::enable_shared_from_this<VrimPlayerTimelineButtonState> {
 public:
  using TouchListener = std::function<void(const std::string& path)>;
  static constexpr std::int32_t STATE_UP = vrim_button::STATE_UP;
  static constexpr std::int32_t STATE_OVER = vrim_button::STATE_OVER;
  static constexpr std::int32_t STATE_DOWN = vrim_button::STATE_DOWN;

  VrimPlayerTimelineButtonState() : VrimPlayerTimelineState(Kind::TimelineButton) {}

  std::int32_t stateFrameUp = 1;
  std::int32_t stateFrameOver = 2;
  std::int32_t stateFrameDown = 3;
  std::int32_t state = STATE_UP;
  TouchListener touchListener;
  // The path of the image that takes the button's touches, and that image
  // once drawn.
  std::string imagePath;
  std::shared_ptr<rt::gpu::Image> image;

  // Every set, even to the same state, stores it and shows the state's
  // frame; then DOWN to OVER calls the listener. The frame change neither
  // walks the player's display list nor marks it dirty.
  void setState(std::int32_t s);
  void handleTouch(rt::gpu::TouchEvent& e);
  std::int32_t frameOf(std::int32_t s) const;
};
