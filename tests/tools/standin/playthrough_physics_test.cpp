// Playthrough of the two physics puzzles on the stand-in pack: the gate
// opened from the entrance by pulling a latch down and in, its video and the
// crossroads; the door opened from the path's way to the museum by turning
// its three handles, and the walk into the museum.
#include <gtest/gtest.h>

#include "game/zm_areas.h"
#include "tests/tools/standin/places_steps.h"
#include "tests/tools/standin/playthrough_script.h"

namespace zmtest {
namespace {

class PlaythroughPhysics : public PlaythroughScript {};

TEST_F(PlaythroughPhysics, aPlayerOpensTheGateAndTheMuseumDoor) {
  ASSERT_TRUE(newGameToTheDock());
  // The gate: from the entrance's page 11, played through to the crossroads
  // (openTheGate, in the scripts' fixture); then on to the clearing.
  ASSERT_TRUE(toTheClearing());
  EXPECT_TRUE(ZMAreas::MINIGAME_Gate->hasSolved);

  // ---- The door, from the path: the way to the museum opens the puzzle.
  ASSERT_TRUE(walkTo("areaF"));
  ASSERT_TRUE(tryToWalkTo("areaN"));
  // Each handle turned into its goal; the door opens; the walk in.
  ASSERT_TRUE(openTheMuseumDoor(*this));
  EXPECT_TRUE(ZMAreas::MINIGAME_Door->hasSolved);
}

}  // namespace
}  // namespace zmtest
