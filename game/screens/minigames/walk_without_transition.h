#pragma once
// The way the chemistry test and the hands display leave for another area:
// its screen replaces theirs at once, without the walking transition and its
// path sound. A screen is never twice on the stack: when the area's screen
// already lies below (the game was opened over it), the game is popped and
// goes back the way it came instead. `where` names the caller in the trace of an area without a
// screen.
#include <algorithm>
#include <memory>
#include <string_view>

#include "framework/data/areas/area.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

inline void walkWithoutTransition(ScreenManager* manager, const std::shared_ptr<Area>& newArea,
                                  std::string_view where) {
  if (!newArea || !newArea->screen || !manager) {
    rt::trace(where, "no screen to walk to", newArea ? newArea->name : "");
    return;
  }
  const auto& stack = manager->screenStack();
  if (std::find(stack.begin(), stack.end(), newArea->screen) != stack.end()) {
    rt::trace(where, newArea->name, "lies below; back to it");
    manager->popScreen();
    return;
  }
  manager->replaceScreen(newArea->screen);
}
