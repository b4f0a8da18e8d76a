#pragma once
// FadeOutIn: the old screen fades out, the screens swap, and after a pause
// the new one fades in. The new screen is held invisible through the pause.
// Its enterFinish comes once the fade-in has ended and its load has come,
// whichever is later. The old graphic's alpha is put back to 1 at the end.
#include <memory>

#include "library/screens/transitions/abstract_transition.h"

class FadeOutIn : public AbstractTransition {
 public:
  explicit FadeOutIn(double timeOut = 1, double timeIn = 1, rt::Ease easingOut = rt::Ease::None,
                     rt::Ease easingIn = rt::Ease::None, double pause = 0);

  // One shared instance with the default arguments.
  static const std::shared_ptr<FadeOutIn>& transition();

 protected:
  void startTransition() override;
  void continueTransition() override;
  void finishTransition() override;
  void restore() override;

 private:
  double _timeOut, _timeIn;
  rt::Ease _easingOut, _easingIn;
  double _pause;
  bool _fadeDone = false;
  bool _loadDone = false;
};
