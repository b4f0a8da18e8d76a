#include "library/screens/transitions/slide_out.h"

#include "library/screens/screen_manager.h"

SlideOut::SlideOut(double time, bool toLeft)
    : _time(time), _offScreenX(toLeft ? -ScreenManager::screenWidth : ScreenManager::screenWidth) {
  _overlap = true;
  _inFront = false;
}

void SlideOut::startTransition() { swap(); }

void SlideOut::continueTransition() {
  stopTween();
  const TweenGraphic old = fromGraphic();
  old.raiseToTop();
  _tween = rt::tweens().fromTo({old.xTarget()}, {0}, {_offScreenX}, _time, rt::Ease::QuadInOut,
                               tweenOptions([this] { updateFrom(); },
                                            [this, old] {
                                              old.setX(0);
                                              onTransitionComplete();
                                            }));
}

void SlideOut::restore() { fromGraphic().setX(0); }
