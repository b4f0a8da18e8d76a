#include "library/screens/transitions/slide_in.h"

#include "library/screens/screen_manager.h"

SlideIn::SlideIn(double time, bool fromLeft)
    : _time(time), _offScreenX(fromLeft ? -ScreenManager::screenWidth : ScreenManager::screenWidth) {}

void SlideIn::startTransition() {
  // Added off-screen, so that a slow load does not show it in place first.
  toGraphic().setX(_offScreenX);
  swap();
}

void SlideIn::continueTransition() {
  stopTween();
  _tween = rt::tweens().fromTo({toGraphic().xTarget()}, {_offScreenX}, {0}, _time,
                               rt::Ease::QuadInOut,
                               tweenOptions([this] { updateTo(); }, [this] { onTransitionComplete(); }));
}

void SlideIn::restore() { toGraphic().setX(0); }
