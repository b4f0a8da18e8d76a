#pragma once
// The pressed look of a menu button drawn as a clip: a finger down shows the
// pressed frame, a finger lifted or moved off shows the rest frame again, and
// a tap calls the handler. The talk menu's buttons, the map's locations and
// the case-file menus' buttons are wired this way. The listeners are kept
// under `key`; unwirePressLook removes them (and a lone tap listener kept
// under the same key).
#include <functional>
#include <utility>

#include "runtime/display/movie_clip.h"

inline constexpr rt::display::EventType kPressLookEvents[] = {
    rt::display::EventType::MouseDown, rt::display::EventType::MouseUp, rt::display::EventType::RollOut,
    rt::display::EventType::Click};

inline void wirePressLook(rt::display::MovieClip& clip, const void* key, int pressedFrame, int restFrame,
                          std::function<void(rt::display::Event&)> onTap) {
  using rt::display::Event;
  using rt::display::EventType;
  rt::display::MovieClip* c = &clip;
  clip.addEventListener(EventType::MouseDown, key,
                        [c, pressedFrame](Event&) { c->gotoAndStop(pressedFrame); });
  const auto lift = [c, restFrame](Event&) { c->gotoAndStop(restFrame); };
  clip.addEventListener(EventType::MouseUp, key, lift);
  clip.addEventListener(EventType::RollOut, key, lift);
  clip.addEventListener(EventType::Click, key, std::move(onTap));
}

inline void unwirePressLook(rt::display::DisplayObject& object, const void* key) {
  for (auto type : kPressLookEvents) object.removeEventListener(type, key);
}
