/*
 * Turns the pointer's place or a set value into a clamped value and a matching knob place.
 */
#include "framework/ui/slider.h"

#include <algorithm>

Slider::Slider(rt::display::DisplayObjectPtr bar, rt::display::DisplayObjectPtr knob)
    : BarWidget(std::move(bar), std::move(knob)) {}

void Slider::setValue(double v) {
  _value = std::clamp(v, 0.0, 1.0);
  placeKnob(_value);
}

void Slider::follow() {
  setValue(pointerValue());
  // Comes after setValue(), so listeners already read the new clamped value.
  onChange.dispatch();
}
