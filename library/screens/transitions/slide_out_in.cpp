/*
 * Chains the slide out and the swap in one tween; slideNewIn starts a second one after the load.
 * At a width of 800 with toLeft, the old graphic goes from 0 to -800 and the new one from -800 to
 * 0.
 */
#include "library/screens/transitions/slide_out_in.h"

SlideOutIn::SlideOutIn(double timeOut, double timeIn, bool toLeft)
    : SlideTransition(toLeft), _timeOut(timeOut), _timeIn(timeIn) {}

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
