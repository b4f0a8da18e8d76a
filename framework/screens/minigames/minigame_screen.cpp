// MinigameScreen, in sections: the end; the life cycle; registering parts;
// grab, drag and release; the return home and the bounds pull; the
// operations.
#include "framework/screens/minigames/minigame_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/audio/sfx.h"
#include "library/audio/audio.h"
#include "library/maths/vector_2d.h"
#include "library/screens/screen_manager.h"
#include "library/utils/functions/average_array.h"
#include "runtime/core/trace.h"

namespace {

// The touch in the space of the image's parent (the game layer's own
// space); in global space when the image has no parent.
rt::Point touchInParentSpace(const rt::gpu::Image& image, const rt::gpu::Touch& touch) {
  auto parent = image.parent();
  return parent ? touch.getLocation(*parent) : rt::Point{touch.globalX, touch.globalY};
}

// One axis of a live point, held weakly: a tween on it ends quietly once
// nothing holds the point any more.
rt::TweenTarget axisOf(const std::shared_ptr<rt::Point>& point, double rt::Point::*axis) {
  std::weak_ptr<rt::Point> weak = point;
  return rt::TweenTarget{[weak, axis]() -> double {
                           auto p = weak.lock();
                           return p ? (*p).*axis : 0.0;
                         },
                         [weak, axis](double v) {
                           if (auto p = weak.lock()) (*p).*axis = v;
                         },
                         [weak]() { return !weak.expired(); }};
}

}  // namespace

MinigameScreen::~MinigameScreen() {
  for (auto& [path, tween] : _tweenLookup) tween.stop();
}

// ---- The end.

void MinigameScreen::endMinigame(std::optional<MinigameResult> data) {
  if (!screenManager) {
    rt::trace("[MinigameScreen.endMinigame] the game is not on show; nothing to end", traceName());
    return;
  }
  if (onComplete) {
    // A copy: the callback may set onComplete anew while it runs.
    const CompleteFunction report = onComplete;
    report(data, *screenManager);
    return;
  }
  if (goBackTheWayItCame()) return;
  auto record = area.lock();
  if (record && !record->isMainArea()) {
    auto parent = parentArea();
    if (parent && parent->screen) {
      screenManager->replaceScreen(parent->screen);
      return;
    }
    rt::trace("[MinigameScreen.endMinigame] the parent area", record->parentAreaID,
              "has no screen; the game is popped");
  }
  screenManager->popScreen();
}

bool MinigameScreen::goBackTheWayItCame() {
  if (!screenManager) return false;
  const auto below = screenManager->screenBelow();
  const auto& stack = screenManager->screenStack();
  if (!below || stack.empty() || stack.back().get() != this) return false;
  rt::trace("[MinigameScreen.goBackTheWayItCame]", traceName(), "was opened over", below->traceName(),
            "; back to it");
  screenManager->popScreen();
  return true;
}

void MinigameScreen::onClickBack() {
  if (!screenManager || !screenManager->screenBelow()) {
    AreaScreen::onClickBack();
    return;
  }
  Audio::sfx->playShortAudioID(Sfx::MOVE_DIRECTION_SELECT);
  // Set before the pop: the screen below arrives within it.
  _leftByBackButton = true;
  if (!goBackTheWayItCame()) _leftByBackButton = false;
}

// ---- The life cycle.

void MinigameScreen::enterFinish(const Ptr& oldScreen) {
  _leftByBackButton = false;
  AreaScreen::enterFinish(oldScreen);
  if (!_gamePlayer || loadFailed()) return;
  _gamePlayer->enableTouch();
  _gamePlayer->graphic->setTouchable(true);
}

void MinigameScreen::exitStart(const Ptr& newScreen) {
  // No release can come once the layer stops taking touches; letting go
  // first also keeps the held look out of a snapshot taken on the way out.
  letGo();
  AreaScreen::exitStart(newScreen);
  if (!_gamePlayer) return;
  _gamePlayer->disableTouch();
  _gamePlayer->onTouch.removeAll();
  _gamePlayer->graphic->setTouchable(false);
}

void MinigameScreen::exitFinish(const Ptr& newScreen) {
  AreaScreen::exitFinish(newScreen);
  for (auto& [path, tween] : _tweenLookup) tween.stop();
  _draggables.clear();
  _positionLookup.clear();
  _dataLookup.clear();
  _targetsLookup.clear();
  _moveToTopLookup.clear();
  _tweenLookup.clear();
  _startLookup.clear();
}

void MinigameScreen::update() {
  AreaScreen::update();
  if (isRunning && _bounds) pullIntoBounds();
}

void MinigameScreen::saveGame() {}

void MinigameScreen::checkForStoryProgression() {}

// ---- Registering parts.

void MinigameScreen::addDraggable(const std::string& path, Targets targets, std::any data, bool moveToTop) {
  auto image = _gamePlayer ? _gamePlayer->getImage(path) : nullptr;
  if (!image) {
    rt::trace("[MinigameScreen.addDraggable] the game layer has drawn no image at", path, traceName());
    return;
  }
  stopReturn(path);
  auto point = std::make_shared<rt::Point>(rt::Point{image->x(), image->y()});
  _draggables.insert(path);
  _positionLookup[path] = point;
  _startLookup[path] = *point;
  _targetsLookup[path] = std::move(targets);
  _dataLookup[path] = std::move(data);
  _moveToTopLookup[path] = moveToTop;
  _gamePlayer->onTouch.add(this, [this](const std::string& touched, const rt::gpu::Touch& touch) {
    onTouchDraggable(touched, touch);
  });
  _gamePlayer->setOverridePosition(std::move(point), path);
}

void MinigameScreen::removeDraggable(const std::string& path) {
  if (isHeld(path)) letGo();
  stopReturn(path);
  _draggables.erase(path);
  _positionLookup.erase(path);
  _targetsLookup.erase(path);
  _dataLookup.erase(path);
  _moveToTopLookup.erase(path);
  _startLookup.erase(path);
}

// ---- Grab, drag and release.

void MinigameScreen::onTouchDraggable(const std::string& path, const rt::gpu::Touch& touch) {
  if (!_draggables.contains(path)) return;
  switch (touch.phase) {
    case rt::gpu::TouchPhase::Began:
      onDraggableMouseDown(path, touch);
      break;
    case rt::gpu::TouchPhase::Moved:
      onDraggableMouseMove(path, touch);
      break;
    case rt::gpu::TouchPhase::Ended:
      onDraggableMouseUp(path, touch);
      break;
    default:
      break;
  }
}

void MinigameScreen::onDraggableMouseDown(const std::string& path, const rt::gpu::Touch& touch) {
  // One part at a time: a second finger's grab would leave the first part
  // enlarged and grey, and it would never go home.
  if (!_draggingEnabled || _currentDraggablePath) return;
  auto image = _gamePlayer && _draggables.contains(path) ? _gamePlayer->getImage(path) : nullptr;
  if (!image) return;
  _currentDraggable = image;
  _currentDraggablePath = path;
  stopReturn(path);
  if (auto raise = _moveToTopLookup.find(path); raise != _moveToTopLookup.end() && raise->second)
    image->raiseToTop();
  scaleDrawing(path, *image, kGrabScale);
  image->setColor(kGrabTint);
  const rt::Point at = touchInParentSpace(*image, touch);
  _prevX = at.x;
  _prevY = at.y;
  _touchX = at.x - image->x();
  _touchY = at.y - image->y();
  _isMoving = false;
}

void MinigameScreen::onDraggableMouseMove(const std::string& path, const rt::gpu::Touch& touch) {
  // Only the held part's own touch drags it.
  if (!_currentDraggable || !isHeld(path)) return;
  const rt::Point at = touchInParentSpace(*_currentDraggable, touch);
  if (auto it = _positionLookup.find(path); it != _positionLookup.end()) {
    it->second->x = at.x - _touchX;
    it->second->y = at.y - _touchY;
  }
  checkForMove(at.x - _prevX, at.y - _prevY);
  _prevX = at.x;
  _prevY = at.y;
}

void MinigameScreen::onDraggableMouseUp(const std::string& path, const rt::gpu::Touch& /*touch*/) {
  if (!_currentDraggable || !isHeld(path)) return;
  const auto image = _currentDraggable;
  // The hooks run with nothing held: one may remove the part or end the game.
  letGo();
  const auto targets = _targetsLookup.find(path);
  if (targets != _targetsLookup.end() && targets->second) {
    if (const auto hit = hasHitTarget(image, path))
      onHitTarget(image, path, *hit);
    else
      onMissTarget(image, path);
  } else {
    onReleaseDragable(image, path);
  }
}

void MinigameScreen::letGo() {
  if (!_currentDraggablePath) return;
  if (_currentDraggable) {
    scaleDrawing(*_currentDraggablePath, *_currentDraggable, 1 / kGrabScale);
    _currentDraggable->setColor(kNoTint);
  }
  _currentDraggable.reset();
  _currentDraggablePath.reset();
}

void MinigameScreen::scaleDrawing(const std::string& path, rt::gpu::Image& image, double factor) {
  // The game layer sets each image's matrix on every draw, so the scale
  // goes into the part's own extra transform, which the layer applies last;
  // the live position then sets the translation. The image is scaled too,
  // so the change shows before the next draw.
  image.setScaleX(image.scaleX() * factor);
  image.setScaleY(image.scaleY() * factor);
  if (auto* m = extraTransform(_gamePlayer.get(), path)) {
    m->a *= factor;
    m->b *= factor;
    m->c *= factor;
    m->d *= factor;
  }
}

void MinigameScreen::onReleaseDragable(const std::shared_ptr<rt::gpu::Image>& /*image*/,
                                       const std::string& /*path*/) {}

void MinigameScreen::onHitTarget(const std::shared_ptr<rt::gpu::Image>& /*image*/,
                                 const std::string& /*path*/, rt::Point /*target*/) {}

void MinigameScreen::onMissTarget(const std::shared_ptr<rt::gpu::Image>& /*image*/, const std::string& path) {
  returnHome(path);
}

void MinigameScreen::playMoveSound(double /*speed*/) {}

// ---- The return home and the bounds pull.

void MinigameScreen::returnHome(const std::string& path) {
  const auto home = _startLookup.find(path);
  if (home == _startLookup.end()) return;
  stopReturn(path);
  auto tween = slidePart(path, home->second, kReturnSeconds, [this, path] { _tweenLookup.erase(path); });
  if (tween) _tweenLookup[path] = std::move(tween);
}

rt::TweenHandle MinigameScreen::slidePart(const std::string& path, rt::Point to, double seconds,
                                          std::function<void()> done) {
  const auto position = _positionLookup.find(path);
  if (position == _positionLookup.end() || !position->second) return {};
  const auto& point = position->second;
  rt::TweenOptions options;
  options.life = lifetime().token();
  options.onComplete = std::move(done);
  return rt::tweens().to({axisOf(point, &rt::Point::x), axisOf(point, &rt::Point::y)}, {to.x, to.y}, seconds,
                         rt::Ease::QuadInOut, std::move(options));
}

void MinigameScreen::stopReturn(const std::string& path) {
  if (auto it = _tweenLookup.find(path); it != _tweenLookup.end()) {
    it->second.stop();
    _tweenLookup.erase(it);
  }
}

void MinigameScreen::pullIntoBounds() {
  // Inside takes in the left and top edges and leaves out the right and
  // bottom ones; a part outside goes half-way to the nearest point of the
  // rectangle (edges included).
  const rt::Rectangle& r = *_bounds;
  for (const auto& path : _draggables) {
    if (isHeld(path)) continue;
    const auto it = _positionLookup.find(path);
    if (it == _positionLookup.end() || !it->second) continue;
    rt::Point& p = *it->second;
    if (r.contains(p.x, p.y)) continue;
    const double nearestX = std::max(r.left(), std::min(p.x, r.right()));
    const double nearestY = std::max(r.top(), std::min(p.y, r.bottom()));
    p.x += (nearestX - p.x) / 2;
    p.y += (nearestY - p.y) / 2;
  }
}

// ---- The operations.

std::optional<rt::Point> MinigameScreen::hasHitTarget(const std::shared_ptr<rt::gpu::Image>& image,
                                                      const std::string& path) {
  const auto targets = _targetsLookup.find(path);
  if (!image || targets == _targetsLookup.end() || !targets->second) return std::nullopt;
  for (const rt::Point& target : *targets->second)
    if (imageToPointDist(*image, target.x, target.y) < _targetRadius) return target;
  return std::nullopt;
}

double MinigameScreen::imageToPointDist(const rt::gpu::Image& image, double x, double y) {
  const double dx = image.x() - x;
  const double dy = image.y() - y;
  return std::sqrt(dx * dx + dy * dy);
}

void MinigameScreen::checkForMove(double dx, double dy) {
  const double s = dx * dx + dy * dy;
  if (_isMoving && s < _minSpeedSqr) {
    _isMoving = false;
  } else if (!_isMoving && s > _maxSpeedSqr) {
    _isMoving = true;
    playMoveSound(std::sqrt(s));
  }
}

bool MinigameScreen::moveChangingDirection(double mx, double my) {
  Vector2D mean(averageArray(_moveXList), averageArray(_moveYList));
  Vector2D step(mx, my);
  mean.normalisedMod();
  step.normalisedMod();
  _moveXList.push_back(mx);
  _moveYList.push_back(my);
  for (auto* steps : {&_moveXList, &_moveYList})
    if (steps->size() > kMoveSteps)
      steps->erase(steps->begin(), steps->end() - static_cast<std::ptrdiff_t>(kMoveSteps));
  // No steps kept or a zero step: not-a-number, which compares false.
  return mean.dotProduct(step) < kTurnDot;
}
