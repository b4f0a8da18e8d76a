/*
 * Runs the steps common to all transitions: leaving the old screen, asking the manager to swap,
 * and entering the new screen. Screen hooks can start another swap at any of these points, so the
 * code checks isCurrentSwap after each hook and stops if the swap is no longer its own. Tweens and
 * the load continuation carry a token of _life, and renewing _life cuts off whatever an earlier
 * run left pending.
 */
#include "library/screens/transitions/abstract_transition.h"

#include "library/screens/screen_manager.h"
#include "library/screens/screens/abstract_screen.h"
#include "runtime/core/trace.h"

AbstractTransition::~AbstractTransition() { _tween.stop(); }

void AbstractTransition::play(const ScreenPtr& fromScreen, const ScreenPtr& toScreen) {
  stopTween();
  _life.renew();
  _fromScreen = fromScreen;
  _toScreen = toScreen;
  if (!screenManager) {
    rt::trace("[AbstractTransition.play] no screen manager");
    return;
  }
  // A screen whose exitStart has already run is not told again when a second swap replaces the
  // first before it is finished.
  if (_fromScreen && !screenManager->_currentExited) {
    const ScreenPtr from = _fromScreen;  // the hook may start another swap
    from->exitStart(toScreen);
    from->isRunning = false;
  }
  screenManager->_currentExited = true;
  // If exitStart started another swap, that one now owns the screens and this transition must not
  // begin its tweens.
  if (isCurrentSwap()) startTransition();
}

void AbstractTransition::updateFrom() {
  if (_fromScreen) _fromScreen->transitionUpdate();
}

void AbstractTransition::updateTo() {
  if (_toScreen) _toScreen->transitionUpdate();
}

void AbstractTransition::swap() {
  if (!isCurrentSwap() || !_toScreen) return;
  // Loading may outlast this run. A replay or abandon renews _life, the token expires, and the
  // late continuation does nothing.
  rt::LifeToken alive = _life.token();
  swapTo(_toScreen, true, _overlap, _inFront, [this, alive] {
    if (!alive.expired()) continueTransition();
  });
}

void AbstractTransition::onTransitionComplete() {
  if (!isCurrentSwap() || !_toScreen) return;
  // Local copies, because a hook that starts a newer swap can lead to abandon, which clears both
  // members.
  const ScreenPtr from = _fromScreen;
  const ScreenPtr to = _toScreen;
  if (_overlap && from && !screenManager->_previousDone) {
    from->removeFromDisplay();
    screenManager->finishLeftScreen(from, to, true);
    if (!isCurrentSwap()) return;
  }
  to->enterFinish(from);
  // Without this return, a screen left from inside its own enterFinish would be marked running
  // after its exitStart.
  if (!isCurrentSwap()) return;  // it left again at once
  to->isRunning = true;
  finishTransition();
  // Cleared only after finishTransition, since overrides such as FadeOutIn's still read the old
  // screen there.
  _fromScreen = nullptr;
  _toScreen = nullptr;
}

void AbstractTransition::swapTo(const ScreenPtr& screen, bool inTransition, bool overlap,
                                bool inFront, std::function<void()> continuation) {
  if (screenManager) screenManager->swapTo(screen, inTransition, overlap, inFront, std::move(continuation));
}

void AbstractTransition::finishTransition() {
  if (isCurrentSwap()) screenManager->finishTransition();
}

void AbstractTransition::stopTween() {
  _tween.stop();
  _tween = {};
}

rt::TweenOptions AbstractTransition::tweenOptions(std::function<void()> onUpdate,
                                                  std::function<void()> onComplete) const {
  rt::TweenOptions o;
  o.onUpdate = std::move(onUpdate);
  o.onComplete = std::move(onComplete);
  o.owner = this;
  o.life = _life.token();
  return o;
}

// False without a manager, so a true result also lets the caller use screenManager directly.
bool AbstractTransition::isCurrentSwap() const {
  return screenManager && screenManager->_swapSerial == _serial &&
         screenManager->_lastTransition.get() == this;
}

TweenGraphic AbstractTransition::fromGraphic() const {
  return _fromScreen ? _fromScreen->tweenGraphic() : TweenGraphic{};
}

TweenGraphic AbstractTransition::toGraphic() const {
  return _toScreen ? _toScreen->tweenGraphic() : TweenGraphic{};
}

// The order matters: tweens are stopped first so that no later step overwrites what restore puts
// back, and the screens are cleared last because restore reaches the graphics through them.
void AbstractTransition::abandon() {
  stopTween();
  rt::tweens().killTweensOf(this);
  _life.renew();
  restore();
  _fromScreen = nullptr;
  _toScreen = nullptr;
}
