#pragma once
// SlideTransition: what the three slides share: the off-screen x (fixed when
// the slide is made, on the side its flag names) and the slide of the new
// screen in from there.
#include "library/screens/transitions/abstract_transition.h"

class SlideTransition : public AbstractTransition {
 protected:
  // x = -screenWidth when toLeft is set, +screenWidth when it is not.
  explicit SlideTransition(bool toLeft);

  // Tweens the new graphic's x from off-screen to 0 (quadratic in-out),
  // stepping the new screen, then completes the transition.
  void slideNewIn(double seconds);
  // After a takeover the new graphic is put back at x 0.
  void restore() override;

  const double _offScreenX;
};
