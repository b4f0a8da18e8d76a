#pragma once
// FadeOutInCoverGpu: a cover fade on the GPU list, with one black cover
// shared by every instance, on top of gpuFore; it hides GPU screens only.
// The cover is opaque for 0.05 s before the screens swap. The first instance
// makes the cover: a black texture a quarter of the viewport, scaled by 4.5
// about its centre at (0, 0), so it spans 1.125 times the viewport each way.
// Later resizes leave it as it is.
#include <memory>

#include "library/screens/transitions/cover_fade_transition.h"
#include "runtime/gpu/display.h"

class FadeOutInCoverGpu : public CoverFadeTransition {
 public:
  static constexpr double HOLD_BEFORE_SWAP = 0.05;
  static constexpr double COVER_SCALE = 4.5;

  explicit FadeOutInCoverGpu(double timeOut = 1, double timeIn = 1,
                             rt::Ease easingOut = rt::Ease::None, rt::Ease easingIn = rt::Ease::None,
                             double pause = 0);

  // The shared cover (none before the first instance is made).
  static const std::shared_ptr<rt::gpu::Image>& sharedCover() { return _sharedCover; }
  // Forgets the shared cover, so the next instance makes a new one (tests).
  static void resetSharedCover() { _sharedCover = nullptr; }

 protected:
  TweenGraphic cover() const override { return TweenGraphic(_sharedCover); }
  void putCoverOn() override;
  void takeCoverOff() override;

 private:
  inline static std::shared_ptr<rt::gpu::Image> _sharedCover;
};
