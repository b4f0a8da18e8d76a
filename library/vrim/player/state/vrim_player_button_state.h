#pragma once
// The state of one Vrim button: up, over or down, and its click listener.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/vrim/player/state/vrim_button_touch.h"
#include "library/vrim/player/state/vrim_player_abstract_state.h"
#include "library/vrim/player/state/vrim_state_pool.h"
#include "runtime/gpu/display.h"

class VrimPlayerButtonState : public VrimPlayerAbstractState, public VrimPooled<VrimPlayerButtonState> {
 public:
  using TouchListener = std::function<void(const std::string& path)>;
  static constexpr std::int32_t STATE_UP = vrim_button::STATE_UP;
  static constexpr std::int32_t STATE_OVER = vrim_button::STATE_OVER;
  static constexpr std::int32_t STATE_DOWN = vrim_button::STATE_DOWN;

  VrimPlayerButtonState() : VrimPlayerAbstractState(Kind::Button) {}

  std::int32_t state = STATE_UP;
  // Called with the button's path on a click.
  TouchListener touchListener;
  // The image that currently takes the button's touches.
  std::shared_ptr<rt::gpu::Image> image;

  // A change of state; DOWN to OVER clicks. Setting the state the button
  // has does nothing. The listener runs before the new state is stored.
  void setState(std::int32_t s);
  // The state machine on one event dispatched to the button's image.
  void handleTouch(rt::gpu::TouchEvent& e);

  void reset() {
    resetBase();
    state = STATE_UP;
    touchListener = nullptr;
    image.reset();
  }
};
