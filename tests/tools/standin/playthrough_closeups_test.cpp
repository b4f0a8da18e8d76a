// The close-ups and the photo and sound puzzles played through on the
// stand-in pack from a new game in the Dock, with a picture of every step
// under build/shots/<script>/ (docs/playthrough.md). Each screen is opened
// as its area's page opens it (the area replaced by the screen of the
// record), and the sound puzzle is pushed over the Dock as the ending
// pushes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/data/game_data.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/menu_info_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/closeups/closeup_screens.h"
#include "game/screens/minigames/sound_minigame.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "tests/tools/standin/chapter_one_steps.h"
#include "tests/tools/standin/chapter_two_steps.h"
#include "tests/tools/standin/ending_steps.h"
#include "tests/tools/standin/off_path_steps.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tools/standin/closeup_art.h"

namespace {

using namespace zmtest;

class CloseupsPlaythrough : public PlaythroughScript {
 protected:
  static std::shared_ptr<AbstractScreen> screenOf(std::uint32_t id) {
    return GameData::areaList->byID(id)->screen;
  }
  static std::shared_ptr<Clue> clue(std::uint32_t id) { return GameData::clueList->byID(id); }
  // What the area's page does: the close-up or puzzle replaces the screen on
  // top.
  std::shared_ptr<AbstractScreen> openFromTheArea(std::uint32_t id, const std::string& step) {
    const auto screen = screenOf(id);
    play->manager().replaceScreen(screen);
    if (!play->settleOn(screen, step)) return nullptr;
    return screen;
  }
  // Back buttons until an area screen is on top (none: it is already).
  bool backToAnArea() {
    for (int i = 0; i < 6; ++i) {
      play->wait(30);
      if (play->settled() && std::dynamic_pointer_cast<AreaScreen>(play->top())) return true;
      if (!play->tap("backButton")) return false;
    }
    return false;
  }
};

TEST_F(CloseupsPlaythrough, cartDeskFilmCluePhotoAndSoundPuzzle) {
  ASSERT_TRUE(newGameToTheDock());

  // ---- The cart, from the giftshop's page 1: page 12, the video, 13 to 15.
  ASSERT_TRUE(openFromTheArea(ZMAreas::ID_AREA_J_Giftshop, "giftshop"));
  const auto cart = openFromTheArea(ZMAreas::ID_CLOSEUP_Cart, "cart");
  ASSERT_TRUE(cart);
  ASSERT_TRUE(ChapterOneSteps{*play}.lookIntoTheCart());
  ASSERT_TRUE(backToAnArea());
  EXPECT_EQ(play->top(), screenOf(ZMAreas::ID_AREA_J_Giftshop));
  play->shot("back in the giftshop");

  // ---- The desk, from the office's page 14: the papers pushed aside, the
  // letter read.
  const auto desk = openFromTheArea(ZMAreas::ID_CLOSEUP_Desk, "desk: pages 1 and 2");
  ASSERT_TRUE(desk);
  ASSERT_TRUE(CloseupSteps{*play}.readTheDesk());
  EXPECT_EQ(play->top(), desk);

  // ---- The film clue from the case file (the clearing's page 4 finds it:
  // a direct step here).
  ASSERT_TRUE(GameData::clueList->findClue(ZMClues::ID_FILM_FOOTAGE));  // direct step
  ASSERT_TRUE(play->tap("caseFiles"));
  ASSERT_TRUE(play->waitForScreen<MenuInfoScreen>());
  play->wait(20);
  ASSERT_TRUE(play->tap("clues"));
  ASSERT_TRUE(play->waitForScreen<MenuClueSelectScreen>());
  play->wait(20);
  play->shot("clues");
  ASSERT_TRUE(play->tap("clue" + std::to_string(ZMClues::ID_FILM_FOOTAGE)));
  ASSERT_TRUE(play->waitForScreen<MenuClueScreen>());
  play->wait(20);
  play->shot("film footage: frame 1");
  ASSERT_TRUE(CaseFileSteps{*play}.playTheFilm());

  // ---- The sound puzzle, pushed over the Dock as the ending pushes it.
  ASSERT_TRUE(backToAnArea());
  EXPECT_EQ(play->top(), desk);
  const auto sound = std::dynamic_pointer_cast<SoundMinigame>(screenOf(ZMAreas::ID_MINIGAME_Sound));
  ASSERT_TRUE(sound);
  ASSERT_TRUE(openFromTheArea(ZMAreas::ID_AREA_A_Dock, "the dock"));
  play->manager().pushScreen(sound);
  ASSERT_TRUE(play->waitForScreen(sound));
  ASSERT_TRUE(ending_steps::playTheSoundPuzzle(*play));
  ASSERT_TRUE(play->waitForScreen(dock()));
  play->wait(10);
  play->shot("popped: the dock");

  // ---- The photo, from the office's page 20: joined piece by piece.
  GameData::story->chapter = 2;                                     // direct step: the chapter-1 gate
  GameData::clueList->findClue(ZMClues::ID_FIREPLACE_POKER, true);  // direct step: office page 9
  GameData::clueList->findClue(ZMClues::ID_HUNTING_RIFLE, true);    // direct step: office page 17
  ASSERT_TRUE(openFromTheArea(ZMAreas::ID_AREA_M_Office, "office"));
  ASSERT_TRUE(backToAnArea());  // from a clue page the office's story check may open
  ASSERT_TRUE(openFromTheArea(ZMAreas::ID_MINIGAME_Photo, "photo"));
  ASSERT_TRUE(solveThePhoto(*this));
  // Back in the office, its story check shows the new clue, then the
  // chapter-2 gate opens its deduction.
  ASSERT_TRUE(play->waitForScreen<MenuClueScreen>());
  play->wait(20);
  play->shot("the hunting photo's page");
  ASSERT_TRUE(play->tap("backButton"));
  ASSERT_TRUE(play->waitForScreen<MindsScreen>());
  play->wait(20);
  play->shot("chapter 2 gate: the deduction");
}

}  // namespace
