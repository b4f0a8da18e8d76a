/*
 * Touches switch the counting on and off, update() adds a frame while it is on, and release()
 * decides from the total whether the toy unwinds or walks. The total carries over between holds:
 * 60 frames, a release and 31 more make 91, which winds the toy.
 */
#include "game/screens/chalgames/chal_sally_minigame.h"

#include <string>

#include "library/audio/audio.h"

void ChalSallyMinigame::enterStart(const Ptr& oldScreen) {
  ChalMinigame::enterStart(oldScreen);
  counting_ = false;
  if (!_gamePlayer) return;
  _gamePlayer->onlyRenderWhenDirty = false;
  _gamePlayer->resetTimelineOnSwitch = true;
  // The counter's address serves only as the key under which release() removes this listener.
  _gamePlayer->onTouch.add(&heldFrames_, [this](const std::string&, const rt::gpu::Touch& touch) {
    if (isRunning) onTouchToy(touch);
  });
  _gamePlayer->stopAtFrame(kRestFrame, kBoggy);
  if (_backPlayer) _backPlayer->stopAtFrame(kRestFrame, kInstructions);
  renderAll();
}

void ChalSallyMinigame::exitStart(const Ptr& newScreen) {
  ChalMinigame::exitStart(newScreen);
  counting_ = false;
  stopWindup();
}

void ChalSallyMinigame::update() {
  ChalMinigame::update();
  if (!counting_ || !isRunning || !_gamePlayer) return;
  // The count goes up before the test, so the 90th frame is not enough and the 91st winds the toy.
  // Counting then stops, and the toy waits for the finger to lift.
  if (++heldFrames_ > kWindFrames) {
    _gamePlayer->stopAtFrame(kWoundFrame, kBoggyInner);
    if (_backPlayer) _backPlayer->stopAtFrame(kInstructionsWound, kInstructions);
    counting_ = false;
  }
}

void ChalSallyMinigame::onTouchToy(const rt::gpu::Touch& touch) {
  if (touch.phase == rt::gpu::TouchPhase::Began) {
    counting_ = true;
    _gamePlayer->stopAtFrame(kWindingFrame, kBoggy);
    // The old channel is stopped before its handle is overwritten; otherwise nothing could stop
    // that sound any more.
    stopWindup();
    if (Audio::sfx) windup_ = Audio::sfx->playShortAudioFile(std::string(kAudioPath) + kWindupSound);
  } else if (touch.phase == rt::gpu::TouchPhase::Ended) {
    release();
  }
}

void ChalSallyMinigame::release() {
  stopWindup();
  counting_ = false;
  if (heldFrames_ <= kWindFrames) {
    _gamePlayer->stopAtFrame(kRestFrame, kBoggy);
    return;
  }
  // Once the toy walks, a new touch must not put it back on its winding frame.
  _gamePlayer->onTouch.remove(&heldFrames_);
  if (_backPlayer) _backPlayer->setVisible(false, kInstructions);
  _gamePlayer->stopAtFrame(kWalkingFrame, kBoggy);
  _gamePlayer->playFromFrame(kWalkFrom, kBoggyInner);
  playSound(std::string(kAudioPath) + kReleaseSound);
  onFrameOnce(kWalkEnd, kBoggyInner, [this] {
    _gamePlayer->stopAtFrame(kWalkEnd, kBoggyInner);
    // Not from inside the layer's own step: the conversation pops the game
    // at once, which destroys the layer that is stepping.
    later(0, [this] { endMinigame(); });
  });
}

void ChalSallyMinigame::stopWindup() {
  if (windup_) windup_->stop();
  // Without the handle, repeated calls do nothing, so release and exit can both call this.
  windup_.reset();
}
