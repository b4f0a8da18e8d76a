#pragma once
// SlideIn: the old screen leaves the display, the new one is added, loaded
// and entered, then slides in from one side.
#include "library/screens/transitions/slide_transition.h"

class SlideIn : public SlideTransition {
 public:
  explicit SlideIn(double time = 0.5, bool fromLeft = false);

 protected:
  void startTransition() override;
  void continueTransition() override { slideNewIn(_time); }

 private:
  double _time;
};
