// Playthrough of the two physics puzzles on the stand-in pack: the gate
// opened from the entrance by pulling a latch down and in, its video and the
// crossroads; the door opened from the path's way to the museum by turning
// its three handles, and the walk into the museum.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/screens/area/central_box.h"
#include "game/screens/minigames/door_minigame.h"
#include "game/screens/minigames/gate_minigame.h"
#include "tests/tools/standin/playthrough_script.h"

namespace zmtest {
namespace {

struct PuzzleParts : AreaScreen {
  // Held by the test too: the screen drops its box when it leaves.
  static std::shared_ptr<CentralBox> box(AreaScreen& screen) { return screen.*&PuzzleParts::_examineBox; }
};
struct DoorParts : DoorMinigame {
  static rt::physics::World* world(DoorMinigame& d) { return (d.*&DoorParts::_space).get(); }
  static rt::physics::Body handle(DoorMinigame& d, const char* name) {
    return (d.*&DoorParts::_handles)[name];
  }
};

class PlaythroughPhysics : public PlaythroughScript {
 protected:
  // Pages through the open box with "next" until it closes.
  bool readPages(AreaScreen& screen, const std::string& step) {
    const std::shared_ptr<CentralBox> box = PuzzleParts::box(screen);
    if (!box || !play->waitUntil(
                    "the examine box", [&] { return box->isOpen(); }, 60))
      return false;
    play->wait(5);
    play->shot(step + " page " + std::to_string(box->currentPage()));
    // The last page may leave the screen.
    for (int i = 0; i < 10 && box->isOpen() && play->top().get() == &screen; ++i)
      if (!play->tap("next")) return false;
    play->wait(5);  // touch comes back 100 ms after the box closes
    return !box->isOpen() || play->top().get() != &screen;
  }
};

TEST_F(PlaythroughPhysics, aPlayerOpensTheGateAndTheMuseumDoor) {
  ASSERT_TRUE(newGameToTheDock());
  // The gate: from the entrance's page 11, played through to the crossroads
  // (openTheGate, in the scripts' fixture); then on to the clearing.
  ASSERT_TRUE(toTheClearing());
  EXPECT_TRUE(ZMAreas::MINIGAME_Gate->hasSolved);

  // ---- The door, from the path: the way to the museum opens the puzzle.
  ASSERT_TRUE(walkTo("areaF"));
  ASSERT_TRUE(tryToWalkTo("areaN"));
  const auto doorRecord = ZMAreas::MINIGAME_Door;
  auto door = std::dynamic_pointer_cast<DoorMinigame>(doorRecord->screen);
  ASSERT_TRUE(door);
  ASSERT_TRUE(play->waitForScreen(door));
  ASSERT_TRUE(readPages(*door, "door intro"));
  play->shot("door shut");
  auto* space = DoorParts::world(*door);
  ASSERT_TRUE(space);
  // Each handle is taken near the end of its arm and turned along an arc
  // into its goal: the first and second anticlockwise, the third clockwise.
  const struct {
    const char* name;
    double to;  // degrees
  } turns[]{{"handle1", 80}, {"handle2", -95}, {"handle3", -95}};
  for (const auto& turn : turns) {
    const auto handle = DoorParts::handle(*door, turn.name);
    const rt::physics::Vec pivot = space->position(handle);
    const double at = space->angle(handle);
    const auto arc = Playthrough::arc({pivot.x, pivot.y}, 90, at, turn.to * M_PI / 180, 12);
    play->dragAlong(arc, 2, 6);
    play->wait(3);
    play->shot(std::string("door ") + turn.name + " turned");
  }
  ASSERT_TRUE(play->waitUntil(
      "the door to open", [&] { return doorRecord->hasSolved; }, 60));
  play->shot("door open");
  ASSERT_TRUE(readPages(*door, "door opened"));
  ASSERT_TRUE(play->waitForScreen(ZMAreas::AREA_N_Museum->screen));
  play->wait(10);
  play->shot("museum");
}

}  // namespace
}  // namespace zmtest
