#include "library/screens/transitions/slide_in.h"

SlideIn::SlideIn(double time, bool fromLeft) : SlideTransition(fromLeft), _time(time) {}

void SlideIn::startTransition() {
  // Added off-screen, so that a slow load does not show it in place first.
  toGraphic().setX(_offScreenX);
  swap();
}
