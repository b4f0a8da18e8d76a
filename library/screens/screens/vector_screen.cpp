/*
 * Attaches a screen's sprite to the manager's vectorView, switches the sprite's own pointer input
 * with the running state, and drives the letterbox bars through one static callback shared by all
 * vector screens.
 */
#include "library/screens/screens/vector_screen.h"

#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

VectorScreen::VectorScreen() : graphic(rt::display::Sprite::create()) {
  graphic->setMouseEnabled(false);
}

void VectorScreen::enterStart(const Ptr& oldScreen) {
  AbstractScreen::enterStart(oldScreen);
  // The callback may be unset, and calling an empty std::function throws, hence the test here and
  // in exitFinish.
  if (showHideBlackBars) showHideBlackBars(true);
}

void VectorScreen::enterFinish(const Ptr& oldScreen) {
  AbstractScreen::enterFinish(oldScreen);
  graphic->setMouseEnabled(true);
}

void VectorScreen::exitStart(const Ptr& newScreen) {
  AbstractScreen::exitStart(newScreen);
  graphic->setMouseEnabled(false);
}

void VectorScreen::exitFinish(const Ptr& newScreen) {
  AbstractScreen::exitFinish(newScreen);
  if (auto parent = graphic->parentShared()) parent->removeChild(graphic);
  // The cast of a null newScreen gives null, so the bars also go off when no screen follows.
  // Between two vector screens they must stay: with overlap the new screen's enterStart has
  // already turned them on.
  if (!dynamic_cast<const VectorScreen*>(newScreen.get()) && showHideBlackBars) showHideBlackBars(false);
}

void VectorScreen::addToDisplay(bool addToTop) {
  if (!screenManager) {
    rt::trace("[VectorScreen.addToDisplay] no screen manager", traceName());
    return;
  }
  const auto& view = screenManager->display().vectorView;
  if (addToTop)
    view->addChild(graphic);
  else
    view->addChildAt(graphic, 0);
}

void VectorScreen::removeFromDisplay() {
  if (!screenManager) return;
  const auto& view = screenManager->display().vectorView;
  if (graphic->parent() == view.get()) view->removeChild(graphic);
}
