/*
 * Swaps first, with the new screen underneath, and moves the old one away only after the load, so
 * the old screen covers the wait.
 */
#include "library/screens/transitions/slide_out.h"

SlideOut::SlideOut(double time, bool toLeft) : SlideTransition(toLeft), _time(time) {
  _overlap = true;
  _inFront = false;
}

void SlideOut::continueTransition() {
  stopTween();
  const TweenGraphic old = fromGraphic();
  old.raiseToTop();
  _tween = rt::tweens().fromTo({old.xTarget()}, {0}, {_offScreenX}, _time, rt::Ease::QuadInOut,
                               tweenOptions([this] { updateFrom(); },
                                            [this, old] {
                                              // Reset before completion, whose hooks may show this
                                              // same screen again.
                                              old.setX(0);
                                              onTransitionComplete();
                                            }));
}

void SlideOut::restore() { fromGraphic().setX(0); }
