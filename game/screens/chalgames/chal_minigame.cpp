// ChalMinigame and ChalDropMinigame. Sections: the guarded late steps; the
// drop family's life cycle; the copy and the pictures.
#include "game/screens/chalgames/chal_minigame.h"

#include <utility>

#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

// ---- The guarded late steps.

void ChalMinigame::later(double ms, std::function<void()> fn) {
  // The lambda holds a raw this, so the timer is given the lifetime token. The isRunning test
  // covers the other case, a screen that still exists but has stopped running.
  rt::setTimeout(
      ms,
      [this, fn = std::move(fn)] {
        if (isRunning) fn();
      },
      lifetime().token());
}

void ChalMinigame::onFrameOnce(std::int32_t frame, const std::string& path, std::function<void()> fn) {
  if (!_gamePlayer) return;
  // The layer stores this listener, so a strong pointer here would make the layer keep itself
  // alive.
  const std::weak_ptr<VrimPlayer> layer = _gamePlayer;
  const rt::LifeToken alive = lifetime().token();
  _gamePlayer->addFrameListener(
      [this, layer, alive, fn = std::move(fn)](const std::string&) {
        // The token comes first because the other two tests read members through this. The last
        // test drops a call from a layer that has since been replaced.
        if (alive.expired() || !isRunning || layer.lock() != _gamePlayer) return;
        fn();
      },
      frame, path);
}

void ChalMinigame::playSound(const std::string& path) {
  if (Audio::sfx) Audio::sfx->playShortAudioFile(path);
}

std::string ChalMinigame::vectorMoviePath(std::string_view stem) {
  return AssetManager::moviePath(std::string(kVectorPuzzleFolder) + std::string(stem));
}

// ---- The stage's pointer.

void ChalMinigame::listenToStage(rt::display::EventType type, StageListener fn) {
  auto* stage = screenManager ? screenManager->display().vectorView->stage() : nullptr;
  if (!stage) {
    rt::trace("[ChalMinigame.listenToStage] the vector layer is on no stage", traceName());
    return;
  }
  // The stage is remembered weakly, so listeners can be removed later without going through
  // screenManager, and removal does nothing once the stage is gone.
  stage_ = stage->weak_from_this();
  const rt::LifeToken alive = lifetime().token();
  // Passing this as the listener's owner is what lets stopListeningToStage remove it by type
  // alone, without keeping the function.
  stage->addEventListener(type, this, [this, alive, fn = std::move(fn)](rt::display::Event& e) {
    if (!alive.expired() && isRunning) fn(e);
  });
}

void ChalMinigame::stopListeningToStage(rt::display::EventType type) {
  if (const auto stage = stage_.lock()) stage->removeEventListener(type, this);
}

void ChalMinigame::stopListeningToStage() {
  using rt::display::EventType;
  // Callers may have only some of the three kinds registered, for instance when a screen leaves
  // before the first press.
  for (EventType type : {EventType::MouseDown, EventType::MouseMove, EventType::MouseUp})
    stopListeningToStage(type);
}

// ---- The drop family's life cycle.

ChalDropMinigame::ChalDropMinigame(Rules rules) : rules_(std::move(rules)) { _targetRadius = rules_.radius; }

void ChalDropMinigame::enterFinish(const Ptr& oldScreen) {
  ChalMinigame::enterFinish(oldScreen);
  if (loadFailed() || !_gamePlayer) return;
  // A showing left during a drawing (Echo's confirm) left grabbing off.
  _draggingEnabled = true;
  // Each arrival registers all four pictures again, because exitStart removes them.
  for (std::size_t i = 0; i < kPictureCount; ++i)
    addDraggable(rules_.pictures[i], std::vector<rt::Point>{rules_.target}, i, true);
  // One copy image serves every later arrival; exitStart only takes it off its parent.
  if (!copy_) copy_ = std::make_shared<rt::gpu::Image>();
  showExamineBox(rules_.arrivalPages);
}

void ChalDropMinigame::exitStart(const Ptr& newScreen) {
  ChalMinigame::exitStart(newScreen);
  for (const char* picture : rules_.pictures) removeDraggable(picture);
  removeCopy();
}

// ---- The copy and the pictures.

std::optional<std::size_t> ChalDropMinigame::pictureIndex(const std::string& path) const {
  // The index is also the position in the frames array and in a game's own parallel arrays, so
  // their order must match that of the pictures.
  for (std::size_t i = 0; i < kPictureCount; ++i)
    if (path == rules_.pictures[i]) return i;
  return std::nullopt;
}

// The result points at the stored position itself, so writing to it moves the picture at the next
// render. It does not own the point: late steps should look it up again, as Echo's does, and not
// keep it across a wait.
rt::Point* ChalDropMinigame::livePoint(const std::string& path) {
  const auto it = _positionLookup.find(path);
  return it == _positionLookup.end() || !it->second ? nullptr : it->second.get();
}

void ChalDropMinigame::showCopy(const rt::gpu::Image& picture, rt::Point at, double from, double to) {
  if (!copy_ || !graphic) return;
  // An earlier fade may still be running on this same image and would go on changing its alpha
  // alongside the new one.
  copyFade_.stop();
  copy_->setTexture(picture.texture());
  copy_->readjustSize();
  // The copy is a child of the screen's graphic and not of the game layer, so the layer's position
  // is added. With the layer at {20, 0}, a point of {100, 50} puts the copy at {120, 50}.
  const rt::Point offset =
      _gamePlayer ? rt::Point{_gamePlayer->graphic->x(), _gamePlayer->graphic->y()} : rt::Point{};
  copy_->setX(at.x + offset.x);
  copy_->setY(at.y + offset.y);
  copy_->setAlpha(from);
  graphic->addChild(copy_);
  rt::TweenOptions options;
  options.life = lifetime().token();
  copyFade_ = rt::tweens().to({rt::prop(copy_, &rt::gpu::Image::alpha, &rt::gpu::Image::setAlpha)}, {to},
                              kCopyFadeSeconds, rt::Ease::QuadInOut, std::move(options));
}

void ChalDropMinigame::removeCopy() {
  // The fade ends before the image leaves its parent. The handle is always there, but the copy may
  // not be if the screen leaves before its first enterFinish.
  copyFade_.stop();
  if (copy_) copy_->removeFromParent();
}

void ChalDropMinigame::picturesHome() {
  for (const char* picture : rules_.pictures) {
    const auto home = _startLookup.find(picture);
    // A picture without a live point or a recorded start is skipped, and one render after the loop
    // shows all the moves together.
    if (rt::Point* point = livePoint(picture); point && home != _startLookup.end()) *point = home->second;
  }
  if (_gamePlayer) _gamePlayer->render();
}

void ChalDropMinigame::drawIdeaAtHome(const std::string& path) {
  rt::Point* point = livePoint(path);
  const auto home = _startLookup.find(path);
  if (!point || home == _startLookup.end() || !_gamePlayer) return;
  *point = home->second;
  // This render puts the picture at its home before its image is fetched and measured.
  _gamePlayer->render();
  if (const auto picture = _gamePlayer->getImage(path)) {
    // Half the picture's size is taken off the home point. A 100 by 60 picture with its home at
    // {200, 150} gets its copy at {150, 120}, and the picture itself then goes to y -850.
    showCopy(*picture, {point->x - picture->width() / 2, point->y - picture->height() / 2}, 0, 1);
  }
  point->y = home->second.y - kAwayLift;
  _gamePlayer->render();
}
