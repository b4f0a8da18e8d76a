#pragma once
// The way the chemistry test and the hands display leave for another area:
// its screen replaces theirs at once, without the walking transition and its
// path sound. `where` names the caller in the trace of an area without a
// screen.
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
  manager->replaceScreen(newArea->screen);
}
