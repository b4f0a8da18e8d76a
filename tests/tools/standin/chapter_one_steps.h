#pragma once
// The plays of chapter 1's puzzles and close-up that several scripts share,
// each from its screen on top (however it was opened) as a person plays it
// on the stand-in pack: the lock-pick, the reeds and the cart with its
// costume-head video. Each ends where the game hands the clue found back:
// the clue's page over the area.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

#include "framework/data/game_data.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/closeups/closeup_screens.h"
#include "game/screens/minigames/minigame_screens.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "tests/support/playthrough.h"
#include "tests/tools/standin/small_puzzle_play.h"

namespace zmtest {

struct ChapterOneSteps {
  Playthrough& play;
  SmallPuzzlePlay puzzles{play};

  static bool found(std::uint32_t clue) { return GameData::clueList->byID(clue)->hasFound; }

  // The lock-pick on top: its instructions, the right weed, its pages (the
  // pick's marker on the first); the game ends by itself and the pick's
  // page opens over the outside office; back from it.
  bool pickTheLock() {
    if (!puzzles.readBox("lock-pick instructions")) return false;
    play.shot("lock-pick");
    if (!play.tap(LockpickMinigame::kRightWeed)) return false;
    play.wait(3);
    if (!play.tap("next")) return false;  // leaving page 5 breaks the vines
    play.wait(3);
    play.shot("lock-pick vines broken");
    if (!puzzles.readBox("lock-pick result")) return false;
    EXPECT_TRUE(found(ZMClues::ID_LOCK_PICK));
    return puzzles.closeCluePage("lock-pick");
  }

  // The reeds on top: its instructions, each reed turned aside round its
  // foot, right to left, the flippers' page, back to the outside office,
  // whose story check opens the flippers' page; back from that too.
  bool turnTheReeds() {
    if (!puzzles.readBox("reeds instructions")) return false;
    for (int n = ReedsMinigame::kReedCount; n >= 1; --n) {
      const auto reed = play.find(ReedsMinigame::reedPath(n));
      if (!reed) return false;
      const rt::Point foot{reed->middle().x, reed->design.y + reed->design.height};
      play.dragAlong(Playthrough::arc(foot, 200, -std::numbers::pi / 2, -std::numbers::pi / 2 + 0.6, 4));
    }
    play.wait(3);
    play.shot("reeds turned");
    EXPECT_TRUE(play.find("next")) << "the flippers' page";
    if (!puzzles.readBox("reeds flippers")) return false;
    EXPECT_TRUE(found(ZMClues::ID_FLIPPERS));
    play.shot("reeds solved");
    return play.tap("backButton") && puzzles.closeCluePage("reeds");
  }

  // The cart on top: the hotspot of page 12, left: the costume-head video
  // to its end, then the cart on pages 13 to 15 (the head piece's marker
  // on 13); back: the head piece's page over the giftshop. Gives that page.
  std::shared_ptr<MenuClueScreen> lookIntoTheCart() {
    const auto cart = GameData::areaList->byID(ZMAreas::ID_CLOSEUP_Cart)->screen;
    const auto page12 = Playthrough::hotspotOf(ZMAreas::ID_CLOSEUP_Cart, {CartCloseup::kVideoPage});
    if (!page12) return nullptr;
    play.tapAt(*page12);
    play.wait(12);
    play.shot("cart page 12");
    if (!play.tap("next") || !play.waitForScreen<VideoScreen>()) return nullptr;
    play.wait(45);
    play.shot("costume head video");
    if (!play.waitForScreen(cart, 400)) return nullptr;
    play.wait(5);
    play.shot("cart after the video: page 13");
    EXPECT_TRUE(found(ZMClues::ID_HEAD_PIECE)) << "the marker of page 13";
    for (int i = 1; i <= 3; ++i) {
      if (!play.tap("next")) return nullptr;
      play.wait(3);
      play.shot("cart pages 13 to 15 " + std::to_string(i));
    }
    play.wait(8);  // the box closes and touch comes back
    if (!play.tap("backButton")) return nullptr;
    const auto page = play.waitForScreen<MenuClueScreen>();
    if (!page) return nullptr;
    play.wait(20);
    play.shot("the head piece's page");
    return page;
  }
};

}  // namespace zmtest
