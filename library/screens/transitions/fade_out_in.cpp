/*
 * Plays the whole fade as one serial tween that does not wait for the load. The tween's end and
 * continueTransition each set a flag, and whichever comes second completes the transition.
 */
#include "library/screens/transitions/fade_out_in.h"

FadeOutIn::FadeOutIn(double timeOut, double timeIn, rt::Ease easingOut, rt::Ease easingIn, double pause)
    : _timeOut(timeOut), _timeIn(timeIn), _easingOut(easingOut), _easingIn(easingIn), _pause(pause) {}

const std::shared_ptr<FadeOutIn>& FadeOutIn::transition() {
  static const std::shared_ptr<FadeOutIn> shared = std::make_shared<FadeOutIn>();
  return shared;
}

void FadeOutIn::startTransition() {
  // The object can be replayed, so flags left from the last run would complete this one too early.
  // Example: with no pause, a _timeIn of 1 and a load of 3 seconds, the fade ends first and
  // continueTransition completes at 3.
  _fadeDone = false;
  _loadDone = false;
  stopTween();
  const TweenGraphic old = fromGraphic();
  const TweenGraphic next = toGraphic();
  _tween = rt::tweens().serial(
      {rt::TweenStep::fromTo({old.alphaTarget()}, {1}, {0}, _timeOut, _easingOut),
       rt::TweenStep::call([this, next] {
         next.setAlpha(0);  // hidden through the pause
         swap();
       }),
       rt::TweenStep::delay(_pause),
       rt::TweenStep::fromTo({next.alphaTarget()}, {0}, {1}, _timeIn, _easingIn)},
      tweenOptions({}, [this] {
        _fadeDone = true;
        if (_loadDone) onTransitionComplete();
      }));
}

void FadeOutIn::continueTransition() {
  _loadDone = true;
  if (_fadeDone) onTransitionComplete();
}

void FadeOutIn::finishTransition() {
  // Taken before the base call, so the alpha reset does not depend on _fromScreen still being set
  // afterwards.
  const TweenGraphic old = fromGraphic();
  AbstractTransition::finishTransition();
  old.setAlpha(1);
}

void FadeOutIn::restore() {
  fromGraphic().setAlpha(1);
  toGraphic().setAlpha(1);
}
