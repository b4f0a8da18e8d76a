/*
 * Attaches a screen's container to the manager's gpuView and opens it to touch between enterFinish
 * and exitStart, so a graphic that a transition is still moving or fading takes no touches.
 */
#include "library/screens/screens/gpu_screen.h"

#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

GpuScreen::GpuScreen() : graphic(std::make_shared<rt::gpu::Container>()) {
  graphic->setTouchable(false);
}

void GpuScreen::enterFinish(const Ptr& oldScreen) {
  AbstractScreen::enterFinish(oldScreen);
  graphic->setTouchable(true);
}

void GpuScreen::exitStart(const Ptr& newScreen) {
  AbstractScreen::exitStart(newScreen);
  graphic->setTouchable(false);
}

void GpuScreen::addToDisplay(bool addToTop) {
  if (!screenManager) {
    rt::trace("[GpuScreen.addToDisplay] no screen manager", traceName());
    return;
  }
  const auto& view = screenManager->display().gpuView;
  if (addToTop)
    view->addChild(graphic);
  else
    view->addChildAt(graphic, 0);
}

void GpuScreen::removeFromDisplay() {
  if (!screenManager) return;
  const auto& view = screenManager->display().gpuView;
  // A graphic that was never added, or now sits under another parent, is left where it is.
  if (graphic->parent() == view) view->removeChild(*graphic);
}
