// DoorMinigame, in sections: the life cycle; touch; each frame; the
// builders; the pages and the sounds.
#include "game/screens/minigames/door_minigame.h"

#include <numbers>

#include "framework/screens/area/physics/physics_layout.h"
#include "framework/screens/area/walking_transition.h"
#include "game/screens/minigames/physics_touch.h"
#include "game/screens/minigames/puzzle_steps.h"
#include "game/zm_areas.h"
#include "library/audio/audio.h"
#include "library/audio/audio_track.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/random.h"
#include "runtime/core/trace.h"

// The limits apply to a turning speed: update() hands checkForMove() the held handle's angular
// velocity as x and 0 as y. They are therefore far smaller than limits for a body that travels
// would be.
DoorMinigame::DoorMinigame() {
  _minSpeedSqr = 2;
  _maxSpeedSqr = 4;
}

// All three tests are strict and must hold in the same frame. Handles at 90, -80 and -100 degrees
// open the door; with the first at exactly 100 it stays shut. The angles accumulate and are not
// wrapped, so a second handle brought round to 280 degrees looks the same as at -80 but does not
// pass.
bool DoorMinigame::isOpen(double handle1, double handle2, double handle3) {
  return handle1 < layoutRadians(kHandle1Below) && handle2 < layoutRadians(kHandle2Below) &&
         handle3 > layoutRadians(kHandle3Above);
}

// ---- The life cycle.

void DoorMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  // Returning here leaves _space null, which is the state the touch handlers and update() test for
  // before they use the world.
  if (loadFailed() || !_gamePlayer) return;
  renderAll();
  AreaPhysicsData::registerClasses();
  // The flag, not the pointer, tells whether the file was read, so a read that gave nothing is not
  // tried again on the next entry.
  if (!layoutRead_) {
    _physicsData = AreaPhysicsData::getFromAmfFile(kLayoutPath);
    layoutRead_ = true;
  }
  // Without gravity a handle turns only when pushed or dragged, and the drag then brings it to
  // rest.
  _space = std::make_unique<rt::physics::World>(rt::physics::Vec{0, 0});
  _space->setDrag(kLinearDrag, kAngularDrag);
  _touchJoint = _space->addTouchJoint(kTouch);
  for (const char* bolt : kBolts) createBolt(bolt);
  for (const char* handle : kHandles) createHandle(handle);
  graphic->onTouch.add(this, [this](rt::gpu::TouchEvent& e) { onTouch(e); });
  // Touch stays off until handleExamine() sees the last intro page left.
  graphic->setTouchable(false);
}

void DoorMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (loadFailed()) return;
  showExamineBox({1, 2, kIntroLastPage});
}

void DoorMinigame::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  graphic->setTouchable(false);
  graphic->onTouch.remove(this);
  // The joint and the handles' bodies belong to this world, so they are dropped with it. The next
  // enterStart() builds new ones from the layout, which puts the handles back at their starting
  // angles; _physicsData is kept for that.
  _space.reset();
  _touchJoint = {};
  _handles.clear();
}

// ---- Touch.

void DoorMinigame::onTouch(rt::gpu::TouchEvent& event) {
  if (!_space || !_gamePlayer) return;
  PhysicsTouch::route(
      event, *graphic, *_gamePlayer->graphic, [this](rt::Point at) { onMouseDown(at); },
      [this](rt::Point at) { onMouseMove(at); }, [this] { onMouseUp(); });
}

void DoorMinigame::onMouseDown(rt::Point at) {
  if (_space) PhysicsTouch::grab(*_space, _touchJoint, {at.x, at.y});
}

void DoorMinigame::onMouseMove(rt::Point at) {
  if (_space) PhysicsTouch::drag(*_space, _touchJoint, {at.x, at.y});
}

void DoorMinigame::onMouseUp() {
  if (_space) PhysicsTouch::release(*_space, _touchJoint);
}

// ---- Each frame.

void DoorMinigame::update() {
  GpuScreen::update();
  if (!isRunning || !_space) return;
  // The step's length comes from the count of steps already taken, not from a clock read here.
  // Pictures and the win test follow, so both use this frame's angles.
  _space->step(PhysicsTouch::stepTime(_space->stepsTaken()), kVelocityIterations, kPositionIterations);
  drawHandles();
  auto record = area.lock();
  // hasSolved lets win() run once, not on each frame the handles stay past their goals. The size
  // test comes before the lookups because operator[] on the map would insert an empty body for a
  // missing name.
  if (record && !record->hasSolved && _handles.size() == kHandles.size() &&
      isOpen(_space->angle(_handles[kHandles[0]]), _space->angle(_handles[kHandles[1]]),
             _space->angle(_handles[kHandles[2]])))
    win();
  checkForMove(_space->angularVelocity(_space->heldBody(_touchJoint)), 0);
}

void DoorMinigame::drawHandles() {
  for (const auto& [name, body] : _handles) {
    auto image = _gamePlayer->getImage(kHandleImagePrefix + name);
    // A handle without a picture is skipped here, but its body still turns and still counts for
    // the win.
    if (!image) continue;
    // The first handle's picture is drawn as its body turns, the others a
    // half turn from it.
    const double turn = name == kHandles[0] ? 0 : std::numbers::pi;
    image->setRotation(_space->angle(body) + turn);
  }
}

void DoorMinigame::win() {
  // The record is marked before the page opens, so the next update() no longer finds the puzzle
  // unsolved. Switching the joint off then lets go of a handle that is still being dragged.
  if (auto record = area.lock()) record->hasSolved = true;
  _space->setActive(_touchJoint, false);
  graphic->setTouchable(false);
  showExamineBox({kWinPage});
}

// ---- The builders.

rt::physics::Body DoorMinigame::createBolt(const std::string& name) {
  const auto body = _space->addBody(rt::physics::BodyType::Static, {0, 0}, 0);
  createPhysics(name, body);
  return body;
}

rt::physics::Body DoorMinigame::createHandle(const std::string& name) {
  const auto body = _space->addBody(rt::physics::BodyType::Dynamic, {0, 0}, 0);
  // createPhysics() has to come first: it moves the body from {0, 0} to its group's place, and the
  // pivot below is anchored at the position the body has at that moment. Pinned earlier, the
  // handle would be held at the world's origin.
  createPhysics(name, body);
  _space->lockTranslation(body);
  _space->addPivot(_space->staticBody(), _space->position(body), body, {0, 0});
  _handles[name] = body;
  return body;
}

void DoorMinigame::createPhysics(const std::string& name, rt::physics::Body body) {
  auto group = _physicsData ? _physicsData->group(name) : nullptr;
  // A group whose place is not finite is treated as a missing one, so no such number reaches the
  // solver. Both cases end in the return below, and the body stays registered by its builder.
  if (group && !placeable(*group)) {
    rt::trace("[DoorMinigame.createPhysics] the group", name, "has no finite place; it is left out");
    group = nullptr;
  }
  if (!group) {
    rt::trace("[DoorMinigame.createPhysics] no group", name, "in", kLayoutPath, "; it has no shapes");
    return;
  }
  _space->setPosition(body, {group->x, group->y});
  // The layout gives rotations in degrees, while the world works in radians.
  _space->setAngle(body, layoutRadians(group->rot));
  addLayoutShapes(*_space, body, *group, BoxPlacement::FromCentre, true, {}, {});
}

// ---- The pages and the sounds.

void DoorMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  if (page == kIntroLastPage) graphic->setTouchable(true);
  if (page == kWinPage) walkIntoMuseum();
}

void DoorMinigame::walkIntoMuseum() {
  // Repeats the mark set by win(), so the door counts as solved however page 5 came to be left.
  if (auto record = area.lock()) record->hasSolved = true;
  const auto& museum = ZMAreas::AREA_N_Museum;
  // Tested before the sound is looked up: with nowhere to go, nothing plays and this screen stays.
  if (!museum || !museum->screen || !screenManager) {
    rt::trace("[DoorMinigame.walkIntoMuseum] the museum has no screen");
    return;
  }
  if (const auto& path = ZMAreas::AREA_F_Path) {
    // The path keeps its walking sounds by the id of the area walked to. A missing entry or
    // ambient track only makes the walk silent; the screen change below happens anyway.
    const auto sound = path->pathAudio.find(museum->id);
    if (sound != path->pathAudio.end() && Audio::ambient) Audio::ambient->playShortAudioFile(sound->second);
  }
  screenManager->replaceScreen(museum->screen, std::make_shared<WalkingTransition>());
}

// The second argument rises with the speed from a floor of 0.1: a speed of 0.4 gives 0.3.
void DoorMinigame::playMoveSound(double speed) { playVariantSound(_audioPath + kDoorSound, 0.1 + speed / 2); }
