#pragma once
// Switch: a two-state toggle over a bar clip and a knob clip whose frame 1
// shows off and frame 2 on.
//
//   auto hints = std::make_unique<Switch>(graphic->getChildByName("hintsBar"),
//                                         graphic->getChildByName("hintsKnob"));
//   hints->setInstantOn(AreaScreen::showHints);     // no animation
//   hints->onChange.add([&] { AreaScreen::showHints = hints->on(); });
//
// Setting `on` glides the knob to its end of the bar (0.1 s, quadratic in and
// out), shows its frame and fires onChange. A press on the bar follows the
// pointer until it is let go anywhere on the stage:
//   - at the press the knob jumps under the pointer, the position value
//     becomes the opposite of the state (0 when on, 1 when off) and onChange
//     fires;
//   - on every frame after it the value and the knob follow the pointer, the
//     knob shows frame 2 while the value is above 0.5, and onChange fires;
//   - at the release `on` becomes whether the value is above 0.5.
// So a tap let go before the next frame toggles the switch, and a held press
// leaves it on the side where the knob is let go. The state changes only at
// a release or through the setters. The geometry is BarWidget's.
#include "framework/ui/bar_widget.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/tween.h"

class Switch : public BarWidget {
 public:
  static constexpr double GLIDE_SECONDS = 0.1;

  Switch(rt::display::DisplayObjectPtr bar, rt::display::DisplayObjectPtr knob);
  ~Switch() override;

  bool on() const { return _on; }
  void setOn(bool state) { applyState(state, false); }
  // As setOn, but the knob is put at its end at once.
  void setInstantOn(bool state) { applyState(state, true); }
  // The position value (write-only): clamped to 0..1, the knob placed at once.
  void setValue(double v);
  // Also stops the knob's glide.
  void destroy() override;

 protected:
  void pressed() override;
  void heldFrame() override;
  void released() override { setOn(_value > 0.5); }

 private:
  void applyState(bool state, bool instant);
  void showFrame(bool lit);

  bool _on = false;
  double _value = 0;
  rt::TweenHandle _knobTween;
  rt::Lifetime life_;
};
