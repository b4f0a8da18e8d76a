#pragma once
// SlideOut: the new screen is added behind the old one, loaded and entered;
// then the old screen slides off to one side and leaves the display at the
// end. Its graphic's x is put back to 0 afterwards.
#include "library/screens/transitions/slide_transition.h"

class SlideOut : public SlideTransition {
 public:
  explicit SlideOut(double time = 0.5, bool toLeft = false);

 protected:
  void startTransition() override { swap(); }
  void continueTransition() override;
  void restore() override;

 private:
  double _time;
};
