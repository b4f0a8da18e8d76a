#pragma once
// The two puzzles of the ending chain played as a player plays them on the
// stand-in pack, a picture of every step (docs/playthrough.md): the
// sound-order puzzle and the costume pad. The ending pushes each over its
// own screen; older scripts push them over the Dock. Both start with the
// puzzle's screen on top and end as its last page is left, after which the
// puzzle leaves by itself: the caller waits for what comes back. The box
// and timer steps they use serve the older scripts' own puzzles too.
#include <memory>
#include <string>

#include "game/screens/minigames/costume_minigame.h"
#include "game/screens/minigames/sound_minigame.h"
#include "runtime/core/frame_loop.h"
#include "runtime/core/geom.h"
#include "tests/support/playthrough.h"
#include "tests/tools/standin/page_steps.h"
#include "tools/standin/closeup_art.h"

namespace zmtest::ending_steps {

using zmtest::readPages;
using zmtest::waitMs;

// The examine box's next button `times` times, a picture after each.
inline bool nextPages(Playthrough& play, int times, const std::string& step) {
  for (int i = 1; i <= times; ++i) {
    if (!play.tap("next")) return false;
    play.wait(3);
    play.shot(step + " " + std::to_string(i));
  }
  return true;
}

// The middle of the pack's card in slot s.
inline rt::Point soundSlotMiddle(int s) {
  const rt::Rectangle r = standin::soundCardRect(s);
  return {r.x + r.width / 2, SoundMinigame::posToY(s)};
}

// The sound puzzle on top: its pages 1 to 5, a sound button heard, each
// card n dragged into slot n - 1 (those already there left), page 6 a
// second after the last, and page 6 left.
inline bool playTheSoundPuzzle(Playthrough& play) {
  const auto sound = std::dynamic_pointer_cast<SoundMinigame>(play.top());
  if (!sound) {
    ADD_FAILURE() << "the sound puzzle is not on top";
    return false;
  }
  play.wait(10);
  play.shot("sound puzzle");
  if (!nextPages(play, 5, "sound puzzle page")) return false;
  play.wait(8);  // the box closes and touch comes back
  if (!play.tap("thudBtn")) return false;
  for (int n = 1; n <= SoundMinigame::kCards; ++n) {
    if (sound->slotOf(SoundMinigame::cardPath(n)) == n - 1) continue;
    if (!play.drag(SoundMinigame::cardPath(n), soundSlotMiddle(n - 1), 6)) return false;
    play.wait(12);
    play.shot("card " + std::to_string(n) + " in slot " + std::to_string(n - 1));
  }
  waitMs(play, SoundMinigame::kWinDelayMs + 100);
  play.shot("sound puzzle solved: page 6");
  return play.tap("next");
}

// The costume pad on top: its introduction (pages 1 to 4), each part of the
// costume dragged to its last target with the pose waited out, the win
// pages 5 to 7 read.
inline bool playTheCostumePuzzle(Playthrough& play) {
  using C = CostumeMinigame;
  if (!std::dynamic_pointer_cast<C>(play.top())) {
    ADD_FAILURE() << "the costume pad is not on top";
    return false;
  }
  if (!readPages(play, static_cast<int>(C::INTRO_PAGES.size()), "costume introduction")) return false;
  for (const C::Part& p : C::PARTS) {
    if (!play.drag(p.path, p.targets.back())) return false;
    waitMs(play, C::POSE_MS);
    play.shot(std::string(p.path) + " drawn");
  }
  waitMs(play, C::WIN_MS);
  return readPages(play, static_cast<int>(C::WIN_PAGES.size()), "costume done");
}

}  // namespace zmtest::ending_steps
