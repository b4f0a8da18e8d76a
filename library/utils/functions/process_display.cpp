/*
 * Looks up each numbered name only when its turn comes, so children that fn adds or removes can
 * affect later numbers.
 */
#include "library/utils/functions/process_display.h"

#include <string>

void processDisplay(const std::function<void(const rt::display::DisplayObjectPtr&)>& fn,
                    const rt::display::DisplayObjectContainer& container, std::string_view prefix,
                    int end, int start) {
  for (int i = start; i < end; ++i) {
    if (auto child = container.getChildByName(std::string(prefix) + std::to_string(i))) fn(child);
  }
}
