// The gear puzzle and the padlock played through on the stand-in pack, each
// opened from its area as the area's script opens it (the area's screen
// replaced by the puzzle's, from the puzzle's record) and solved by hand:
// the spares dragged onto their pins and the handle turned round until the
// door opens into the treehouse; the padlock's code read off its page 6 and
// the four wheels dragged to it until the tent opens. A picture of every
// step under build/shots/<script>/ (docs/playthrough.md).
//
// Sections: the script's fixture; the gear puzzle; the padlock.
#include <gtest/gtest.h>

#include "framework/data/game_data.h"
#include "game/zm_areas.h"
#include "tests/tools/standin/places_steps.h"
#include "tests/tools/standin/playthrough_script.h"

namespace {

using namespace zmtest;

// ---- The script's fixture.

class PlaythroughPuzzles : public PlaythroughScript {
 protected:
  // Walks along the places of those record names.
  bool walkAlong(std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (!walkTo(name)) return false;
    return true;
  }
  // The puzzle's screen in place of the area shown, as the area's script
  // opens it.
  std::shared_ptr<AbstractScreen> openPuzzle(std::uint32_t id, const std::string& step) {
    const auto screen = GameData::areaList->byID(id)->screen;
    play->manager().replaceScreen(screen);
    if (!play->settleOn(screen, step)) return nullptr;
    return screen;
  }
};

// ---- The gear puzzle.

TEST_F(PlaythroughPuzzles, seatsTheSparesTurnsTheHandleAndGoesUpIntoTheTreehouse) {
  // To the bridge the way a player goes: by the clearing, the path and the
  // woods (the first crossing plays the bridge video).
  ASSERT_TRUE(newGameToTheDock());
  ASSERT_TRUE(toTheClearing());
  ASSERT_TRUE(walkAlong({"areaF", "areaG", "areaH"}));
  ASSERT_TRUE(openPuzzle(ZMAreas::ID_MINIGAME_Cogs, "the bridge, the puzzle opened"));
  ASSERT_TRUE(turnTheGears(*this));
  EXPECT_TRUE(GameData::areaList->byID(ZMAreas::ID_MINIGAME_Cogs)->hasSolved);
}

// ---- The padlock.

TEST_F(PlaythroughPuzzles, readsTheCodeOnPageSixAndTurnsTheWheelsToOpenTheTent) {
  ASSERT_TRUE(newGameToTheDock());
  ASSERT_TRUE(toTheCrossroads());
  ASSERT_TRUE(crossroadsTutorial());
  ASSERT_TRUE(walkAlong({"areaD"}));
  ASSERT_TRUE(openPuzzle(ZMAreas::ID_MINIGAME_Padlock, "the protest, the padlock opened"));
  ASSERT_TRUE(openThePadlock(*this));
  EXPECT_TRUE(GameData::areaList->byID(ZMAreas::ID_MINIGAME_Padlock)->hasSolved);
}

}  // namespace
