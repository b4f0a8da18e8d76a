#pragma once
// SlideOutIn: the old screen slides off to one side, the screens swap, and
// the new one slides in from that same side. The old graphic stays where it
// went.
#include "library/screens/transitions/slide_transition.h"

class SlideOutIn : public SlideTransition {
 public:
  explicit SlideOutIn(double timeOut = 0.5, double timeIn = 0.5, bool toLeft = false);

 protected:
  void startTransition() override;
  void continueTransition() override { slideNewIn(_timeIn); }

 private:
  double _timeOut;
  double _timeIn;
};
