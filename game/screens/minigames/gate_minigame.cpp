// GateMinigame, in sections: the life cycle; touch; each frame; building the
// world; the pages and the sounds.
#include "game/screens/minigames/gate_minigame.h"

#include <cmath>
#include <numbers>

#include "framework/screens/area/physics/physics_layout.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/minigames/physics_touch.h"
#include "game/screens/minigames/puzzle_steps.h"
#include "game/zm_areas.h"
#include "game/zm_videos.h"
#include "library/audio/audio.h"
#include "library/audio/audio_track.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/random.h"
#include "runtime/core/trace.h"

namespace {

constexpr double kHalfTurn = std::numbers::pi;

rt::physics::Vec vec(rt::Point p) { return {p.x, p.y}; }

}  // namespace

GateMinigame::GateMinigame() {
  // These are squares, so 200 and 300 stand for speeds of about 14.1 and 17.3.
  _minSpeedSqr = 200;
  _maxSpeedSqr = 300;
}

// Either latch alone is enough, and y grows downwards. There are two tiers: the deeper a latch is
// pulled, the further from the middle it may be. A left latch at (-50, 210) opens the gate by the
// first test; at (-50, 170) it does not, since above 200 it must also pass x = -20; at (-10, 170)
// it does.
bool GateMinigame::isOpen(rt::physics::Vec left, rt::physics::Vec right) {
  return (left.y > 200 && left.x > -60) || (right.y > 200 && right.x < 60) ||
         (left.y > 160 && left.x > -20) || (right.y > 160 && right.x < 20);
}

// ---- The life cycle.

void GateMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  if (loadFailed() || !_gamePlayer) return;
  renderAll();
  AreaPhysicsData::registerClasses();
  if (!layoutRead_) {
    _physicsData = AreaPhysicsData::getFromAmfFile(kLayoutPath);
    layoutRead_ = true;
  }
  buildWorld();
  graphic->onTouch.add(this, [this](rt::gpu::TouchEvent& e) { onTouch(e); });
  graphic->setTouchable(false);
  // Only the layers' own graphics are scaled and moved. The images inside them, the bodies and the
  // limits in isOpen() all stay in game-layer units.
  for (auto* layer : {&_backPlayer, &_gamePlayer}) {
    if (!*layer) continue;
    (*layer)->graphic->setScale(kLayerScale);
    (*layer)->graphic->setX(0);
    (*layer)->graphic->setY(kLayerY);
  }
  if (_menuPlayer) _menuPlayer->graphic->setX(kMenuX);
}

void GateMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (loadFailed()) return;
  showExamineBox({1, 2, 3, kIntroLastPage});
}

void GateMinigame::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  graphic->setTouchable(false);
  graphic->onTouch.remove(this);
  // The bodies and the joint mean nothing without their world, so each stored copy is emptied
  // along with it. The lookup also lets go of its images here.
  _space.reset();
  _linkLeft = _linkLeftSlider = _linkRight = _linkRightSlider = _wallBody = {};
  _touchJoint = {};
  _graphicBodyLookup.clear();
  links_.clear();
}

void GateMinigame::exitFinish(const Ptr& newScreen) { MinigameScreen::exitFinish(newScreen); }

void GateMinigame::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  replaceByArea(screenManager, newArea, "GateMinigame");
}

// ---- Touch.

void GateMinigame::onTouch(rt::gpu::TouchEvent& event) {
  if (!_space || !_gamePlayer) return;
  PhysicsTouch::route(
      event, *graphic, *_gamePlayer->graphic, [this](rt::Point at) { onMouseDown(at); },
      [this](rt::Point at) { onMouseMove(at); }, [this] { onMouseUp(); });
}

// Grabbing a latch takes hold of its slider, the part that runs along the walls, and the weld
// brings the latch along. A link is grabbed as itself.
rt::physics::Body GateMinigame::sliderOf(rt::physics::Body body) const {
  if (body == _linkLeft) return _linkLeftSlider;
  if (body == _linkRight) return _linkRightSlider;
  return body;
}

void GateMinigame::onMouseDown(rt::Point at) {
  if (!_space) return;
  PhysicsTouch::grab(*_space, _touchJoint, vec(at), [this](rt::physics::Body b) { return sliderOf(b); });
}

void GateMinigame::onMouseMove(rt::Point at) {
  if (_space) PhysicsTouch::drag(*_space, _touchJoint, vec(at));
}

void GateMinigame::onMouseUp() {
  if (_space) PhysicsTouch::release(*_space, _touchJoint);
}

// ---- Each frame.

void GateMinigame::update() {
  GpuScreen::update();
  if (!isRunning || !_space) return;
  _space->step(PhysicsTouch::stepTime(_space->stepsTaken()), kVelocityIterations, kPositionIterations);
  drawBodies();
  auto record = area.lock();
  // _linkLeft is empty when the chain could not be built, and the positions are then not asked
  // for.
  if (record && !record->hasSolved && _linkLeft &&
      isOpen(_space->position(_linkLeft), _space->position(_linkRight)))
    win();
  // A world cleared by the win's screen change has nothing to sound.
  if (!_space) return;
  // With a latch in hand this is the velocity of its slider, because that is the body
  // onMouseDown() attached.
  const rt::physics::Vec v = _space->velocity(_space->heldBody(_touchJoint));
  checkForMove(v.x, v.y);
}

void GateMinigame::drawBodies() {
  // Positions flow one way, from body to picture; moving an image elsewhere has no effect beyond
  // the next frame.
  for (const DrawnBody& d : _graphicBodyLookup) {
    const rt::physics::Vec p = _space->position(d.body);
    d.image->setX(p.x);
    d.image->setY(p.y);
    d.image->setRotation(_space->angle(d.body) + d.turn);
  }
}

void GateMinigame::win() {
  // Set first, so later frames fail the hasSolved test in update() and the page opens once. The
  // joint is then released, even in the middle of a drag.
  if (auto record = area.lock()) record->hasSolved = true;
  _space->setActive(_touchJoint, false);
  graphic->setTouchable(false);
  showExamineBox({kWinPage});
}

// ---- Building the world.

void GateMinigame::buildWorld() {
  _space = std::make_unique<rt::physics::World>(kGravity);
  _space->setDrag(kLinearDrag, kAngularDrag);
  _touchJoint = _space->addTouchJoint(kTouch);
  _graphicBodyLookup.clear();
  links_.clear();
  std::vector<std::shared_ptr<rt::gpu::Image>> images;
  for (int n = 1; n <= kLinks; ++n)
    images.push_back(_gamePlayer->getImage(kLinkImagePrefix + std::to_string(n)));
  // All nine images are checked before any body is made, because bodyAt() reads its image without
  // a test and the links need both latches. If one is missing, the world still runs, with walls
  // only.
  bool complete = _gamePlayer->getImage(kLinkLeftImage) && _gamePlayer->getImage(kLinkRightImage);
  for (const auto& image : images) complete = complete && image;
  if (complete) {
    buildLatches();
    buildLinks(images);
  } else {
    rt::trace("[GateMinigame.buildWorld] the game layer lacks a latch or a link; the chain is not built");
  }
  buildWalls();
}

// The two turns serve different ends: turn is added to the image's rotation to set the body's
// starting angle, and drawnTurn is added to the body's angle at each drawing. With a half turn for
// both, a link is drawn a full turn from its original rotation, so it looks unchanged.
rt::physics::Body GateMinigame::bodyAt(const std::shared_ptr<rt::gpu::Image>& image, double turn,
                                       double drawnTurn) {
  const auto body =
      _space->addBody(rt::physics::BodyType::Dynamic, {image->x(), image->y()}, image->rotation() + turn);
  _graphicBodyLookup.push_back({image, body, drawnTurn});
  return body;
}

void GateMinigame::buildLatches() {
  const auto latch = [this](const char* path, double side, rt::physics::Body& latchBody,
                            rt::physics::Body& slider) {
    latchBody = bodyAt(_gamePlayer->getImage(path), 0, 0);
    // The latch can slide but never tilt, which keeps its circle and its weld point level with its
    // origin.
    _space->lockRotation(latchBody);
    _space->addCircle(latchBody, {side * kLatchCircleOffset, 0}, kLatchRadius, kLight, kLatchFilter);
    const rt::physics::Vec at = _space->position(latchBody);
    // For the left latch side is -1, so at x = -200 its slider is created at x = -255. The slider
    // shares the walls' filter; the latch's large circle has a filter of its own.
    slider = _space->addBody(rt::physics::BodyType::Dynamic, {at.x + side * kSliderOffset, at.y}, 0);
    _space->addCircle(slider, {0, 0}, kSliderRadius, kHeavy, kWallFilter);
  };
  latch(kLinkLeftImage, -1, _linkLeft, _linkLeftSlider);
  latch(kLinkRightImage, 1, _linkRight, _linkRightSlider);
  // The weld points match the offsets used to place the sliders, so for an unrotated latch the two
  // anchors already coincide and the chain starts without a jerk.
  _space->addWeld(_linkLeft, {-kSliderOffset, 0}, _linkLeftSlider, {0, 0});
  _space->addWeld(_linkRight, {kSliderOffset, 0}, _linkRightSlider, {0, 0});
}

void GateMinigame::buildLinks(const std::vector<std::shared_ptr<rt::gpu::Image>>& images) {
  for (int n = 1; n <= kLinks; ++n) {
    const bool odd = n % 2 == 1;
    // Every link's picture is drawn as its body is made, a half turn from
    // the body: the first link too, or its picture would flip on the
    // first frame (docs/physics.md).
    const auto body = bodyAt(images[static_cast<std::size_t>(n - 1)], kHalfTurn, kHalfTurn);
    const double hw = odd ? kOddHalfWidth : kEvenHalfWidth;
    // An odd link runs from -5 to 60, giving a box centred at 27.5 with a half height of 32.5; an
    // even one runs from -20 to 45, centred at 12.5 with the same half height.
    const double top = odd ? kOddTop : kEvenTop, bottom = odd ? kOddBottom : kEvenBottom;
    _space->addBox(body, {0, (top + bottom) / 2}, hw, (bottom - top) / 2, 0, kLight,
                   odd ? kOddLinkFilter : kEvenLinkFilter);
    if (n == 1) {
      _space->addPivot(_linkLeft, {0, 0}, body, {0, 0});
    } else {
      // The hanging point belongs to the link above, which has the opposite parity: link 2 hangs
      // 48 along link 1, and link 3 hangs 33 along link 2.
      const bool previousOdd = !odd;
      _space->addPivot(links_.back(), {0, previousOdd ? kOddNext : kEvenNext}, body, {0, 0});
    }
    // Added only after the pivot is made, since links_.back() must still be the previous link
    // there.
    links_.push_back(body);
  }
  // The last link is number 7, hence the odd offset; an even kLinks would need kEvenNext here.
  // This pivot closes the chain between the two latches.
  _space->addPivot(links_.back(), {0, kOddNext}, _linkRight, {0, 0});
}

void GateMinigame::buildWalls() {
  const auto walls = _physicsData ? _physicsData->group(kLayoutGroup) : nullptr;
  // On this return _wallBody stays empty and the rest of the world is kept.
  if (!walls || !placeable(*walls)) {
    rt::trace("[GateMinigame.buildWalls] no group", kLayoutGroup, "in", kLayoutPath,
              "; the gate has no walls");
    return;
  }
  _wallBody = _space->addBody(rt::physics::BodyType::Static, {walls->x, walls->y}, 0);
  addLayoutShapes(*_space, _wallBody, *walls, BoxPlacement::FromCorner, false, kHeavy, kWallFilter);
}

// ---- The pages and the sounds.

void GateMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  // Pairs with the setTouchable(false) in enterStart(): the chain already moves while the
  // instructions are read, but it cannot be grabbed.
  if (page == kIntroLastPage) graphic->setTouchable(true);
  if (page != kWinPage || !screenManager) return;
  const auto& crossroads = ZMAreas::AREA_C_Crossroads;
  // The video screen is given the crossroads as the screen to follow, or null if that area does
  // not exist.
  screenManager->replaceScreen(
      std::make_shared<VideoScreen>(ZMVideos::GATE, crossroads ? crossroads->screen : nullptr));
}

void GateMinigame::playMoveSound(double speed) {
  // The chance is drawn afresh on each call, so about three starts in ten are heard. The second
  // argument grows with speed: 20 gives 0.3.
  if (rt::random().next() < kSoundChance)
    playVariantSound(std::string(kAudioPath) + kLatchSound, 0.1 + speed / 100);
}
