// The five small puzzles played through on the stand-in pack: each opened
// from its area as the area's page opens it, solved with the pointer, its
// clue or its way seen and the return to the area, with a picture of every
// step under build/shots/<script>/ (docs/playthrough.md).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "framework/data/game_data.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "tests/tools/standin/chapter_one_steps.h"
#include "tests/tools/standin/chapter_two_steps.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tests/tools/standin/small_puzzle_play.h"

namespace {

using namespace zmtest;

class SmallPuzzlesPlaythrough : public PlaythroughScript {
 protected:
  SmallPuzzlePlay puzzles{*play};
  static bool found(std::uint32_t clue) { return GameData::clueList->byID(clue)->hasFound; }
};

TEST_F(SmallPuzzlesPlaythrough, lockpickReedsKeyFootprintAndBinSolvedFromTheirAreas) {
  ASSERT_TRUE(newGameToTheDock());
  // By the girl, the gate and the clearing (the outside office's note read
  // on the way), then the outside office again.
  ASSERT_TRUE(toTheClearing());
  ASSERT_TRUE(walkTo("areaL"));
  const auto outside = SmallPuzzlePlay::screenOf(ZMAreas::ID_AREA_L_Outside_Office);

  // The lock-pick: the right weed, its pages, the game ends by itself and
  // the pick's page opens over the outside office.
  ChapterOneSteps steps{*play};
  ASSERT_TRUE(puzzles.open(ZMAreas::ID_MINIGAME_Lockpick));
  ASSERT_TRUE(steps.pickTheLock());
  ASSERT_TRUE(play->waitForScreen(outside));

  // The reeds: each turned aside round its foot, right to left.
  ASSERT_TRUE(puzzles.open(ZMAreas::ID_MINIGAME_Reeds));
  ASSERT_TRUE(steps.turnTheReeds());
  ASSERT_TRUE(play->waitForScreen(outside));

  // The footprints in the woods: each print onto its outline.
  for (const char* name : {"areaE", "areaF", "areaG"}) ASSERT_TRUE(walkTo(name)) << name;
  ASSERT_TRUE(puzzles.open(ZMAreas::ID_MINIGAME_Footprint));
  ASSERT_TRUE(puzzles.placeTheFootprints());

  // The bin in the cafe.
  for (const char* name : {"areaH", "areaI"}) ASSERT_TRUE(walkTo(name)) << name;
  ASSERT_TRUE(puzzles.solveBin());
  ASSERT_TRUE(puzzles.closeCluePage("bin"));
  ASSERT_TRUE(play->waitForScreen(SmallPuzzlePlay::screenOf(ZMAreas::ID_AREA_I_Cafe)));
  play->shot("cafe again");

  // Last, the keys, back at the outside office (the office keeps a player
  // in until chapter 3): the right two into the holes, and the walk into
  // the office.
  for (const char* name : {"areaH", "areaG", "areaF", "areaE", "areaL"}) ASSERT_TRUE(walkTo(name)) << name;
  ASSERT_TRUE(puzzles.open(ZMAreas::ID_MINIGAME_Key));
  ASSERT_TRUE(openTheOfficeDoor(*this));
}

}  // namespace
