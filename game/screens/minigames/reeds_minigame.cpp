/*
 * Runs a puzzle in which reeds are turned about their positions until all of them lean far enough.
 * Entry sets the flipper's visibility and draws the layer, and arrival makes the reeds draggable.
 * A press stores the finger's angle, each move turns the held reed by the change in that angle,
 * and a release tests all the reeds. When the test passes, the win pages open, and handling the
 * win page hides the flipper and finds the clue. The clue's state decides whether the introduction
 * and the win can appear.
 */
#include "game/screens/minigames/reeds_minigame.h"

#include <cmath>
#include <numbers>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "game/screens/minigames/puzzle_steps.h"
#include "game/zm_clues.h"

double ReedsMinigame::wrapStep(double step) {
  // The angle from atan2 jumps where it passes pi. From 3.1 to -3.1 the raw step is -6.2, and
  // adding 2 pi gives about 0.083, the small turn really made.
  if (step > std::numbers::pi) return step - 2 * std::numbers::pi;
  if (step < -std::numbers::pi) return step + 2 * std::numbers::pi;
  return step;
}

bool ReedsMinigame::flippersFound() {
  const auto clue = GameData::clueList ? GameData::clueList->byID(ZMClues::ID_FLIPPERS) : nullptr;
  return clue && clue->hasFound;
}

void ReedsMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  // The flag is set before renderAll, so that this drawing already follows it.
  if (_gamePlayer) _gamePlayer->setVisible(!flippersFound(), kFlipper);
  renderAll();
}

void ReedsMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (loadFailed()) return;
  for (int n = 1; n <= kReedCount; ++n) addDraggable(reedPath(n));
  if (!flippersFound()) showExamineBox(kIntroPages);
}

void ReedsMinigame::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  for (int n = 1; n <= kReedCount; ++n) removeDraggable(reedPath(n));
}

void ReedsMinigame::update() {}

void ReedsMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  if (page == kIntroPage) {
    if (_gamePlayer) _gamePlayer->graphic->setTouchable(true);
    graphic->setTouchable(true);
  }
  if (page == kWinPage) {
    // Nothing draws the layer again while the puzzle shows (a drawing would
    // also turn every reed back), so the drawn flipper is hidden itself; the
    // layer's own flag keeps it hidden when the departure draws once more.
    if (_gamePlayer) {
      if (const auto flipper = _gamePlayer->getImage(kFlipper)) flipper->setVisible(false);
      _gamePlayer->setVisible(false, kFlipper);
    }
    if (GameData::clueList) GameData::clueList->findClue(ZMClues::ID_FLIPPERS);
  }
}

void ReedsMinigame::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  replaceByArea(screenManager, newArea, "ReedsMinigame");
}

double ReedsMinigame::angleOf(const rt::gpu::Touch& touch) const {
  // The caller must have checked holding first, as the current draggable is used without a test.
  // The touch is taken into the parent's space because the reed's x and y are given there.
  const auto parent = _currentDraggable->parent();
  const rt::Point at = parent ? touch.getLocation(*parent) : rt::Point{touch.globalX, touch.globalY};
  return std::atan2(at.y - _currentDraggable->y(), at.x - _currentDraggable->x());
}

void ReedsMinigame::onDraggableMouseDown(const std::string& path, const rt::gpu::Touch& touch) {
  MinigameScreen::onDraggableMouseDown(path, touch);
  // Without this starting angle the first move would turn the reed by the difference from an old
  // one.
  if (holding(path)) _angle = angleOf(touch);
}

void ReedsMinigame::onDraggableMouseMove(const std::string& path, const rt::gpu::Touch& touch) {
  if (!holding(path)) return;
  const double a = angleOf(touch);
  _currentDraggable->setRotation(_currentDraggable->rotation() + wrapStep(a - _angle));
  _angle = a;
  const auto parent = _currentDraggable->parent();
  const rt::Point at = parent ? touch.getLocation(*parent) : rt::Point{touch.globalX, touch.globalY};
  checkForMove(at.x - _prevX, at.y - _prevY);
  _prevX = at.x;
  _prevY = at.y;
}

bool ReedsMinigame::allAside() const {
  if (!_gamePlayer) return false;
  for (int n = 1; n <= kReedCount; ++n) {
    const auto reed = _gamePlayer->getImage(reedPath(n));
    // A missing image counts as not aside, so a win needs all twelve reeds. A rotation of -0.4
    // passes; exactly 0.3 doesn't.
    if (!reed || std::abs(reed->rotation()) <= kAsideAngle) return false;
  }
  return true;
}

void ReedsMinigame::onDraggableMouseUp(const std::string& path, const rt::gpu::Touch& touch) {
  // Tested before the base handles the release, because holding reads the current draggable.
  if (holding(path) && !flippersFound() && allAside()) {
    showExamineBox(kWinPages);
    if (Audio::sfx) Audio::sfx->playShortAudioID(Sfx::UPDATE_CLUE);
  }
  MinigameScreen::onDraggableMouseUp(path, touch);
}

void ReedsMinigame::playMoveSound(double speed) {
  // A step of 20 plays at 0.1 + 20 / 40 = 0.6.
  playVariantSound(std::string(kAudioPath) + kMoveSound, moveVolume(speed));
}
