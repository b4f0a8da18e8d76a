#pragma once
// FadeOutInCover: a cover fade with a black cover on top of vectorFore. The
// vector list lies above the GPU list, so it hides screens of both kinds.
// The cover is made when the transition is made, at the viewport's size then.
#include <memory>

#include "library/screens/transitions/cover_fade_transition.h"
#include "runtime/display/bitmap_data.h"

class FadeOutInCover : public CoverFadeTransition {
 public:
  explicit FadeOutInCover(double timeOut = 1, double timeIn = 1, rt::Ease easingOut = rt::Ease::None,
                          rt::Ease easingIn = rt::Ease::None, double pause = 0);

  // One opaque black pixel stretched over the viewport, centred on (0, 0).
  const std::shared_ptr<rt::display::Bitmap>& coverBitmap() const { return _cover; }

 protected:
  TweenGraphic cover() const override { return TweenGraphic(_cover); }
  void putCoverOn() override;
  void takeCoverOff() override;

 private:
  std::shared_ptr<rt::display::Bitmap> _cover;
};
