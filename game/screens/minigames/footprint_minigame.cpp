/*
 * Runs a drag puzzle whose goals are measured from the artwork: enterStart() reads the prints'
 * places on one frame, then shows the shuffled frame and registers the pieces. After that a map of
 * flags holds the state: a hit sets a piece's flag, picking the piece up clears it, and the win
 * comes once the flags of all the prints are set together. A record already marked solved skips
 * this setup.
 */
#include "game/screens/minigames/footprint_minigame.h"

#include <algorithm>

#include "game/screens/minigames/puzzle_steps.h"

FootprintMinigame::FootprintMinigame() {
  _bounds = rt::Rectangle{kBoundsLeft, kBoundsTop, kBoundsWidth, kBoundsHeight};
}

bool FootprintMinigame::isPrint(int n) {
  return std::find(kPrints.begin(), kPrints.end(), n) != kPrints.end();
}

bool FootprintMinigame::solved() const {
  const auto record = area.lock();
  return record && record->hasSolved;
}

void FootprintMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  introShowing_ = false;
  if (!_gamePlayer) return;
  _gamePlayer->stopAtFrame(kInPlaceFrame, kPieces);
  _gamePlayer->render();
  if (solved()) return;

  _inPlaceLookup.clear();
  std::map<int, rt::Point> places;
  for (int n = 1; n <= kPieceCount; ++n) {
    _inPlaceLookup[piecePath(n)] = false;
    if (!isPrint(n)) continue;
    // Must be read before the timeline moves to the shuffled frame, which changes the images'
    // positions.
    if (const auto image = _gamePlayer->getImage(piecePath(n))) places[n] = {image->x(), image->y()};
  }
  _gamePlayer->stopAtFrame(kShuffledFrame, kPieces);
  renderAll();
  for (int n = 1; n <= kPieceCount; ++n) {
    Targets targets;
    // Pieces that are not prints keep an empty target list, so they can be dragged but have
    // nothing to hit.
    if (const auto place = places.find(n); place != places.end())
      targets = std::vector<rt::Point>{place->second};
    addDraggable(piecePath(n), targets, PieceData{isPrint(n)}, true);
  }
  introShowing_ = true;
  showExamineBox(kIntroPages);
}

void FootprintMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  // If the instructions were already left by now, introShowing_ is false and touch stays on.
  if (_gamePlayer && (introShowing_ || solved())) _gamePlayer->graphic->setTouchable(false);
}

void FootprintMinigame::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  for (int n = 1; n <= kPieceCount; ++n) removeDraggable(piecePath(n));
}

void FootprintMinigame::handleExamine(std::uint32_t page) {
  if (page == kStartPage && introShowing_) {
    introShowing_ = false;
    if (_gamePlayer) _gamePlayer->graphic->setTouchable(true);
  }
  if (page == kEndPage) endMinigame();
}

void FootprintMinigame::onDraggableMouseDown(const std::string& path, const rt::gpu::Touch& touch) {
  MinigameScreen::onDraggableMouseDown(path, touch);
  // The flag is cleared only if the base class really made this piece the current one.
  if (_currentDraggablePath && *_currentDraggablePath == path) _inPlaceLookup[path] = false;
}

void FootprintMinigame::playMoveSound(double /*speed*/) { playVariantSound(_audioPath + kMoveSound); }

void FootprintMinigame::onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                                    rt::Point target) {
  MinigameScreen::onHitTarget(image, path, target);
  _inPlaceLookup[path] = true;
  for (int n : kPrints)
    if (!_inPlaceLookup[piecePath(n)]) return;
  showWin();
}

void FootprintMinigame::onMissTarget(const std::shared_ptr<rt::gpu::Image>& /*image*/,
                                     const std::string& /*path*/) {}

void FootprintMinigame::showWin() {
  if (_gamePlayer) _gamePlayer->graphic->setTouchable(false);
  // Marked before the win pages are read, so leaving early still counts as solved.
  if (const auto record = area.lock()) record->hasSolved = true;
  showExamineBox(kWinPages);
}
