#pragma once
// WalkingTransition: the fade between two area screens when the player
// walks. The GPU cover darkens over 0.6 s (quadratic ease-in), the screens
// swap under it, and after a 0.5 s pause at full black it brightens over
// 0.6 s (quadratic ease-out). Area scripts, the bridge videos and the door
// and key puzzles use it too.
#include "library/screens/transitions/fade_out_in_cover_gpu.h"

class WalkingTransition : public FadeOutInCoverGpu {
 public:
  static constexpr double TIME_OUT = 0.6;
  static constexpr double TIME_IN = 0.6;
  static constexpr double PAUSE = 0.5;

  WalkingTransition() : FadeOutInCoverGpu(TIME_OUT, TIME_IN, rt::Ease::QuadIn, rt::Ease::QuadOut, PAUSE) {}
};
