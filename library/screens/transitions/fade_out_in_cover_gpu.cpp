/*
 * Creates the cover image once for all instances and moves it in and out of gpuFore. Because it is
 * shared, its alpha and parent are common to every transition of this kind.
 */
#include "library/screens/transitions/fade_out_in_cover_gpu.h"

#include "library/screens/screen_manager.h"

FadeOutInCoverGpu::FadeOutInCoverGpu(double timeOut, double timeIn, rt::Ease easingOut,
                                     rt::Ease easingIn, double pause)
    : CoverFadeTransition(timeOut, timeIn, easingOut, easingIn, pause, HOLD_BEFORE_SWAP) {
  if (_sharedCover) return;
  auto texture = rt::gpu::Texture::solid(ScreenManager::screenWidth / 4,
                                         ScreenManager::screenHeight / 4, 0xFF000000);
  _sharedCover = std::make_shared<rt::gpu::Image>(texture);
  _sharedCover->setName("coverGpu");
  // The pivot is in unscaled units. For a viewport 800 wide the texture is 200, the pivot 100 and
  // the scaled width 900, from -450 to 450.
  _sharedCover->setPivot(_sharedCover->imageWidth() / 2, _sharedCover->imageHeight() / 2);
  _sharedCover->setScale(COVER_SCALE);
  _sharedCover->setAlpha(0);
}

void FadeOutInCoverGpu::putCoverOn() {
  if (screenManager && _sharedCover) screenManager->display().gpuFore->addChild(_sharedCover);
}

void FadeOutInCoverGpu::takeCoverOff() {
  if (_sharedCover && _sharedCover->parent()) _sharedCover->removeFromParent();
}
