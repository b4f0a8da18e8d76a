#pragma once
// The steps of the playthrough scripts that open and solve the small puzzles
// (the lock-pick, the footprints, the reeds, the bin and the keys) on the
// stand-in pack, by the pointer as a person plays them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "framework/data/game_data.h"
#include "game/screens/minigames/minigame_screens.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "tests/support/playthrough.h"

namespace zmtest {

struct SmallPuzzlePlay {
  Playthrough& play;

  static std::shared_ptr<AbstractScreen> screenOf(std::uint32_t id) {
    const auto area = GameData::areaList ? GameData::areaList->byID(id) : nullptr;
    return area ? area->screen : nullptr;
  }

  // The area's screen replaced by the puzzle's, as the area's page does.
  bool open(std::uint32_t puzzle) {
    play.manager().replaceScreen(screenOf(puzzle));
    if (!play.waitForScreen(screenOf(puzzle))) return false;
    play.wait(10);
    return true;
  }
  // Every page of the box on show, read to its end.
  bool readBox(const std::string& step) {
    for (int i = 0; i < 8 && play.find("next"); ++i) {
      play.shot(step + " page");
      if (!play.tap("next")) return false;
      play.wait(4);
    }
    play.wait(4);
    return true;
  }
  // Back from the page of a clue just found, over the area.
  bool closeCluePage(const std::string& step) {
    if (!play.waitUntil(step + ": the clue's page", [&] {
          return play.settled() && std::dynamic_pointer_cast<AreaScreen>(play.top()) == nullptr;
        }))
      return false;
    play.wait(10);
    play.shot(step + " clue page");
    if (!play.tap("backButton")) return false;
    play.wait(20);
    return true;
  }

  // The footprint puzzle on top (the woods' page 6 opened it): its
  // instructions read, each print dragged onto its place, its win pages
  // read; the woods come back.
  bool placeTheFootprints() {
    using F = FootprintMinigame;
    if (!readBox("footprint instructions")) return false;
    play.shot("footprints shuffled");
    for (int n : F::kPrints)
      if (!play.drag(F::piecePath(n), "place" + std::to_string(n))) return false;
    play.wait(3);
    play.shot("footprints in place");
    EXPECT_TRUE(GameData::areaList->byID(ZMAreas::ID_MINIGAME_Footprint)->hasSolved);
    if (!readBox("footprint solved") || !play.settleOn(screenOf(ZMAreas::ID_AREA_G_Woods), "woods again"))
      return false;
    return true;
  }

  // The bin from the cafe: opened, then cleared (below).
  bool solveBin() { return open(ZMAreas::ID_MINIGAME_Bin) && clearTheBin(); }
  // The bin on top: the rubbish dragged from the top of the pile out to a
  // ring round the middle, then the finding pages; back.
  bool clearTheBin() {
    using B = BinMinigame;
    if (!readBox("bin instructions")) return false;
    for (int n = B::kPieceCount; n >= 1; --n) {
      const double a = n * 2 * std::numbers::pi / B::kPieceCount;
      if (!play.drag(B::piecePath(n), rt::Point{290 * std::cos(a), 260 * std::sin(a)})) return false;
      play.wait(2);
    }
    play.shot("bin cleared");
    EXPECT_TRUE(play.find("next")) << "the finding pages";
    if (!readBox("bin designs")) return false;
    EXPECT_TRUE(GameData::clueList->byID(ZMClues::ID_COSTUME_DESIGNS)->hasFound);
    play.shot("bin solved");
    return play.tap("backButton");
  }
};

}  // namespace zmtest
