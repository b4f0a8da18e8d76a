#pragma once
// SuspicionMeter: draws how suspicious the player finds a character into a
// meter clip, on the profile selection's buttons and on the profile page.
//
// The meter's children: "bad" (frame marks + 1), "good" (frame unmarked
// found facts + 1), "bar" (frames 1 to 6: 1 + 5 × marks ÷ found facts,
// truncated; 1 without a found fact) and, optionally, "challenge" (see
// showChallenge). Marks on facts not found count as no more than the facts
// found, so a damaged count never runs the frames backwards.
#include <cstdint>

#include "runtime/display/movie_clip.h"

class Char;

class SuspicionMeter {
 public:
  SuspicionMeter() = delete;

  static constexpr int BAR_STEPS = 5;

  static void display(const Char& character, rt::display::MovieClip& meter);
  // The challenge marker: frame status − 1 (1 locked, 2 unlocked, 3 solved).
  // A character without a challenge has no marker: it is hidden.
  static void showChallenge(rt::display::MovieClip& marker, std::uint32_t challengeStatus);
};
