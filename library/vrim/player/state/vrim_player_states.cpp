/*
 * Carries out the frame listeners, the reset and the touch transitions of the player states. A
 * touch event enters through handleTouch, which hands the shared step function a callback into
 * setState, and setState calls the click listener on DOWN to OVER. The plain button stores its new
 * state after the listener has run, the timeline button before.
 */
#include <algorithm>

#include "library/vrim/player/state/vrim_player_button_state.h"
#include "library/vrim/player/state/vrim_player_timeline_button_state.h"
#include "library/vrim/player/state/vrim_player_timeline_state.h"

void VrimPlayerTimelineState::setFrameListener(std::int32_t frame, FrameListener listener) {
  auto it = std::find_if(frameListeners.begin(), frameListeners.end(),
                         [frame](const auto& e) { return e.first == frame; });
  if (!listener) {
    if (it != frameListeners.end()) frameListeners.erase(it);
  } else if (it != frameListeners.end()) {
    it->second = std::move(listener);
  } else {
    frameListeners.emplace_back(frame, std::move(listener));
  }
}

VrimPlayerTimelineState::FrameListener* VrimPlayerTimelineState::frameListener(std::int32_t frame) {
  for (auto& e : frameListeners) {
    if (e.first == frame) return &e.second;
  }
  return nullptr;
}

void VrimPlayerTimelineState::reset() {
  resetBase();
  currentFrame = 1;
  currentFrameLabel.reset();
  totalFrames = 1;
  isPlaying = true;
  loopingType = 1;
  accumulator = 0;
  frameLength = defaultFrameLength;
  // Pooled states are not freed, so this also lets go of whatever the listeners captured.
  frameListeners.clear();
}

void VrimPlayerButtonState::setState(std::int32_t s) {
  if (s == state) return;
  if (state == STATE_DOWN && s == STATE_OVER && touchListener) {
    // Copies: the listener may end this button's use (a click that leaves
    // the screen) or replace itself.
    TouchListener listener = touchListener;
    const std::string at = path;
    listener(at);
  }
  // Runs last, so it overwrites a state the listener itself has set.
  state = s;
}

void VrimPlayerButtonState::handleTouch(rt::gpu::TouchEvent& e) {
  if (!e.currentTarget()) return;
  vrim_button::step(state, e, *e.currentTarget(), [this](std::int32_t s) { setState(s); });
}

std::int32_t VrimPlayerTimelineButtonState::frameOf(std::int32_t s) const {
  switch (s) {
    case STATE_OVER:
      return stateFrameOver;
    case STATE_DOWN:
      return stateFrameDown;
    // STATE_UP and any unlisted value show the up frame.
    default:
      return stateFrameUp;
  }
}

void VrimPlayerTimelineButtonState::setState(std::int32_t s) {
  const std::int32_t was = state;
  // Stored with its frame before the listener runs, so a state the listener sets is kept.
  state = s;
  currentFrame = frameOf(s);
  if (was == STATE_DOWN && s == STATE_OVER && touchListener) {
    TouchListener listener = touchListener;
    const std::string at = path;
    listener(at);
  }
}

void VrimPlayerTimelineButtonState::handleTouch(rt::gpu::TouchEvent& e) {
  if (!e.currentTarget()) return;
  // Held for the event: a click may drop the button from its player.
  auto keep = shared_from_this();
  vrim_button::step(state, e, *e.currentTarget(), [this](std::int32_t s) { setState(s); });
}
