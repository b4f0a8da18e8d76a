#pragma once
// AreaScreen: the screen on which the player explores an area, a close-up, a
// minigame or a challenge game. The area table makes one per place and links
// it to its record; the screen knows the record weakly.
#include <cstdint>
#include <memory>

#include "framework/data/areas/area.h"
#include "library/screens/screens/gpu_screen.h"

class AreaScreen : public GpuScreen {
 public:
  // Screen types: which atlases an area reads and which layer draws from
  // which of them.
  static constexpr std::int32_t TYPE_ALL_IN_ONE = 1;
  static constexpr std::int32_t TYPE_SEPARATE = 2;
  static constexpr std::int32_t TYPE_ANIM_IN_BACK = 3;
  static constexpr std::int32_t TYPE_ANIM_IN_FORE = 4;
  static constexpr std::int32_t TYPE_FORE_IN_BACK = 5;

  // Hint sparkles are shown. The options screen's switch sets it and the
  // save slot stores it.
  inline static bool showHints = true;

  AreaScreen() { shouldLoad = true; }

  // The record shown; set by the area table.
  std::weak_ptr<Area> area;
};
