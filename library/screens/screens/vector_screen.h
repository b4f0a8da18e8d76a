#pragma once
// VectorScreen: a screen drawn on the vector display list, in vectorView.
// Its graphic, a sprite, takes pointer input itself only while the screen
// runs; the objects inside it always can.
#include <functional>
#include <memory>

#include "library/screens/screens/abstract_screen.h"
#include "runtime/display/display_object.h"

class VectorScreen : public AbstractScreen {
 public:
  // Shows (true) or hides the letterbox bars; set by the entry object.
  inline static std::function<void(bool)> showHideBlackBars;

  VectorScreen();

  const std::shared_ptr<rt::display::Sprite> graphic;

  TweenGraphic tweenGraphic() const override { return TweenGraphic(graphic); }
  // The bars come on.
  void enterStart(const Ptr& oldScreen) override;
  // The sprite itself takes pointer input.
  void enterFinish(const Ptr& oldScreen) override;
  // The sprite itself stops taking pointer input; its children still do.
  void exitStart(const Ptr& newScreen) override;
  // The graphic is detached; the bars go off unless the next screen is a
  // vector screen too.
  void exitFinish(const Ptr& newScreen) override;
  void addToDisplay(bool addToTop = true) override;
  void removeFromDisplay() override;
};
