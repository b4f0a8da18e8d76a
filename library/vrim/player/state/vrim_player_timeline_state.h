#pragma once
// The state of one timeline: its frame, play state, looping, clock and
// one-shot frame listeners.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/vrim/player/state/vrim_player_abstract_state.h"
#include "library/vrim/player/state/vrim_state_pool.h"

class VrimPlayerTimelineState : public VrimPlayerAbstractState, public VrimPooled<VrimPlayerTimelineState> {
 public:
  using FrameListener = std::function<void(const std::string& path)>;
  static constexpr double defaultFrameLength = 1000.0 / 30.0;

  VrimPlayerTimelineState() : VrimPlayerAbstractState(Kind::Timeline) {}

  std::int32_t currentFrame = 1;
  // The label of the last label jump; none before the first.
  std::optional<std::string> currentFrameLabel;
  std::int32_t totalFrames = 1;
  bool isPlaying = true;
  std::int32_t loopingType = 1;
  // Milliseconds toward the next frame.
  double accumulator = 0;
  double frameLength = defaultFrameLength;
  // At most one one-shot listener per frame number.
  std::vector<std::pair<std::int32_t, FrameListener>> frameListeners;

  // Sets, or with an empty function clears, the listener of a frame.
  void setFrameListener(std::int32_t frame, FrameListener listener);
  // The listener of a frame, or null.
  FrameListener* frameListener(std::int32_t frame);

  void reset();

 protected:
  explicit VrimPlayerTimelineState(Kind kind) : VrimPlayerAbstractState(kind) {}
};
