#include "game/screens/chalgames/chal_echo_minigame.h"

#include "runtime/core/trace.h"

using D = ChalDrawing;

ChalEchoMinigame::ChalEchoMinigame()
    : ChalDropMinigame({kPictures, kFrames, kTarget, D::kTargetRadius, kIntroPages}) {}

void ChalEchoMinigame::enterStart(const Ptr& oldScreen) {
  ChalDropMinigame::enterStart(oldScreen);
  chosen_ = 0;
  drawings_ = 0;
  if (!_gamePlayer) return;
  _gamePlayer->stopAtFrame(D::kRestFrame, D::kQuorDraw);
  _gamePlayer->stopAtFrame(D::kRestFrame, D::kDrawing);
  _gamePlayer->stopAtFrame(kConfirmShown, kButtons);
  setConfirm();
  _gamePlayer->stopAtFrame(kConfirmHidden, kButtons);
  renderAll();
}

void ChalEchoMinigame::exitStart(const Ptr& newScreen) {
  ChalDropMinigame::exitStart(newScreen);
  if (_gamePlayer) _gamePlayer->setButtonTouchListener({}, kConfirm);
}

void ChalEchoMinigame::setConfirm() {
  if (!_gamePlayer) return;
  const rt::LifeToken alive = lifetime().token();
  _gamePlayer->setButtonTouchListener(
      [this, alive](const std::string&) {
        if (!alive.expired() && isRunning) onConfirm();
      },
      kConfirm);
}

void ChalEchoMinigame::onConfirm() {
  if (chosen_ < 1) {
    rt::trace("[ChalEchoMinigame.onConfirm] no idea drawn yet; nothing to report");
    return;
  }
  MinigameResult result;
  result.choice = choiceOf(chosen_);
  endMinigame(result);
}

void ChalEchoMinigame::onHitTarget(const std::shared_ptr<rt::gpu::Image>& /*image*/, const std::string& path,
                                   rt::Point /*target*/) {
  const auto index = pictureIndex(path);
  if (!index || !_gamePlayer) return;
  const std::size_t picture = *index;
  chosen_ = kFrames[picture] - 1;
  _draggingEnabled = false;
  drawIdeaAtHome(path);
  _gamePlayer->stopAtFrame(D::kDrawingFrame, D::kQuorDraw);
  ++drawings_;
  playSound(D::soundPath(picture));
  later(D::kDrawnDelayMs, [this, picture] {
    if (!_gamePlayer) return;
    _gamePlayer->stopAtFrame(kFrames[picture], D::kDrawing);
    _gamePlayer->playFromFrame(D::kPopFrom, kPop);
    onFrameOnce(D::kPopAt, kPop, [this] { _gamePlayer->stopAtFrame(D::kPopStop, kPop); });
    _gamePlayer->stopAtFrame(kConfirmShown, kButtons);
    setConfirm();
    _gamePlayer->graphic->setTouchable(false);
  });
  later(D::kRestDelayMs, [this, path] {
    if (!_gamePlayer) return;
    if (--drawings_ <= 0) {
      drawings_ = 0;
      _gamePlayer->stopAtFrame(D::kRestFrame, D::kQuorDraw);
    }
    _draggingEnabled = true;
    removeCopy();
    if (rt::Point* point = livePoint(path)) {
      if (const auto home = _startLookup.find(path); home != _startLookup.end()) *point = home->second;
    }
    _gamePlayer->render();
    _gamePlayer->graphic->setTouchable(true);
  });
}
