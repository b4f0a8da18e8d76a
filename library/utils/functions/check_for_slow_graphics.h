#pragma once
// checkForSlowGraphics: a debug hook the menus call for each of their
// graphics, with the graphic's path when known. It does nothing.
#include <memory>
#include <optional>
#include <string_view>

#include "runtime/display/movie_clip.h"

inline void checkForSlowGraphics(const std::shared_ptr<rt::display::MovieClip>& clip,
                                 std::optional<std::string_view> path = std::nullopt) {}
