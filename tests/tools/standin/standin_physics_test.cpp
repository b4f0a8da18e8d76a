// The gate and door puzzles on the stand-in pack's art and layouts: the
// bodies, shapes, filters and joints they build, the touch joint at rest,
// the same world from the same input, and what a missing or damaged layout
// leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "framework/data/game_data.h"
#include "game/screens/minigames/door_minigame.h"
#include "game/screens/minigames/gate_minigame.h"
#include "game/zm_environment.h"
#include "game/zm_music.h"
#include "game/zm_sfx.h"
#include "library/audio/audio.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/amf/amf.h"
#include "tests/game/tables/tables_fixture.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/recording_mixer.h"
#include "tests/tools/standin/standin_fixture.h"

namespace {

using namespace zmtest;
using rt::physics::Body;
using rt::physics::JointKind;
using rt::physics::Vec;

// The pack, with some files replaced (none: missing) and the reads of each
// path counted.
class EditedPack : public FileAssetSource {
 public:
  EditedPack() : FileAssetSource(standinPack().string() + "/", false) {}
  // Counts the read first, so replaced and missing files count as well. A path without an entry in
  // the map comes from the pack; an entry without a value acts as a file that is not there; any
  // other entry is served as the file's bytes.
  std::optional<rt::ByteArray> getByteArray(std::string_view id) override {
    ++reads[std::string(id)];
    const auto it = replaced.find(id);
    if (it == replaced.end()) return FileAssetSource::getByteArray(id);
    if (!it->second) return std::nullopt;
    rt::ByteArray bytes;
    for (char c : *it->second) bytes.writeU8(static_cast<std::uint8_t>(c));
    // Writing moved the position to the end; without going back to 0 the reader would start there
    // and find nothing.
    bytes.setPosition(0);
    return bytes;
  }
  // The transparent comparison lets find() take the string_view as it is, without making a string
  // for each lookup.
  std::map<std::string, std::optional<std::string>, std::less<>> replaced;
  std::map<std::string, int, std::less<>> reads;
};

// Opens the protected members of the gate to the tests. A member pointer named through the derived
// struct may be formed here, yet its type belongs to GateMinigame, so it applies to a plain gate;
// no GateParts object is needed. A member made private in the game would stop this from compiling.
struct GateParts : GateMinigame {
  static rt::physics::World* world(GateMinigame& g) { return (g.*&GateParts::_space).get(); }
  static Body wall(GateMinigame& g) { return g.*&GateParts::_wallBody; }
  static Body left(GateMinigame& g) { return g.*&GateParts::_linkLeft; }
  static Body right(GateMinigame& g) { return g.*&GateParts::_linkRight; }
  static Body leftSlider(GateMinigame& g) { return g.*&GateParts::_linkLeftSlider; }
  static Body rightSlider(GateMinigame& g) { return g.*&GateParts::_linkRightSlider; }
  static const std::vector<Body>& links(GateMinigame& g) { return g.*&GateParts::links_; }
  static rt::physics::Joint touch(GateMinigame& g) { return g.*&GateParts::_touchJoint; }
  static void down(GateMinigame& g, rt::Point p) { (g.*&GateParts::onMouseDown)(p); }
  static void move(GateMinigame& g, rt::Point p) { (g.*&GateParts::onMouseMove)(p); }
  static void up(GateMinigame& g) { (g.*&GateParts::onMouseUp)(); }
};
struct DoorParts : DoorMinigame {
  static rt::physics::World* world(DoorMinigame& d) { return (d.*&DoorParts::_space).get(); }
  static const std::map<std::string, Body, std::less<>>& handles(DoorMinigame& d) {
    return d.*&DoorParts::_handles;
  }
};

// Starts each test from cleared statics, with audio tracks of its own and the editable pack as the
// asset source, and builds the stage and the areas last. The pack and the sound service are
// members with initialisers, so they exist before the constructor's body runs.
class StandinPhysics : public StandinFixture {
 protected:
  StandinPhysics() {
    rt::display::resetDisplayServices();
    ResizableStage::resetStatics();
    VrimPlayerController::reset();
    AreaScreen::resetStatics();
    AreaPhysicsData::resetStatics();
    clearCase();
    Audio::reset();
    Audio::sfx = std::make_shared<AudioTrack>(std::make_shared<ZMSfx>());
    Audio::music = std::make_shared<AudioTrack>(std::make_shared<ZMMusic>(), 0.7);
    Audio::ambient = std::make_shared<AudioTrack>(std::make_shared<ZMEnvironment>(), 0.4);
    AssetManager::setAssetSource(pack);
    stage = std::make_unique<AreaStage>(1024, 683, clock);
    areas = buildCase().areas;
  }
  ~StandinPhysics() override {
    // Members are destroyed only after this body, so the stage is let go by hand first; otherwise
    // it would come down after the statics had been reset.
    stage.reset();
    clearCase();
    AreaScreen::resetStatics();
    VrimPlayerController::reset();
    Audio::reset();
    ResizableStage::resetStatics();
    rt::display::resetDisplayServices();
  }

  // Brings an area's screen on stage and returns it. The first screen is pushed on the empty
  // stack, later ones replace the one showing, so a test can go back and forth between gate and
  // door. The cast gives null if the area's screen is of another type.
  template <class Screen>
  std::shared_ptr<Screen> show(std::uint32_t areaID) {
    auto screen = std::dynamic_pointer_cast<Screen>(areas->byID(areaID)->screen);
    if (stage->manager->screenStack().empty()) {
      stage->manager->pushScreen(screen);
    } else {
      stage->manager->replaceScreen(screen);
    }
    // Runs frames until the screen manager has finished its change. The limit of 30 keeps a change
    // that never ends from hanging the test; a caller that depends on the screen being ready
    // checks that itself.
    for (int i = 0; i < 30 && stage->manager->currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
    return screen;
  }
  std::shared_ptr<GateMinigame> gate() { return show<GateMinigame>(ZMAreas::ID_MINIGAME_Gate); }
  std::shared_ptr<DoorMinigame> door() { return show<DoorMinigame>(ZMAreas::ID_MINIGAME_Door); }

  static bool near(Vec a, Vec b, double within) { return std::hypot(a.x - b.x, a.y - b.y) < within; }

  FakeSoundService sound;
  std::shared_ptr<EditedPack> pack = std::make_shared<EditedPack>();
  std::unique_ptr<AreaStage> stage;
  std::shared_ptr<ZMAreas> areas;
};

// ---- The gate.

TEST_F(StandinPhysics, theGateGivesEachShapeKindItsFilter) {
  auto g = gate();
  ASSERT_TRUE(g && g->isRunning);
  auto* w = GateParts::world(*g);
  ASSERT_TRUE(w);
  using F = rt::physics::Filter;
  // The check for an empty list matters: all_of is true for no elements, so a body without shapes
  // would otherwise pass for any filter.
  const auto is = [](const std::vector<F>& got, F want) {
    return !got.empty() && std::all_of(got.begin(), got.end(),
                                       [&](F f) { return f.group == want.group && f.mask == want.mask; });
  };
  EXPECT_TRUE(is(w->filtersOf(GateParts::left(*g)), GateMinigame::kLatchFilter));
  EXPECT_TRUE(is(w->filtersOf(GateParts::right(*g)), GateMinigame::kLatchFilter));
  EXPECT_TRUE(is(w->filtersOf(GateParts::leftSlider(*g)), GateMinigame::kWallFilter));
  EXPECT_TRUE(is(w->filtersOf(GateParts::rightSlider(*g)), GateMinigame::kWallFilter));
  EXPECT_TRUE(is(w->filtersOf(GateParts::wall(*g)), GateMinigame::kWallFilter));
  EXPECT_EQ(w->filtersOf(GateParts::wall(*g)).size(), 8u) << "every box of the layout, no circle";
  const auto& links = GateParts::links(*g);
  ASSERT_EQ(links.size(), 7u);
  // The index starts at 0 and link numbers at 1, so an even index means an odd link: indexes 0, 2,
  // 4 and 6 are links 1, 3, 5 and 7.
  for (std::size_t i = 0; i < links.size(); ++i)
    EXPECT_TRUE(
        is(w->filtersOf(links[i]), i % 2 == 0 ? GateMinigame::kOddLinkFilter : GateMinigame::kEvenLinkFilter))
        << "link " << i + 1;
}

TEST_F(StandinPhysics, theGateJoinsItsChainAsTheTableSaysAndTheJointsHold) {
  auto g = gate();
  auto* w = GateParts::world(*g);
  ASSERT_TRUE(w);
  const auto& l = GateParts::links(*g);
  const Body L = GateParts::left(*g), R = GateParts::right(*g);
  struct Want {
    JointKind kind;
    Body a;
    Vec localA;
    Body b;
  };
  // The rows stand in the order in which the joints are expected to be made, since the loop below
  // finds each joint by its number. Two welds fix the latches to their sliders, then pivots run
  // from the left latch through the seven links to the right latch. The anchors alternate between
  // 48 and 33 as the links do, and each second body is held at its own origin.
  const std::vector<Want> want{
      {JointKind::Weld, L, {-55, 0}, GateParts::leftSlider(*g)},
      {JointKind::Weld, R, {55, 0}, GateParts::rightSlider(*g)},
      {JointKind::Pivot, L, {0, 0}, l[0]},
      {JointKind::Pivot, l[0], {0, 48}, l[1]},
      {JointKind::Pivot, l[1], {0, 33}, l[2]},
      {JointKind::Pivot, l[2], {0, 48}, l[3]},
      {JointKind::Pivot, l[3], {0, 33}, l[4]},
      {JointKind::Pivot, l[4], {0, 48}, l[5]},
      {JointKind::Pivot, l[5], {0, 33}, l[6]},
      {JointKind::Pivot, l[6], {0, 48}, R},
  };
  // Ten rows and the touch joint make 11 joints.
  ASSERT_EQ(w->jointCount(), want.size() + 1) << "the touch joint and the chain's";
  EXPECT_EQ(w->info(GateParts::touch(*g)).kind, JointKind::Touch);
  // Gives the chain time to hang still, because the anchors are compared only after it has
  // settled.
  runFrames(90);
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Joint 0 is left for the touch joint, so row 0 is joint 1 and row 9 is joint 10. A joint
    // added ahead of the chain would shift every row.
    const rt::physics::Joint j{static_cast<int>(i) + 1};
    const auto info = w->info(j);
    SCOPED_TRACE(i);
    EXPECT_EQ(info.kind, want[i].kind);
    EXPECT_EQ(info.a, want[i].a);
    EXPECT_EQ(info.b, want[i].b);
    EXPECT_EQ(info.localA, want[i].localA);
    EXPECT_EQ(info.localB, (Vec{0, 0}));
    EXPECT_TRUE(near(w->anchorA(j), w->anchorB(j), 1)) << "the chain has settled with its joints together";
  }
}

TEST_F(StandinPhysics, theGatesTouchJointPullsNothingUntilALatchIsHeld) {
  auto g = gate();
  auto* w = GateParts::world(*g);
  ASSERT_TRUE(w);
  const auto j = GateParts::touch(*g);
  // Taken before any of the frames below, this place serves both checks: that the slider rests by
  // itself, and that a still press does not move it.
  const Vec slider = w->position(GateParts::leftSlider(*g));
  runFrames(60);
  EXPECT_FALSE(w->active(j));
  // While nothing is held the joint is tied to the static body, so it has a valid partner even at
  // rest.
  EXPECT_EQ(w->heldBody(j), w->staticBody());
  EXPECT_TRUE(near(w->position(GateParts::leftSlider(*g)), slider, 3)) << "the slider rests on its ledge";
  for (Body b : GateParts::links(*g))
    EXPECT_TRUE(std::isfinite(w->position(b).x) && std::isfinite(w->angle(b)));

  // A press on the latch's large circle holds its slider, where it was
  // pressed: a press without a move pulls it nowhere.
  const Vec latch = w->position(GateParts::left(*g));
  const rt::Point at{latch.x - 80, latch.y - 20};
  GateParts::down(*g, at);
  EXPECT_TRUE(w->active(j));
  // The press lands on the latch, but the joint takes hold of the slider that is welded to it.
  EXPECT_EQ(w->heldBody(j), GateParts::leftSlider(*g));
  EXPECT_EQ(w->target(j), (Vec{at.x, at.y}));
  runFrames(10);
  EXPECT_TRUE(near(w->position(GateParts::leftSlider(*g)), slider, 3)) << "a still press yanks nothing";
  // The target follows the pointer at once, with no frame run in between; only the body needs
  // steps to come after it.
  GateParts::move(*g, {at.x + 30, at.y});
  EXPECT_EQ(w->target(j), (Vec{at.x + 30, at.y}));
  GateParts::up(*g);
  EXPECT_FALSE(w->active(j));
  EXPECT_EQ(w->heldBody(j), GateParts::leftSlider(*g)) << "the release keeps the body for the move sound";
}

TEST_F(StandinPhysics, theGateGivesTheSameWorldForTheSameInputOver300Steps) {
  const auto run = [this] {
    // A run may open the gate, and the solved mark would outlast it, so it is cleared to let the
    // second run start as the first did.
    areas->byID(ZMAreas::ID_MINIGAME_Gate)->hasSolved = false;
    door();  // the gate comes in by the same swap each time
    auto g = gate();
    auto* w = GateParts::world(*g);
    std::vector<double> out;
    // An empty result stands for a gate without a world. Two empty results would be equal, which
    // is why the first one is checked for being empty before the comparison.
    if (!w) return out;
    const Vec latch = w->position(GateParts::left(*g));
    for (int step = 0; step < 300; ++step) {
      // The script presses at step 20, drags on steps 21 to 199 and lets go at step 200, leaving
      // 100 steps to swing out. The pull is measured from the press point: step 21 is at (12.6,
      // 31.5) from it and step 199 at (119.4, 298.5).
      if (step == 20) GateParts::down(*g, {latch.x - 55, latch.y});
      if (step > 20 && step < 200) GateParts::move(*g, {latch.x - 55 + step * 0.6, latch.y + step * 1.5});
      if (step == 200) GateParts::up(*g);
      runFrames(1);
    }
    // Each body adds three numbers, its x, y and angle, in the order of the body numbers.
    for (std::size_t i = 0; i < w->bodyCount(); ++i) {
      const Body b{static_cast<int>(i)};
      out.insert(out.end(), {w->position(b).x, w->position(b).y, w->angle(b)});
    }
    return out;
  };
  const auto first = run();
  const auto second = run();
  ASSERT_FALSE(first.empty());
  // The comparison is exact on purpose: the same input must give the same bits, and a tolerance
  // would hide a small drift.
  EXPECT_EQ(first, second);
}

TEST_F(StandinPhysics, theGateReadsItsLayoutOncePerScreenAndRebuildsOnEachEntry) {
  auto g = gate();
  ASSERT_TRUE(GateParts::world(*g));
  // Forty frames take the first world past the mark of 40 steps. Coming back takes at most 30
  // frames in show(), so a count below 40 later can tell a new world from the old one carried on.
  runFrames(40);
  ASSERT_GE(GateParts::world(*g)->stepsTaken(), 40);
  door();
  EXPECT_FALSE(GateParts::world(*g)) << "leaving clears the world";
  g = gate();
  ASSERT_TRUE(GateParts::world(*g));
  EXPECT_LT(GateParts::world(*g)->stepsTaken(), 40) << "a new world, stepping from its start";
  EXPECT_TRUE(GateParts::wall(*g)) << "the walls of the layout read on the first entry";
  // The area hands out the same screen object on both entries, so the layout it read the first
  // time must have been kept. Leaving may clear the world but not the layout.
  EXPECT_EQ(pack->reads[GateMinigame::kLayoutPath], 1);
}

// ---- A missing or damaged layout.

// A layout whose every group of the puzzles lies at x = NaN.
std::string unplaceableLayout() {
  using rt::amf::Object;
  // Unlike a broken file, this one decodes without trouble; it is the place of its groups that
  // cannot be used. So it reaches the code that builds bodies, beyond the point where unreadable
  // bytes stop.
  auto groups = std::make_shared<rt::amf::Dictionary>();
  const auto shapes = std::make_shared<rt::amf::Array>(std::vector<rt::amf::Value>{
      Object::typed(std::string(PhysicsBox::ALIAS), {{"x", 0}, {"y", 0}, {"w", 40}, {"h", 40}, {"rot", 0}})});
  // Covers the gate's wall group and the door's handles, but no bolts, so the door finds those
  // groups absent.
  std::vector<std::string> names{GateMinigame::kLayoutGroup};
  names.insert(names.end(), DoorMinigame::kHandles.begin(), DoorMinigame::kHandles.end());
  for (const auto& name : names)
    groups->set(name, Object::typed(std::string(PhysicsGroup::ALIAS),
                                    {{"x", std::nan("")}, {"y", 0}, {"rot", 0}, {"physicsShapes", shapes}}));
  const auto bytes =
      rt::amf::encode(Object::typed(std::string(AreaPhysicsData::ALIAS), {{"physicsGroups", groups}}));
  // Built from a range and not from a C string, so zero bytes inside the data do not cut it short.
  return {bytes.begin(), bytes.end()};
}

TEST_F(StandinPhysics, aMissingOrDamagedLayoutIsTracedAndLeavesNoWallsOrBolts) {
  // Three ways to fail: no file, two bytes that are no layout, and a readable layout with unusable
  // places.
  const std::optional<std::string> rows[]{std::nullopt, std::string("\x0a\x0b"), unplaceableLayout()};
  for (const auto& bytes : rows) {
    SCOPED_TRACE(bytes ? std::to_string(bytes->size()) + " bytes" : "missing");
    pack->replaced[GateMinigame::kLayoutPath] = bytes;
    pack->replaced[DoorMinigame::kLayoutPath] = bytes;
    // Made anew for each row and before the screens are shown, so each row has to produce its own
    // traces and cannot pass on those of the row before.
    rt::TraceCapture traces;
    auto g = gate();
    ASSERT_TRUE(g->isRunning);
    auto* w = GateParts::world(*g);
    ASSERT_TRUE(w);
    EXPECT_FALSE(GateParts::wall(*g)) << "no walls";
    EXPECT_EQ(GateParts::links(*g).size(), 7u) << "the chain is still built";
    runFrames(5);
    auto d = door();
    ASSERT_TRUE(d->isRunning);
    auto* dw = DoorParts::world(*d);
    ASSERT_TRUE(dw);
    // The handles may still be there as bodies, but none may carry a shape.
    for (const auto& [name, body] : DoorParts::handles(*d)) EXPECT_TRUE(dw->filtersOf(body).empty()) << name;
    runFrames(5);
    // A door without bolts has nothing in the way of its handles, and that must not count as
    // solving it.
    EXPECT_FALSE(areas->byID(ZMAreas::ID_MINIGAME_Door)->hasSolved);
    EXPECT_TRUE(traces.contains("[GateMinigame.buildWalls]"));
    EXPECT_TRUE(traces.contains("[DoorMinigame.createPhysics]"));
    EXPECT_TRUE(traces.contains(GateMinigame::kLayoutPath));
    EXPECT_TRUE(traces.contains(DoorMinigame::kLayoutPath));
    // Fresh screens, so that the next row reads the file again.
    areas = buildCase().areas;
  }
}

// ---- The door.

TEST_F(StandinPhysics, theDoorBuildsItsHandlesAndBoltsFromTheirGroups) {
  auto d = door();
  auto* w = DoorParts::world(*d);
  ASSERT_TRUE(w);
  // The test reads the layout for itself, so the expected places come from the file and not from
  // numbers copied here.
  const auto layout = AreaPhysicsData::getFromAmfFile(DoorMinigame::kLayoutPath);
  ASSERT_TRUE(layout);
  const auto& handles = DoorParts::handles(*d);
  ASSERT_EQ(handles.size(), 3u);
  for (const auto& [name, body] : handles) {
    SCOPED_TRACE(name);
    const auto group = layout->group(name);
    ASSERT_TRUE(group);
    EXPECT_TRUE(w->isDynamic(body));
    EXPECT_TRUE(near(w->position(body), {group->x, group->y}, 0.01));
    // The layout keeps turns in degrees and the world in radians: 90 becomes about 1.5708.
    EXPECT_NEAR(w->angle(body), group->rot * M_PI / 180, 1e-5);
    // The knob (a circle round the pivot) and the arm (a box centred 50
    // along the handle) both hold the handle, turned with it.
    std::vector<Body> under;
    // The points are given in the handle's own axes and turned into world places, so the same
    // three serve every handle whatever its angle. This one lies behind the pivot, on the side
    // away from the arm. The vector is used again for each query, so bodiesUnder has to replace
    // its contents, not add to them.
    w->bodiesUnder(w->toWorld(body, {-12, 0}), under);
    EXPECT_EQ(under, std::vector<Body>{body}) << "the knob";
    w->bodiesUnder(w->toWorld(body, {100, 10}), under);
    EXPECT_EQ(under, std::vector<Body>{body}) << "the arm's far corner";
    w->bodiesUnder(w->toWorld(body, {50, 14}), under);
    EXPECT_TRUE(under.empty()) << "beside the arm";
  }
  // The bolts are static bodies of their groups.
  for (const char* bolt : DoorMinigame::kBolts) {
    const auto group = layout->group(bolt);
    ASSERT_TRUE(group);
    std::vector<Body> under;
    w->bodiesUnder({group->x, group->y}, under);
    // Stops here on a wrong count, since the next line reads the first element.
    ASSERT_EQ(under.size(), 1u) << bolt;
    EXPECT_FALSE(w->isDynamic(under[0])) << bolt;
  }
  // The handles only turn.
  const Body h = handles.begin()->second;
  const Vec at = w->position(h);
  // A push this strong would carry a free body well beyond 0.01 units in five frames, so staying
  // in place shows that the pivot holds.
  w->setVelocity(h, {500, 300});
  w->setAngularVelocity(h, 3);
  runFrames(5);
  EXPECT_TRUE(near(w->position(h), at, 0.01));
}

}  // namespace

// ---- The move sounds.

struct Sounding : DoorMinigame {
  // Both calls go straight to the protected methods, so a test chooses the speed itself and needs
  // no moving bodies.
  static void move(DoorMinigame& d, double dx, double dy) { (d.*&Sounding::checkForMove)(dx, dy); }
  static void sound(DoorMinigame& d, double speed) { (d.*&Sounding::playMoveSound)(speed); }
};
struct GateSounding : GateMinigame {
  static void sound(GateMinigame& g, double speed) { (g.*&GateSounding::playMoveSound)(speed); }
};

TEST_F(StandinPhysics, theDoorSoundsEachStartOfATurnLouderTheFasterItTurns) {
  auto d = door();
  const auto& plays = sound.mixer->plays;
  // Sounds may have been played while the screen came in, so only those after this point are
  // counted.
  const std::size_t before = plays.size();
  // Turning speeds (rad/s): a start above 2 (squared 4), a stop below √2.
  for (double speed : {1.9, 2.1, 1.5, 2.5, 1.3, 3.0}) Sounding::move(*d, speed, 0);
  // Squared, 1.9 gives 3.61 and is too slow to start; 2.1 gives 4.41 and sounds. 1.5 gives 2.25,
  // still above 2, so the turn goes on and 2.5 adds no sound. 1.3 gives 1.69 and ends the turn,
  // which lets 3.0 sound again.
  ASSERT_EQ(plays.size() - before, 2u) << "at 2.1, and at 3 after the stop at 1.3";
  // Dividing the two volumes cancels the track's own share, leaving 1.6 / 1.15, about 1.39.
  EXPECT_NEAR(plays[before + 1]->volume() / plays[before]->volume(), (0.1 + 3.0 / 2) / (0.1 + 2.1 / 2), 1e-9);
}

TEST_F(StandinPhysics, theGateSoundsThreeStartsInTenLouderTheFasterTheyAre) {
  auto g = gate();
  auto d = door();  // for its sure sound on the same track
  // A fixed seed makes the chance draws, and so the count below, repeat from run to run.
  rt::random().seed(7);
  const auto& plays = sound.mixer->plays;
  // At speed 0 the door's volume is 0.1 of the track's share, so dividing by 0.1 gives that share
  // without knowing the track's settings.
  Sounding::sound(*d, 0);
  const double base = plays.back()->volume() / 0.1;  // the track's share of a sound's volume
  const std::size_t before = plays.size();
  // Each call sounds with a chance of 0.3, so about 300 of 1000 are expected. The spread is about
  // 14.5, which makes the margin of 50 more than three times that.
  for (int i = 0; i < 1000; ++i) GateSounding::sound(*g, 200);
  EXPECT_NEAR(static_cast<double>(plays.size() - before), 300, 50);
  // Makes sure that the last play is one of the gate's and not the door's from above.
  ASSERT_GT(plays.size(), before);
  // The gate divides its speed by 100 where the door divides by 2, so 200 gives 2.1 times the
  // share.
  EXPECT_NEAR(plays.back()->volume(), base * (0.1 + 200.0 / 100), 1e-9);
}
