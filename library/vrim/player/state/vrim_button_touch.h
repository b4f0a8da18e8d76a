#pragma once
// The button state machine both kinds of button share. Its input is one
// touch event on the button's image; a touch "in a phase" is one of the
// event, in that phase, whose target is the image. The checks of the state
// the button is in run in order, each seeing the state the one before left:
//
//   UP    a touch in hover, moved or stationary      -> OVER
//   OVER  first: no touch in hover, moved, stationary -> UP
//         then: a touch in began                      -> DOWN
//   DOWN  first: a touch in ended                     -> OVER (a click)
//         then: no touch in hover, moved, stationary  -> UP
#include <cstdint>

#include "runtime/gpu/touch.h"

namespace vrim_button {

inline constexpr std::int32_t STATE_UP = 1;
inline constexpr std::int32_t STATE_OVER = 2;
inline constexpr std::int32_t STATE_DOWN = 3;

// Calls set(newState) for each step the event causes, from `state`. Event
// is rt::gpu::TouchEvent (or anything with its getTouch).
template <class Event, class Set>
void step(std::int32_t state, const Event& e, const rt::gpu::DisplayObject& image, Set&& set) {
  using rt::gpu::TouchPhase;
  auto has = [&](TouchPhase p) { return e.getTouch(image, p) != nullptr; };
  const bool near = has(TouchPhase::Hover) || has(TouchPhase::Moved) || has(TouchPhase::Stationary);
  switch (state) {
    case STATE_UP:
      if (near) set(STATE_OVER);
      break;
    case STATE_OVER:
      if (!near) set(STATE_UP);
      if (has(TouchPhase::Began)) set(STATE_DOWN);
      break;
    case STATE_DOWN:
      if (has(TouchPhase::Ended)) set(STATE_OVER);
      if (!near) set(STATE_UP);
      break;
    default:
      break;
  }
}

}  // namespace vrim_button
