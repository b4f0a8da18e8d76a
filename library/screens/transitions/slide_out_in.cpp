#include "library/screens/transitions/slide_out_in.h"

#include "library/screens/screen_manager.h"

SlideOutIn::SlideOutIn(double timeOut, double timeIn, bool toLeft)
    : _timeOut(timeOut),
      _timeIn(timeIn),
      _offScreenX(toLeft ? -ScreenManager::screenWidth : ScreenManager::screenWidth) {}

void SlideOutIn::startTransition() {
  stopTween();
  _tween = rt::tweens().serial(
      {rt::TweenStep::fromTo({fromGraphic().xTarget()}, {0}, {_offScreenX}, _timeOut,
                             rt::Ease::QuadInOut, tweenOptions([this] { updateFrom(); })),
       rt::TweenStep::call([this] {
         toGraphic().setX(_offScreenX);  // added where it will come in from
         swap();
       })},
      tweenOptions());
}

void SlideOutIn::continueTransition() {
  stopTween();
  _tween = rt::tweens().fromTo({toGraphic().xTarget()}, {_offScreenX}, {0}, _timeIn,
                               rt::Ease::QuadInOut,
                               tweenOptions([this] { updateTo(); }, [this] { onTransitionComplete(); }));
}

void SlideOutIn::restore() { toGraphic().setX(0); }
