// CogsMinigame. Sections: the life cycle; the handle; the spares; the door;
// helpers.
#include "game/screens/minigames/cogs/cogs_minigame.h"

#include <cmath>

#include "framework/data/areas/area_list.h"
#include "framework/data/game_data.h"
#include "game/zm_areas.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/random.h"
#include "runtime/core/trace.h"

using rt::gpu::TouchEvent;
using rt::gpu::TouchPhase;

CogsMinigame::~CogsMinigame() { stopMoveBacks(); }

// ---- The life cycle.

void CogsMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  if (loadFailed() || !_gamePlayer) return;
  _gamePlayer->graphic->setTouchable(true);
  renderAll();

  dropBoard();
  for (const rt::Point& p : kPinsListed)
    _pins.push_back(std::make_shared<Pin>(Pin{p.x + kPinShift.x, p.y + kPinShift.y}));
  cogStore_.reserve(std::size(kCogs));
  for (const CogRow& row : kCogs) addCog(row);
  unspun_.reserve(_cogs.size());

  if (_handleCog) {
    _handleCog->minAngle = kHandleMin;
    _handleCog->maxAngle = kHandleMax;
    _handleCog->graphic->onTouch.add(this, [this](TouchEvent& e) {
      if (e.getTouch(*e.currentTarget(), TouchPhase::Began)) {
        _touchingHandle = true;
        e.stopPropagation();
      }
    });
  }
  if (_latchCog) {
    _latchCog->minAngle = kLatchMin;
    _latchCog->maxAngle = kLatchMax;
    _latchCog->triggerAngle = kLatchTrigger;
    _latchCog->triggerCallback = [this] { onOpenLatch(); };
  }
  graphic->onTouch.add(this, [this](TouchEvent& e) { onScreenTouch(e); });
}

void CogsMinigame::addCog(const CogRow& row) {
  auto image = _gamePlayer->getImage(row.path);
  if (!image) {
    rt::trace("[CogsMinigame.addCog] the game layer has drawn no cog at", row.path);
    return;
  }
  image->setTouchable(true);
  cogStore_.push_back(std::make_unique<Cog>(image, image->x(), image->y(), row.radius));
  Cog* cog = cogStore_.back().get();
  _imageCogLookup[image.get()] = cog;
  _cogs.push_back(cog);
  if (row.spare) {
    image->onTouch.add(this, [this, cog](TouchEvent& e) {
      if (e.getTouch(*e.currentTarget(), TouchPhase::Began)) onCogMouseDown(*cog);
      if (e.getTouch(*e.currentTarget(), TouchPhase::Ended) && _movingCog == cog) onCogMouseUp();
    });
  }
  const std::string_view path = row.path;
  if (path == kHandlePath) _handleCog = cog;
  if (path == kLatchPath) _latchCog = cog;
}

void CogsMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (loadFailed()) return;
  showExamineBox({std::begin(kIntroPages), std::end(kIntroPages)});
}

void CogsMinigame::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  graphic->onTouch.remove(this);
  stopMoveBacks();
  dropBoard();
}

void CogsMinigame::exitFinish(const Ptr& newScreen) { MinigameScreen::exitFinish(newScreen); }

void CogsMinigame::update() {}

void CogsMinigame::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  if (!newArea || !newArea->screen || !screenManager) {
    rt::trace("[CogsMinigame.handleWalkToNewArea] no screen to go to", newArea ? newArea->name : "");
    return;
  }
  screenManager->replaceScreen(newArea->screen);
}

// ---- The handle.

void CogsMinigame::onScreenTouch(TouchEvent& e) {
  if (const auto* moved = e.getTouch(*graphic, TouchPhase::Moved)) {
    if (_touchingHandle)
      onHandleMove(*moved);
    else if (_movingCog)
      onCogMove(*moved);
  }
  if (e.getTouch(*graphic, TouchPhase::Ended)) _touchingHandle = false;
}

void CogsMinigame::onHandleMove(const rt::gpu::Touch& touch) {
  if (!_handleCog) return;
  const auto& image = *_handleCog->graphic;
  const auto parent = image.parent();
  if (!parent) return;
  const rt::Point p = touch.getLocation(*parent);
  // Not brought into one turn: the handle points straight at the finger and
  // its limits cut a large turn back.
  const double a = std::atan2(p.y - image.y(), p.x - image.x()) - _handleCog->angle;
  unspun_.assign(_cogs.begin(), _cogs.end());
  if (_handleCog->spinCog(a, _cogs, unspun_)) {
    if (rt::random().next() > kTurnSoundChance) playSound(kTurningSound);
  } else {
    rattle(a);
  }
}

void CogsMinigame::rattle(double a) {
  auto& picture = *_handleCog->graphic;
  if (_latchClockwise && a > 0) {
    _latchClockwise = false;
    picture.setRotation(picture.rotation() + kRattleRadians);
    playSound(kDoorhandleForward);
  } else if (!_latchClockwise && a < 0) {
    _latchClockwise = true;
    picture.setRotation(picture.rotation() - kRattleRadians);
    playSound(kDoorhandleBack);
  }
}

// ---- The spares.

void CogsMinigame::onCogMouseDown(Cog& cog) {
  _movingCog = &cog;
  cog.graphic->raiseToTop();
  cog.dAngle = 0;
  if (cog.pin) cog.pin->occupied = false;
}

void CogsMinigame::onCogMove(const rt::gpu::Touch& touch) {
  const rt::Point p = touch.getLocation(*_gamePlayer->graphic);
  _movingCog->x = p.x;
  _movingCog->y = p.y;
  _movingCog->updateGraphic();
}

std::shared_ptr<Pin> CogsMinigame::checkForPin(const Cog& cog) const {
  std::shared_ptr<Pin> best;
  double bestDistance = cog.radiusSquared;
  for (const auto& pin : _pins) {
    if (pin->occupied) continue;
    const double d = pin->distanceToCogSquared(cog);
    if (d < bestDistance) {
      best = pin;
      bestDistance = d;
    }
  }
  return best;
}

void CogsMinigame::onCogMouseUp() {
  Cog& cog = *_movingCog;
  _movingCog = nullptr;
  // The overlap is tested where the spare was let go, not at the pin.
  const auto pin = checkForPin(cog);
  if (pin && !cog.overlapsWithAny(_cogs)) {
    pin->occupied = true;
    cog.pin = pin;
    cog.x = pin->x;
    cog.y = pin->y;
    cog.updateGraphic();
    playSound(kPutDownSounds[rt::random().nextInt(static_cast<int>(std::size(kPutDownSounds)))]);
  } else {
    cog.pin = nullptr;
    cog.x = cog.startX;
    cog.y = cog.startY;
    moveBack(cog);
  }
}

void CogsMinigame::moveBack(Cog& cog) {
  const auto image = cog.graphic;
  image->setTouchable(false);
  if (auto running = _moveBackTweens.find(&cog); running != _moveBackTweens.end()) running->second.stop();
  rt::TweenOptions options;
  options.life = lifetime().token();
  options.onComplete = [this, image, key = &cog] {
    image->setTouchable(true);
    _moveBackTweens.erase(key);
  };
  _moveBackTweens[&cog] =
      rt::tweens().to({rt::prop(image, &rt::gpu::Image::x, &rt::gpu::Image::setX),
                       rt::prop(image, &rt::gpu::Image::y, &rt::gpu::Image::setY)},
                      {cog.startX, cog.startY}, kMoveBackSeconds, rt::Ease::QuadInOut, options);
}

void CogsMinigame::stopMoveBacks() {
  for (auto& [cog, tween] : _moveBackTweens) tween.stop();
  _moveBackTweens.clear();
}

// ---- The door.

void CogsMinigame::onOpenLatch() {
  playSound(kDoorhandleOpen);
  showExamineBox({kOpenPage});
  _touchingHandle = false;
}

void CogsMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  if (page != kOpenPage || !screenManager) return;
  if (auto record = area.lock()) record->hasSolved = true;
  auto treehouse = GameData::areaList ? GameData::areaList->byID(ZMAreas::ID_AREA_K_Treehouse) : nullptr;
  if (!treehouse || !treehouse->screen) {
    rt::trace("[CogsMinigame.handleExamine] no treehouse screen to go up to");
    return;
  }
  screenManager->replaceScreen(treehouse->screen);
}

// ---- Helpers.

void CogsMinigame::playSound(const std::string& name) const {
  if (Audio::sfx) Audio::sfx->playShortAudioFile(_audioPath + name);
}

void CogsMinigame::dropBoard() {
  for (Cog* cog : _cogs) {
    if (cog->graphic) cog->graphic->onTouch.remove(this);
  }
  _movingCog = nullptr;
  _touchingHandle = false;
  _cogs.clear();
  _pins.clear();
  _imageCogLookup.clear();
  _handleCog = _latchCog = nullptr;
  cogStore_.clear();
  unspun_.clear();
}
