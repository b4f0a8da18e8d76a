/*
 * Runs the arm, notebook and pop animations for a drop, and counts drawings under way so that
 * overlapping drops share one arm. Each startDrawing needs a later drawingDone.
 */
#include "game/screens/chalgames/chal_drawing_minigame.h"

void ChalDrawingMinigame::enterStart(const Ptr& oldScreen) {
  ChalDropMinigame::enterStart(oldScreen);
  drawings_ = 0;
  if (!_gamePlayer) return;
  _gamePlayer->stopAtFrame(kRestFrame, kQuorDraw);
  _gamePlayer->stopAtFrame(kRestFrame, kDrawing);
  renderAll();
}

void ChalDrawingMinigame::startDrawing(const std::string& path, std::size_t picture) {
  if (!_gamePlayer) return;
  drawIdeaAtHome(path);
  _gamePlayer->stopAtFrame(kDrawingFrame, kQuorDraw);
  ++drawings_;
  playSound(soundPath(picture));
}

void ChalDrawingMinigame::showDrawn(std::size_t picture) {
  if (!_gamePlayer || picture >= kPictureCount) return;
  _gamePlayer->stopAtFrame(rules().frames[picture], kDrawing);
  _gamePlayer->playFromFrame(kPopFrom, pop_);
  onFrameOnce(kPopAt, pop_, [this] { _gamePlayer->stopAtFrame(kPopStop, pop_); });
}

void ChalDrawingMinigame::drawingDone() {
  // With two drops under way, the first call leaves 1 and the arm goes on drawing; the second
  // reaches 0 and rests it.
  if (--drawings_ > 0) return;
  drawings_ = 0;
  if (_gamePlayer) _gamePlayer->stopAtFrame(kRestFrame, kQuorDraw);
}
