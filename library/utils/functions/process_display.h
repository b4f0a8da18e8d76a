#pragma once
// processDisplay: calls `fn` with each child of `container` named
// prefix + i, for i from start up to end - 1, passing over numbers that
// name no child ("page1" .. "page3" for prefix "page", start 1, end 4).
#include <functional>
#include <string_view>

#include "runtime/display/display_object.h"

void processDisplay(const std::function<void(const rt::display::DisplayObjectPtr&)>& fn,
                    const rt::display::DisplayObjectContainer& container, std::string_view prefix,
                    int end, int start = 0);
