/*
 * Runs a puzzle of four draggable keys and two holes, where a key in a hole is shown by a frame of
 * the hole's timeline while its own image waits far to the right. A drop on a hole records the
 * key, shows its frame and tests the pair; the right pair marks the area solved and walks into the
 * office. Pressing a filled hole reverses the drop and hands the key to the ordinary drag code,
 * with the rest of that touch redirected to it. The recorded keys, the frames and the shifted
 * positions must change together, or a key would be seen twice or not at all.
 */
#include "game/screens/minigames/key_minigame.h"

#include "framework/data/game_data.h"
#include "framework/screens/area/walking_transition.h"
#include "game/screens/minigames/puzzle_steps.h"
#include "game/zm_areas.h"

KeyMinigame::KeyMinigame() { _targetRadius = kHoleRadius; }

void KeyMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  _hole1Key.reset();
  _hole2Key.reset();
  takeOutTouch_.reset();
  // openDoor sets this flag and turns dragging off, so both are put back for a new visit.
  opened_ = false;
  _draggingEnabled = true;
  if (!_gamePlayer) return;
  _gamePlayer->stopAtFrame(kEmptyFrame, kHole1);
  _gamePlayer->stopAtFrame(kEmptyFrame, kHole2);
  renderAll();
  // Key n takes entry n - 1 of the frame table: key 1 shows as frame 4 and key 4 as frame 5. The
  // frame travels with the draggable as its data, and onHitTarget reads it back.
  for (int n = 1; n <= kKeyCount; ++n)
    addDraggable(keyPath(n), std::vector<rt::Point>{kHole1Point, kHole2Point},
                 KeyData{kKeyFrames[static_cast<std::size_t>(n - 1)]}, true);
}

void KeyMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (!loadFailed()) showExamineBox(kIntroPages);
}

void KeyMinigame::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  for (int n = 1; n <= kKeyCount; ++n) removeDraggable(keyPath(n));
  _hole1Key.reset();
  _hole2Key.reset();
  takeOutTouch_.reset();
}

// Calls come in pairs, +kAway on going into a hole and -kAway on coming out, so a key at x 10 goes
// to 2010 and back. A key with no live point is left alone.
void KeyMinigame::shiftKey(const std::string& key, double dx) {
  if (const auto point = _positionLookup.find(key); point != _positionLookup.end()) point->second->x += dx;
}

void KeyMinigame::onTouchDraggable(const std::string& path, const rt::gpu::Touch& touch) {
  if (takeOutTouch_ && *takeOutTouch_ == touch.id && touch.phase != rt::gpu::TouchPhase::Began) {
    // The touch stays on the hole's image, so its moves and its end name
    // the hole: they belong to the key it took out.
    if (touch.phase == rt::gpu::TouchPhase::Ended) takeOutTouch_.reset();
    // With no drag under way the event is dropped; it still must not reach the base, which would
    // be told of the hole instead of the key.
    if (!_currentDraggablePath) return;
    const std::string key = *_currentDraggablePath;
    if (touch.phase == rt::gpu::TouchPhase::Moved) onDraggableMouseMove(key, touch);
    if (touch.phase == rt::gpu::TouchPhase::Ended) onDraggableMouseUp(key, touch);
    return;
  }
  if (touch.phase == rt::gpu::TouchPhase::Began) {
    for (int hole : {1, 2}) {
      // The prefix test also accepts the path of anything nested under the hole's name. An empty
      // hole falls through to the base.
      if (path.starts_with(holeName(hole)) && keyIn(hole)) {
        takeOut(hole, path, touch);
        return;
      }
    }
  }
  MinigameScreen::onTouchDraggable(path, touch);
}

void KeyMinigame::takeOut(int hole, const std::string& /*path*/, const rt::gpu::Touch& touch) {
  if (!_draggingEnabled || _currentDraggablePath || !_gamePlayer) return;
  // The caller has checked that the hole is filled. The name is copied because the hole's record
  // is emptied below, before the key is grabbed.
  const std::string key = *keyIn(hole);
  shiftKey(key, -kAway);
  // The grab takes its offset from where the image is drawn, which is still
  // out of sight until the next drawing: it is put at its live place first,
  // so that the key follows the finger from where it came out.
  if (const auto image = _gamePlayer->getImage(key); image && _positionLookup.contains(key))
    image->setX(_positionLookup[key]->x);
  keyIn(hole).reset();
  _gamePlayer->stopAtFrame(kEmptyFrame, holeName(hole));
  onDraggableMouseDown(key, touch);
  // The touch is remembered just when the grab succeeded, since onTouchDraggable forwards its
  // later events to the dragged key.
  if (_currentDraggablePath && *_currentDraggablePath == key) takeOutTouch_ = touch.id;
}

void KeyMinigame::onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                              rt::Point target) {
  MinigameScreen::onHitTarget(image, path, target);
  if (!_gamePlayer || opened_) return;
  // The sign of y tells the holes apart: the upper one is at -126.5 and the lower one at 155.15.
  const int hole = target.y < 0 ? 1 : 2;
  if (const auto old = keyIn(hole); old && *old != path) {
    // The displaced key is brought back from its hidden place first, so that its way home starts
    // in view.
    shiftKey(*old, -kAway);
    MinigameScreen::onMissTarget(_gamePlayer->getImage(*old), *old);  // it slides home
  }
  keyIn(hole) = path;
  shiftKey(path, kAway);
  const auto data = _dataLookup.find(path);
  // The pointer form of any_cast gives null for data of another type instead of throwing, and the
  // hole then keeps its frame.
  const auto* key = data != _dataLookup.end() ? std::any_cast<KeyData>(&data->second) : nullptr;
  if (key) _gamePlayer->stopAtFrame(key->keyFrame, holeName(hole));
  playVariantSound(std::string(kAudioPath) + kInSound);
  if (_hole1Key == kUpperKey && _hole2Key == kLowerKey) openDoor();
}

void KeyMinigame::openDoor() {
  opened_ = true;
  _draggingEnabled = false;
  // The solved mark is set before the office is looked up, so it holds even when there is no
  // screen to walk into.
  if (const auto record = area.lock()) record->hasSolved = true;
  const auto from =
      GameData::areaList ? GameData::areaList->byID(ZMAreas::ID_AREA_L_Outside_Office) : nullptr;
  const auto office = GameData::areaList ? GameData::areaList->byID(ZMAreas::ID_AREA_M_Office) : nullptr;
  if (from && Audio::ambient) {
    const auto sound = from->pathAudio.find(ZMAreas::ID_AREA_M_Office);
    if (sound != from->pathAudio.end()) Audio::ambient->playShortAudioFile(sound->second);
  }
  if (!office || !office->screen || !screenManager) {
    rt::trace("[KeyMinigame.onHitTarget] no office screen to walk into");
    return;
  }
  screenManager->replaceScreen(office->screen, std::make_shared<WalkingTransition>());
}

void KeyMinigame::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  replaceByArea(screenManager, newArea, "KeyMinigame");
}
