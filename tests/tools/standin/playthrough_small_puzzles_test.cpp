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
  ASSERT_TRUE(puzzles.open(ZMAreas::ID_MINIGAME_Lockpick));
  ASSERT_TRUE(puzzles.readBox("lock-pick instructions"));
  play->shot("lock-pick");
  ASSERT_TRUE(play->tap(LockpickMinigame::kRightWeed));
  play->wait(3);
  ASSERT_TRUE(play->tap("next"));  // leaving page 5 breaks the vines
  play->wait(3);
  play->shot("lock-pick vines broken");
  ASSERT_TRUE(puzzles.readBox("lock-pick result"));
  EXPECT_TRUE(found(ZMClues::ID_LOCK_PICK));
  ASSERT_TRUE(puzzles.closeCluePage("lock-pick"));
  ASSERT_TRUE(play->waitForScreen(outside));

  // The reeds: each turned aside round its foot, right to left.
  ASSERT_TRUE(puzzles.open(ZMAreas::ID_MINIGAME_Reeds));
  ASSERT_TRUE(puzzles.readBox("reeds instructions"));
  for (int n = ReedsMinigame::kReedCount; n >= 1; --n) {
    const auto reed = play->find(ReedsMinigame::reedPath(n));
    ASSERT_TRUE(reed) << n;
    const rt::Point foot{reed->middle().x, reed->design.y + reed->design.height};
    play->dragAlong(Playthrough::arc(foot, 200, -std::numbers::pi / 2, -std::numbers::pi / 2 + 0.6, 4));
  }
  play->wait(3);
  play->shot("reeds turned");
  ASSERT_TRUE(play->find("next")) << "the flippers' page";
  ASSERT_TRUE(puzzles.readBox("reeds flippers"));
  EXPECT_TRUE(found(ZMClues::ID_FLIPPERS));
  play->shot("reeds solved");
  ASSERT_TRUE(play->tap("backButton"));
  ASSERT_TRUE(puzzles.closeCluePage("reeds"));
  ASSERT_TRUE(play->waitForScreen(outside));

  // The footprints in the woods: each print onto its outline.
  for (const char* name : {"areaE", "areaF", "areaG"}) ASSERT_TRUE(walkTo(name)) << name;
  ASSERT_TRUE(puzzles.open(ZMAreas::ID_MINIGAME_Footprint));
  ASSERT_TRUE(puzzles.readBox("footprint instructions"));
  play->shot("footprints shuffled");
  for (int n : FootprintMinigame::kPrints)
    ASSERT_TRUE(play->drag(FootprintMinigame::piecePath(n), "place" + std::to_string(n))) << n;
  play->wait(3);
  play->shot("footprints in place");
  EXPECT_TRUE(GameData::areaList->byID(ZMAreas::ID_MINIGAME_Footprint)->hasSolved);
  ASSERT_TRUE(puzzles.readBox("footprint solved"));
  ASSERT_TRUE(play->waitForScreen(SmallPuzzlePlay::screenOf(ZMAreas::ID_AREA_G_Woods)));
  play->wait(10);
  play->shot("woods again");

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
  ASSERT_TRUE(puzzles.readBox("key instructions"));
  ASSERT_TRUE(play->drag(KeyMinigame::kLowerKey, KeyMinigame::kHole1Point));  // the wrong hole first
  play->wait(3);
  play->shot("key in the wrong hole");
  ASSERT_TRUE(play->drag(KeyMinigame::kHole1, rt::Point{KeyMinigame::kHole2Point}));  // taken out, moved down
  play->wait(3);
  ASSERT_TRUE(play->drag(KeyMinigame::kUpperKey, KeyMinigame::kHole1Point));
  EXPECT_TRUE(GameData::areaList->byID(ZMAreas::ID_MINIGAME_Key)->hasSolved);
  play->wait(12);
  play->shot("key door opening");
  ASSERT_TRUE(play->waitForScreen(SmallPuzzlePlay::screenOf(ZMAreas::ID_AREA_M_Office)));
  play->wait(10);
  play->shot("office");
}

}  // namespace
