/*
 * A drop on the target records the idea and starts its drawing, and two delayed steps then show
 * the result with the confirm button and send the picture home. The player can draw again before
 * confirming, and each drop replaces the recorded idea. Confirm turns that number into the choice
 * string it passes to endMinigame.
 */
#include "game/screens/chalgames/chal_echo_minigame.h"

#include "runtime/core/trace.h"

ChalEchoMinigame::ChalEchoMinigame()
    : ChalDrawingMinigame({kPictures, kFrames, kTarget, kTargetRadius, kIntroPages}, kPop) {}

void ChalEchoMinigame::enterStart(const Ptr& oldScreen) {
  ChalDrawingMinigame::enterStart(oldScreen);
  chosen_ = 0;
  if (!_gamePlayer) return;
  // The listener is set while the timeline stands on the frame that has the confirm button, and
  // only afterwards is the button hidden.
  _gamePlayer->stopAtFrame(kConfirmShown, kButtons);
  setConfirm();
  _gamePlayer->stopAtFrame(kConfirmHidden, kButtons);
  renderAll();
}

void ChalEchoMinigame::exitStart(const Ptr& newScreen) {
  ChalDrawingMinigame::exitStart(newScreen);
  if (_gamePlayer) _gamePlayer->setButtonTouchListener({}, kConfirm);
}

void ChalEchoMinigame::setConfirm() {
  if (!_gamePlayer) return;
  // The layer holds a callback with a raw this, so the token is tested before isRunning is read.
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
  // Ideas count from 1 and frames from 2: the ghost has index 1 and frame 3, so it becomes idea 2
  // and is reported as "choice2".
  chosen_ = kFrames[picture] - 1;
  // No new drag may start until the rest step below turns grabbing on again.
  _draggingEnabled = false;
  startDrawing(path, picture);
  later(kDrawnDelayMs, [this, picture] {
    if (!_gamePlayer) return;
    showDrawn(picture);
    _gamePlayer->stopAtFrame(kConfirmShown, kButtons);
    setConfirm();
    _gamePlayer->graphic->setTouchable(false);
  });
  later(kRestDelayMs, [this, path] {
    if (!_gamePlayer) return;
    drawingDone();
    _draggingEnabled = true;
    removeCopy();
    // The point is changed in place, so the picture shows at its home only after the render below.
    if (rt::Point* point = livePoint(path)) {
      if (const auto home = _startLookup.find(path); home != _startLookup.end()) *point = home->second;
    }
    _gamePlayer->render();
    _gamePlayer->graphic->setTouchable(true);
  });
}
