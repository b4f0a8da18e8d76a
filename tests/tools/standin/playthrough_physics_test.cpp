// Playthrough of the two physics puzzles on the stand-in pack: the gate
// opened from the entrance by pulling a latch down and in, its video and the
// crossroads; the door opened from the path by turning its three handles,
// and the walk into the museum. The area scripts that open the puzzles are
// not the puzzles' business: each is put over its area as the area does.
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
struct GateParts : GateMinigame {
  static rt::physics::World* world(GateMinigame& g) { return (g.*&GateParts::_space).get(); }
  static rt::physics::Body left(GateMinigame& g) { return g.*&GateParts::_linkLeft; }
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
  // Puts a puzzle over its area as the area's script does.
  bool open(const std::shared_ptr<Area>& puzzle) {
    play->manager().replaceScreen(puzzle->screen);
    return play->waitForScreen(puzzle->screen);
  }
};

// The gate's game layer is shown 1.34 times larger, 45 units down.
rt::Point gateToDesign(rt::physics::Vec p) {
  return {p.x * GateMinigame::kLayerScale, p.y * GateMinigame::kLayerScale + GateMinigame::kLayerY};
}

TEST_F(PlaythroughPhysics, aPlayerOpensTheGateAndTheMuseumDoor) {
  ASSERT_TRUE(newGameToTheDock());
  ASSERT_TRUE(walkTo("areaB"));

  // ---- The gate.
  const auto gateRecord = ZMAreas::MINIGAME_Gate;
  auto gate = std::dynamic_pointer_cast<GateMinigame>(gateRecord->screen);
  ASSERT_TRUE(gate);
  ASSERT_TRUE(open(gateRecord));
  ASSERT_TRUE(readPages(*gate, "gate intro"));
  play->wait(20);
  play->shot("gate settled");
  auto* world = GateParts::world(*gate);
  ASSERT_TRUE(world);
  const auto latch = GateParts::left(*gate);
  const rt::physics::Vec start = world->position(latch);
  EXPECT_FALSE(GateMinigame::isOpen(start, {start.x * -1, start.y})) << "the latch starts shut";
  // The left latch is taken by its slider, pulled down and in, and held
  // there until it gives.
  const rt::physics::Vec slider{start.x - GateMinigame::kSliderOffset, start.y};
  const rt::Point from = gateToDesign(slider);
  const rt::Point to = gateToDesign({-40, 215});
  play->press(from);
  play->wait(1);
  play->shot("gate latch grabbed");
  for (int i = 1; i <= 6; ++i) {
    play->moveTo({from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6});
    play->wait(1);
  }
  play->shot("gate latch pulled");
  ASSERT_TRUE(play->waitUntil(
      "the gate to open", [&] { return gateRecord->hasSolved; }, 120));
  play->release(to);
  play->wait(3);
  play->shot("gate open");
  ASSERT_TRUE(readPages(*gate, "gate opened"));
  ASSERT_TRUE(play->waitForScreen<VideoScreen>());
  play->wait(20);
  play->shot("gate video");
  play->type(VideoScreen::SKIP_SEQUENCE);
  ASSERT_TRUE(play->waitForScreen(ZMAreas::AREA_C_Crossroads->screen));
  play->wait(10);
  play->shot("crossroads");

  // ---- The door, from the path: by the protest and the clearing.
  for (const char* way : {"areaD", "areaE", "areaF"}) ASSERT_TRUE(walkTo(way));
  const auto doorRecord = ZMAreas::MINIGAME_Door;
  auto door = std::dynamic_pointer_cast<DoorMinigame>(doorRecord->screen);
  ASSERT_TRUE(door);
  ASSERT_TRUE(open(doorRecord));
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
