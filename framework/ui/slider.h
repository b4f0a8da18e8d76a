#pragma once
// Slider: a horizontal volume slider over a bar clip and its knob clip.
//
//   auto music = std::make_unique<Slider>(graphic->getChildByName("musicVolume"),
//                                         graphic->getChildByName("musicKnob"));
//   music->setValue(Audio::music->volume());        // moves the knob, fires nothing
//   music->onChange.add([&] { Audio::music->setVolume(music->value()); });
//
// A press on the bar makes the slider follow the pointer: at the press and on
// every frame until the pointer is let go anywhere on the stage, moved or
// not, the value becomes the pointer's place on the bar (clamped to 0..1) and
// onChange fires. The geometry is BarWidget's.
#include "framework/ui/bar_widget.h"

class Slider : public BarWidget {
 public:
  Slider(rt::display::DisplayObjectPtr bar, rt::display::DisplayObjectPtr knob);

  double value() const { return _value; }
  // Clamped to 0..1; the knob moves at once. onChange does not fire.
  void setValue(double v);

 protected:
  void pressed() override { follow(); }
  void heldFrame() override { follow(); }

 private:
  void follow();

  double _value = 0;
};
