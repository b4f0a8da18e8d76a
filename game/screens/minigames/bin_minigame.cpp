/*
 * Runs the search of the bin, in which pieces are dragged off the designs until the check list
 * equals the true list, or the designs themselves are touched. Both ways open the same pages, and
 * the last of these records the clue and moves the designs away. enterFinish() fills the check
 * list from the starting positions, and later drops update it. Once the clue is found, drops no
 * longer change the list.
 */
#include "game/screens/minigames/bin_minigame.h"

#include <algorithm>

#include "framework/data/game_data.h"
#include "game/screens/minigames/puzzle_steps.h"
#include "game/zm_clues.h"

BinMinigame::BinMinigame() {
  _bounds = rt::Rectangle{kBoundsLeft, kBoundsTop, kBoundsWidth, kBoundsHeight};
  _trueList.fill(true);
  // The arrays are compared whole, and index 0 of the check list stays false because piece ids
  // start at 1.
  _trueList[0] = false;
}

bool BinMinigame::designsFound() {
  const auto clue = GameData::clueList ? GameData::clueList->byID(ZMClues::ID_COSTUME_DESIGNS) : nullptr;
  return clue && clue->hasFound;
}

void BinMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  if (_gamePlayer) {
    _gamePlayer->setVisible(!designsFound(), kDesign);
  }
  renderAll();
}

void BinMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (loadFailed() || !_gamePlayer) return;
  _checkList.fill(false);
  for (int n = 1; n <= kPieceCount; ++n) {
    const std::string path = piecePath(n);
    addDraggable(path, std::nullopt, PieceData{n}, true);
    // Squared distances save the root: a piece at (200, 250) gives 102500, more than 90000, and
    // starts cleared.
    if (const auto image = _gamePlayer->getImage(path))
      _checkList[n] =
          image->x() * image->x() + image->y() * image->y() > kStartClearRadius * kStartClearRadius;
  }
  if (!designsFound()) showExamineBox(kIntroPages);
}

void BinMinigame::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  for (int n = 1; n <= kPieceCount; ++n) removeDraggable(piecePath(n));
}

void BinMinigame::liftDesign(double by) {
  // The new matrix replaces the earlier one, so lifts do not add up: 200 and then 1500 leaves the
  // designs at -1500, not -1700.
  if (_gamePlayer)
    _gamePlayer->setTransform(std::make_shared<rt::Matrix>(rt::Matrix::translation(0, -by)), kDesign);
}

void BinMinigame::onTouchDraggable(const std::string& path, const rt::gpu::Touch& touch) {
  if (path == kDesign && touch.phase == rt::gpu::TouchPhase::Began && !designsFound()) {
    liftDesign(kDesignLift);
    if (const auto image = _gamePlayer ? _gamePlayer->getImage(kDesign) : nullptr) image->raiseToTop();
    showExamineBox(kFoundPages);
    return;
  }
  MinigameScreen::onTouchDraggable(path, touch);
}

int BinMinigame::pieceID(const std::string& path) const {
  const auto data = _dataLookup.find(path);
  if (data == _dataLookup.end()) return 0;
  // The pointer form of any_cast gives null for a record of another type, so a draggable that is
  // no piece yields 0.
  const auto* piece = std::any_cast<PieceData>(&data->second);
  return piece && piece->id >= 1 && piece->id <= kPieceCount ? piece->id : 0;
}

bool BinMinigame::allCleared() const { return _checkList == _trueList; }

void BinMinigame::onDraggableMouseUp(const std::string& path, const rt::gpu::Touch& touch) {
  const bool held = _currentDraggable && _currentDraggablePath && *_currentDraggablePath == path;
  if (held && !designsFound()) {
    if (const int id = pieceID(path)) {
      // Set from where the piece lies now: one dragged back over the
      // designs covers them again.
      const auto& image = *_currentDraggable;
      // A 40 by 60 piece at (150, 100) has its middle at (170, 130): 28900 + 16900 = 45800, more
      // than 40000, so it is cleared.
      const double cx = image.x() + image.width() / 2, cy = image.y() + image.height() / 2;
      _checkList[id] = cx * cx + cy * cy > kDropClearRadius * kDropClearRadius;
    }
    if (allCleared()) showExamineBox(kFoundPages);
  }
  MinigameScreen::onDraggableMouseUp(path, touch);
}

void BinMinigame::playMoveSound(double speed) {
  // Speeds from 10 up give the full value 1; a speed of 4 gives 0.4.
  playVariantSound(_audioPath + kMoveSound, std::min(speed, 10.0) / 10);
}

void BinMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  if (page != kFoundPage) return;
  liftDesign(kDesignAway);
  if (GameData::clueList) GameData::clueList->findClue(ZMClues::ID_COSTUME_DESIGNS);
}

void BinMinigame::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  replaceByArea(screenManager, newArea, "BinMinigame");
}
