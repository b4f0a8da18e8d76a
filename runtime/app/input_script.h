#pragma once
// Input scripts for smoke runs (--input FILE). One action a line; "#" starts
// a comment. Frames count from 1; coordinates are design units with the
// origin at the centre of the stage (as the headless driver takes them).
//
//   <frame> tap X Y                       press at frame, release one later
//   <frame> drag X1 Y1 X2 Y2 [FRAMES]     press, move evenly over FRAMES
//                                         frames (default 10), release there
//   <frame> type TEXT                     each character as a key-down
//   <frame> key NAME                      one key by name: Escape, Return, F1
//   <frame> press X Y                     one pointer event each: a press,
//   <frame> move X Y                      a move, a release, the pointer
//   <frame> release X Y                   leaving the stage (what a recorded
//   <frame> leave                         run writes)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/app/keys.h"
#include "runtime/core/stage_layer.h"

namespace rt::app {

struct ScriptEvent {
  enum class Kind { Pointer, Key };
  long frame = 1;
  Kind kind = Kind::Pointer;
  PointerInput pointer;  // in design units
  KeyEvent key;

  static ScriptEvent pointerAt(long frame, const PointerInput& pointer) {
    return {frame, Kind::Pointer, pointer, {}};
  }
  static ScriptEvent keyAt(long frame, const KeyEvent& key) { return {frame, Kind::Key, {}, key}; }
};

// The events in frame order (ties keep the order of the script). On a bad
// line returns none and sets `error` to "FILE:LINE: what is wrong".
std::optional<std::vector<ScriptEvent>> parseInputScript(std::string_view text, std::string_view fileName,
                                                         std::string& error);

// The script that plays `events` again: one line an event, pointer events
// as press, move, release and leave, keys as "type C" or "key NAME" (a key
// with neither is written as a comment). Coordinates are written so that
// they read back as the same numbers.
std::string writeInputScript(const std::vector<ScriptEvent>& events);

}  // namespace rt::app
