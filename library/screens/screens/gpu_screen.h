#pragma once
// GpuScreen: a screen drawn on the GPU display list, in gpuView. Its
// graphic, with everything in it, is touchable only while the screen runs.
#include <memory>

#include "library/screens/screens/abstract_screen.h"
#include "runtime/gpu/display.h"

class GpuScreen : public AbstractScreen {
 public:
  GpuScreen();

  const std::shared_ptr<rt::gpu::Container> graphic;

  TweenGraphic tweenGraphic() const override { return TweenGraphic(graphic); }
  // The graphic becomes touchable.
  void enterFinish(const Ptr& oldScreen) override;
  // The graphic becomes untouchable.
  void exitStart(const Ptr& newScreen) override;
  void addToDisplay(bool addToTop = true) override;
  void removeFromDisplay() override;
};
