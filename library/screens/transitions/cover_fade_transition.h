#pragma once
// CoverFadeTransition: the shared course of the two cover fades. A black
// cover is put on top of a fore layer and fades in over the old screen; once
// it is opaque (and after a short hold, if any) the screens swap; once the new
// screen has loaded and had its enterStart, the cover stays opaque for the
// pause and then fades out. The cover leaves its layer when the swap ends.
#include "library/screens/transitions/abstract_transition.h"

class CoverFadeTransition : public AbstractTransition {
 protected:
  CoverFadeTransition(double timeOut, double timeIn, rt::Ease easingOut, rt::Ease easingIn,
                      double pause, double holdBeforeSwap);

  // The cover as transitions move it.
  virtual TweenGraphic cover() const = 0;
  // Puts the cover on top of its layer, or takes it off.
  virtual void putCoverOn() = 0;
  virtual void takeCoverOff() = 0;

  void startTransition() override;
  void continueTransition() override;
  void finishTransition() override;
  void restore() override { takeCoverOff(); }

 private:
  double _timeOut, _timeIn;
  rt::Ease _easingOut, _easingIn;
  double _pause;
  double _holdBeforeSwap;
};
