/*
 * Runs a toggle on two fields: _value follows the pointer while a press lasts, and _on changes
 * only in applyState(), which released() and the setters reach.
 */
#include "framework/ui/switch.h"

#include <algorithm>

#include "runtime/display/movie_clip.h"

Switch::Switch(rt::display::DisplayObjectPtr bar, rt::display::DisplayObjectPtr knob)
    : BarWidget(std::move(bar), std::move(knob)) {
  showFrame(false);
}

Switch::~Switch() { _knobTween.stop(); }

void Switch::destroy() {
  _knobTween.stop();
  life_.renew();
  BarWidget::destroy();
}

void Switch::setValue(double v) {
  _value = std::clamp(v, 0.0, 1.0);
  placeKnob(_value);
}

void Switch::applyState(bool state, bool instant) {
  _on = state;
  _value = state ? 1 : 0;
  // A glide still running would go on moving the knob after it is placed or sent the other way.
  _knobTween.stop();
  if (knob()) {
    if (instant) {
      placeKnob(_value);
    } else {
      _knobTween = rt::tweens().to(
          {rt::prop(knob(), &rt::display::DisplayObject::x, &rt::display::DisplayObject::setX)},
          {knobXFor(_value)}, GLIDE_SECONDS, rt::Ease::QuadInOut, {.life = life_.token()});
    }
  }
  showFrame(state);
  // Fires even when the state was already this one, or when there is no knob to move.
  onChange.dispatch();
}

void Switch::showFrame(bool lit) {
  // The cast gives null for a missing knob or one that is no movie clip, which then shows no frame
  // change.
  if (auto clip = std::dynamic_pointer_cast<rt::display::MovieClip>(knob())) clip->gotoAndStop(lit ? 2 : 1);
}

void Switch::pressed() {
  placeKnob(pointerValue());
  _value = _on ? 0 : 1;
  onChange.dispatch();
}

void Switch::heldFrame() {
  setValue(pointerValue());
  showFrame(_value > 0.5);
  onChange.dispatch();
}
