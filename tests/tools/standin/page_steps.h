#pragma once
// Steps the puzzle plays share (chapter_three_steps.h, ending_steps.h,
// places_steps.h and the scripts that use them): game time waited out, and
// the pages of the box on show read.
#include <string>

#include "runtime/core/frame_loop.h"
#include "tests/support/playthrough.h"

namespace zmtest {

// Runs the frames of `ms` milliseconds of game time, and two more for the
// timer's own frame.
inline void waitMs(Playthrough& play, double ms) { play.wait(static_cast<int>(ms / rt::FRAME_MS) + 2); }

// Reads `pages` pages of the box on show, a picture of each, then waits for
// touch to come back (100 ms after the box).
inline bool readPages(Playthrough& play, int pages, const std::string& step) {
  for (int i = 1; i <= pages; ++i) {
    play.wait(3);
    play.shot(step + " page " + std::to_string(i));
    if (!play.tap("next")) return false;
  }
  play.wait(6);
  return true;
}

}  // namespace zmtest
