#pragma once
// The chemistry test played as a player plays it (Weybridge's answer to a
// clue shown to him, docs/minigames.md): the drag-puzzle script and the
// whole case's chapter 3 both play it through these steps.
#include <string>
#include <vector>

#include "game/screens/minigames/chem_minigame.h"
#include "runtime/core/frame_loop.h"
#include "runtime/core/geom.h"
#include "tests/support/playthrough.h"
#include "tests/tools/standin/page_steps.h"

namespace zmtest {

// The chemistry test from its first page: the introduction read, the sample
// poured into the cauldron and the tap tapped, the ingredients' page read,
// then the ingredients dropped in and the tap tapped; stops on the answer's
// first page. `poured`: the sample is in already (a test again after a
// wrong mix's reset), so it starts at the ingredients.
inline bool chemistryTest(Playthrough& play, const std::vector<const char*>& ingredients,
                          const std::string& step, bool poured = false) {
  using Chem = ChemMinigame;
  const rt::Point cauldron{Chem::CAULDRON_X, Chem::CAULDRON_Y};
  if (!poured) {
    if (!readPages(play, 3, step + " introduction")) return false;
    if (!play.drag(Chem::LIQUID, cauldron)) return false;
    play.shot(step + " sample poured");
    if (!play.tap(Chem::TAP_TARGET)) return false;
    waitMs(play, Chem::POUR_MS + 1000 * Chem::BEAKER_SECONDS);
    play.shot(step + " ingredients");
    if (!readPages(play, 1, step + " ingredients")) return false;
  }
  for (const char* path : ingredients)
    if (!play.drag(path, cauldron)) return false;
  if (!play.tap(Chem::TAP_TARGET)) return false;
  waitMs(play, Chem::TEST_MS);
  play.shot(step + " answer");
  return true;
}

}  // namespace zmtest
