/*
 * Builds a one-pixel bitmap stretched to the viewport and adds it to or removes it from vectorFore
 * as the base class asks.
 */
#include "library/screens/transitions/fade_out_in_cover.h"

#include "library/screens/screen_manager.h"

FadeOutInCover::FadeOutInCover(double timeOut, double timeIn, rt::Ease easingOut, rt::Ease easingIn,
                               double pause)
    : CoverFadeTransition(timeOut, timeIn, easingOut, easingIn, pause, 0),
      _cover(rt::display::Bitmap::create(rt::display::BitmapData::create(1, 1, false, 0xFF000000))) {
  const double w = ScreenManager::screenWidth;
  const double h = ScreenManager::screenHeight;
  _cover->setScaleX(w);
  _cover->setScaleY(h);
  // The origin is the middle of the viewport: at 800 by 600 the pixel is placed at (-400, -300)
  // and reaches (400, 300).
  _cover->setX(-w / 2);
  _cover->setY(-h / 2);
  _cover->setAlpha(0);
}

void FadeOutInCover::putCoverOn() {
  if (screenManager) screenManager->display().vectorFore->addChild(_cover);
}

void FadeOutInCover::takeCoverOff() {
  if (auto parent = _cover->parentShared()) parent->removeChild(_cover);
}
