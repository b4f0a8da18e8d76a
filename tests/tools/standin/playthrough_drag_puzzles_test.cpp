// The drag puzzles played on the stand-in pack as a player plays them: two
// clues shown to Weybridge and tested (the leggings right at once, the poker
// wrong first), the museum's hands display, and the costume pad pushed over
// the Dock as the ending pushes it. A picture of every step under
// build/shots/<script>/ (docs/playthrough.md).
//
// Steps marked STAND-IN reach a state the story would reach by a long way
// (or by parts of the game not built yet) by setting it directly.
#include <gtest/gtest.h>

#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "game/screens/minigames/chem_minigame.h"
#include "game/screens/minigames/costume_minigame.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "tests/tools/standin/chapter_three_steps.h"
#include "tests/tools/standin/ending_steps.h"
#include "tests/tools/standin/places_steps.h"
#include "tests/tools/standin/playthrough_script.h"

namespace {

using namespace zmtest;
using A = ZMAreas;
using K = ZMClues;
using Chem = ChemMinigame;

class DragPuzzlePlaythrough : public PlaythroughScript {
 protected:
  static std::shared_ptr<AbstractScreen> screenOf(std::uint32_t areaID) {
    return GameData::areaList->byID(areaID)->screen;
  }
  static bool fact(std::uint32_t clueID, std::uint32_t index) {
    return GameData::clueList->byID(clueID)->info.get(index);
  }
  // STAND-IN: the screen replaces the one on top, as the story's way there
  // would end.
  bool goTo(const std::shared_ptr<AbstractScreen>& screen, const std::string& step) {
    play->manager().replaceScreen(screen);
    return play->settleOn(screen, step);
  }
  // The box and wait steps of the chemistry test, for the other puzzles.
  bool read(int pages, const std::string& step) { return readPages(*play, pages, step); }
  void waitMs(double ms) { zmtest::waitMs(*play, ms); }
};

TEST_F(DragPuzzlePlaythrough, showWeybridgeTheLeggingsAndThePokerAndTestThem) {
  ASSERT_TRUE(newGameToTheDock());
  const auto weybridge = GameData::charList->byID(ZMChars::ID_WEYBRIDGE);
  // STAND-IN: Weybridge met, the leggings and the poker found (their pages
  // already seen), the detective in the treehouse.
  const auto last = GameData::clueList->lastFound;
  GameData::charList->meetChar(ZMChars::ID_WEYBRIDGE);
  for (std::uint32_t id : {K::ID_BLACK_LEGGINGS, K::ID_FIREPLACE_POKER})
    GameData::clueList->findClue(id, true);
  GameData::clueList->lastFound = last;
  ASSERT_TRUE(goTo(screenOf(A::ID_AREA_K_Treehouse), "treehouse"));

  const auto menu = GameScreens::TALKING_OPTIONS();
  const auto chem = screenOf(A::ID_MINIGAME_Chem);
  const auto present = [&](std::uint32_t clueID, const std::string& step) {
    if (!play->tap("presentClue")) return false;
    if (!play->waitForScreen<MenuClueSelectScreen>()) return false;
    play->wait(5);
    play->shot(step + " picker");
    if (!play->tap("clue" + std::to_string(clueID))) return false;
    return play->waitForScreen(chem);
  };
  ASSERT_TRUE(play->tap(weybridge->name));
  ASSERT_TRUE(play->waitForScreen(menu));
  play->wait(10);
  play->shot("talk menu");

  // The leggings: the right mix at once; one sample matched, so the test
  // ends after page 9 and the talk menu comes back.
  ASSERT_TRUE(present(K::ID_BLACK_LEGGINGS, "leggings"));
  ASSERT_TRUE(chemistryTest(*play, {Chem::BERRIES, Chem::FLOWER}, "leggings"));
  ASSERT_TRUE(read(3, "leggings right"));
  ASSERT_TRUE(play->waitForScreen(menu));
  EXPECT_TRUE(fact(K::ID_BLACK_LEGGINGS, 2));
  EXPECT_FALSE(fact(K::ID_BLACK_LEGGINGS, 4));

  // The poker: berries alone first (wrong), the reset, then the right mix;
  // its fact and the cross-fact with the leggings, two samples matched.
  ASSERT_TRUE(present(K::ID_FIREPLACE_POKER, "poker"));
  ASSERT_TRUE(chemistryTest(*play, {Chem::BERRIES}, "poker wrong"));
  ASSERT_TRUE(read(2, "poker wrong"));
  EXPECT_FALSE(fact(K::ID_FIREPLACE_POKER, 1));
  play->shot("poker reset");
  ASSERT_TRUE(chemistryTest(*play, {Chem::FLOWER, Chem::BERRIES}, "poker right", true));
  ASSERT_TRUE(read(4, "poker right"));
  ASSERT_TRUE(play->waitForScreen(menu));
  play->shot("back in the talk menu");
  EXPECT_TRUE(fact(K::ID_FIREPLACE_POKER, 1));
  EXPECT_TRUE(fact(K::ID_BLACK_LEGGINGS, 4));

  // The leggings once more, left by the bar's back button after the
  // introduction: back to the talk menu, the treehouse once on the stack.
  const std::size_t stack = play->manager().stackLength();
  ASSERT_TRUE(present(K::ID_BLACK_LEGGINGS, "leggings again"));
  ASSERT_TRUE(read(3, "leggings again introduction"));
  ASSERT_TRUE(play->tap("backButton"));
  ASSERT_TRUE(play->waitForScreen(menu));
  play->wait(5);
  play->shot("left by the back button");
  EXPECT_EQ(play->manager().stackLength(), stack);
}

TEST_F(DragPuzzlePlaythrough, putTheMuseumsHandsInOrder) {
  ASSERT_TRUE(newGameToTheDock());
  // STAND-IN: the museum (behind the door puzzle), then its page 8, which
  // replaces the museum by the hands display.
  ASSERT_TRUE(goTo(screenOf(A::ID_AREA_N_Museum), "museum"));
  ASSERT_TRUE(goTo(screenOf(A::ID_MINIGAME_Hands), "hands"));
  ASSERT_TRUE(putTheHandsInOrder(*this));
}

TEST_F(DragPuzzlePlaythrough, drawTheCostumeOverTheDockAsTheEndingDoes) {
  ASSERT_TRUE(newGameToTheDock());
  // STAND-IN: the ending pushes the pad over its own screen; here over the
  // Dock.
  const auto costume = screenOf(A::ID_MINIGAME_Costume);
  play->manager().pushScreen(costume);
  ASSERT_TRUE(play->waitForScreen(costume));
  ASSERT_TRUE(ending_steps::playTheCostumePuzzle(*play));
  EXPECT_TRUE(play->waitForScreen(dock())) << "the pad pops back to what pushed it";
}

}  // namespace
