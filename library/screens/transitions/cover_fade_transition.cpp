/*
 * Splits a cover fade into two tweens around the load. The first fades the cover in and calls swap
 * as its last step; the second starts from continueTransition. However long the load takes, the
 * cover stays opaque between them, because nothing is animating it.
 */
#include "library/screens/transitions/cover_fade_transition.h"

#include <vector>

CoverFadeTransition::CoverFadeTransition(double timeOut, double timeIn, rt::Ease easingOut,
                                         rt::Ease easingIn, double pause, double holdBeforeSwap)
    : _timeOut(timeOut),
      _timeIn(timeIn),
      _easingOut(easingOut),
      _easingIn(easingIn),
      _pause(pause),
      _holdBeforeSwap(holdBeforeSwap) {}

void CoverFadeTransition::startTransition() {
  stopTween();
  putCoverOn();
  const TweenGraphic c = cover();
  c.setAlpha(0);
  std::vector<rt::TweenStep> steps;
  steps.push_back(rt::TweenStep::fromTo({c.alphaTarget()}, {0}, {1}, _timeOut, _easingOut,
                                        tweenOptions([this] { updateFrom(); })));
  // With a hold of 0 the step is left out and swap directly follows the fade.
  if (_holdBeforeSwap > 0) steps.push_back(rt::TweenStep::delay(_holdBeforeSwap));
  steps.push_back(rt::TweenStep::call([this] { swap(); }));
  _tween = rt::tweens().serial(std::move(steps), tweenOptions());
}

void CoverFadeTransition::continueTransition() {
  stopTween();
  // With a pause of 0.5 and a _timeIn of 1, the new screen's enterFinish comes 1.5 seconds after
  // the load continuation.
  _tween = rt::tweens().serial(
      {rt::TweenStep::delay(_pause),
       rt::TweenStep::fromTo({cover().alphaTarget()}, {1}, {0}, _timeIn, _easingIn,
                             tweenOptions([this] { updateTo(); }))},
      tweenOptions({}, [this] { onTransitionComplete(); }));
}

void CoverFadeTransition::finishTransition() {
  AbstractTransition::finishTransition();
  takeCoverOff();
}
