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
#include "game/screens/minigames/hands_minigame.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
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
    if (!play->waitForScreen(screen)) return false;
    play->wait(10);
    play->shot(step);
    return true;
  }
  // Reads `pages` pages of the box on show, a picture of each.
  bool read(int pages, const std::string& step) {
    for (int i = 1; i <= pages; ++i) {
      play->wait(3);
      play->shot(step + " page " + std::to_string(i));
      if (!play->tap("next")) return false;
    }
    play->wait(6);  // the screen takes touches again 100 ms after the box
    return true;
  }
  void waitMs(double ms) { play->wait(static_cast<int>(ms / rt::FRAME_MS) + 2); }

  // The chemistry test from its first page: the sample poured and tapped,
  // page 4, the ingredients dropped and tapped; the answer's first page.
  bool test(const std::vector<const char*>& ingredients, const std::string& step, bool poured = false) {
    const rt::Point cauldron{Chem::CAULDRON_X, Chem::CAULDRON_Y};
    if (!poured) {
      if (!read(3, step + " introduction")) return false;
      if (!play->drag(Chem::LIQUID, cauldron)) return false;
      play->shot(step + " sample poured");
      if (!play->tap(Chem::TAP_TARGET)) return false;
      waitMs(Chem::POUR_MS + 1000 * Chem::BEAKER_SECONDS);
      play->shot(step + " ingredients");
      if (!read(1, step + " ingredients")) return false;
    }
    for (const char* path : ingredients)
      if (!play->drag(path, cauldron)) return false;
    if (!play->tap(Chem::TAP_TARGET)) return false;
    waitMs(Chem::TEST_MS);
    play->shot(step + " answer");
    return true;
  }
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
  ASSERT_TRUE(test({Chem::BERRIES, Chem::FLOWER}, "leggings"));
  ASSERT_TRUE(read(3, "leggings right"));
  ASSERT_TRUE(play->waitForScreen(menu));
  EXPECT_TRUE(fact(K::ID_BLACK_LEGGINGS, 2));
  EXPECT_FALSE(fact(K::ID_BLACK_LEGGINGS, 4));

  // The poker: berries alone first (wrong), the reset, then the right mix;
  // its fact and the cross-fact with the leggings, two samples matched.
  ASSERT_TRUE(present(K::ID_FIREPLACE_POKER, "poker"));
  ASSERT_TRUE(test({Chem::BERRIES}, "poker wrong"));
  ASSERT_TRUE(read(2, "poker wrong"));
  EXPECT_FALSE(fact(K::ID_FIREPLACE_POKER, 1));
  play->shot("poker reset");
  ASSERT_TRUE(test({Chem::FLOWER, Chem::BERRIES}, "poker right", true));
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
  using H = HandsMinigame;
  ASSERT_TRUE(newGameToTheDock());
  // STAND-IN: the museum (behind the door puzzle), then its page 8, which
  // replaces the museum by the hands display.
  ASSERT_TRUE(goTo(screenOf(A::ID_AREA_N_Museum), "museum"));
  ASSERT_TRUE(goTo(screenOf(A::ID_MINIGAME_Hands), "hands"));
  ASSERT_TRUE(read(2, "hands introduction"));
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(play->drag(H::handPath(n), rt::Point{H::posToX(n - 1), H::SLIDE_Y}));
    waitMs(1000 * H::SLIDE_SECONDS);
    play->shot("hand " + std::to_string(n) + " placed");
  }
  waitMs(H::WIN_MS);
  ASSERT_TRUE(read(2, "hands solved"));
  EXPECT_TRUE(GameData::clueList->byID(K::ID_GLOVES)->hasFound) << "the win page's marker finds the gloves";
  play->shot("gloves taken");
}

TEST_F(DragPuzzlePlaythrough, drawTheCostumeOverTheDockAsTheEndingDoes) {
  using C = CostumeMinigame;
  ASSERT_TRUE(newGameToTheDock());
  // STAND-IN: the ending pushes the pad over its own screen; here over the
  // Dock.
  const auto costume = screenOf(A::ID_MINIGAME_Costume);
  play->manager().pushScreen(costume);
  ASSERT_TRUE(play->waitForScreen(costume));
  ASSERT_TRUE(read(4, "costume introduction"));
  for (const C::Part& p : C::PARTS) {
    ASSERT_TRUE(play->drag(p.path, p.targets.back()));
    waitMs(C::POSE_MS);
    play->shot(std::string(p.path) + " drawn");
  }
  waitMs(C::WIN_MS);
  ASSERT_TRUE(read(3, "costume done"));
  EXPECT_TRUE(play->waitForScreen(dock())) << "the pad pops back to what pushed it";
}

}  // namespace
