#pragma once
// BarWidget: what the volume slider and the hint switch share - a bar that
// takes presses and a knob that stands on it.
//
// The geometry is read from the two clips when the widget is made:
//   left   = the bar's x in its parent,
//   start  = the knob's width x 0.57,
//   length = the bar's width - 2 x start,
// and a position value v from 0 to 1 puts the knob's x at
// left + start + length x v. The pointer maps back the other way, in the
// bar's own coordinates: v = (pointer x - start) / length, clamped to 0..1.
//
// A press on the bar starts a hold: the widget hears pressed() at once,
// heldFrame() on every frame after it (moved or not), and released() when the
// pointer is let go anywhere on the stage. The knob and the bar's children
// take no pointer input, so a press on the knob is a press on the bar.
//
// destroy() stops listening to presses, ends a hold under way and drops every
// listener of onChange. The widget must not move in memory (its listeners
// know it by address): hold it through a pointer.
#include <memory>

#include "runtime/core/signal.h"
#include "runtime/display/display_object.h"

class BarWidget {
 public:
  static constexpr double KNOB_START_FACTOR = 0.57;

  BarWidget(rt::display::DisplayObjectPtr bar, rt::display::DisplayObjectPtr knob);
  virtual ~BarWidget();
  BarWidget(const BarWidget&) = delete;
  BarWidget& operator=(const BarWidget&) = delete;

  // Fired as each widget says (no arguments).
  rt::Signal<> onChange;

  virtual void destroy();

  const rt::display::DisplayObjectPtr& bar() const { return bar_; }
  const rt::display::DisplayObjectPtr& knob() const { return knob_; }
  double barLeft() const { return left_; }
  double start() const { return start_; }
  double length() const { return length_; }
  // A press is being followed.
  bool held() const { return held_; }

 protected:
  // The knob's x for a position value (clamped to 0..1).
  double knobXFor(double v) const;
  void placeKnob(double v);
  // The pointer's x on the bar as a position value, clamped to 0..1 (0 on a
  // bar too short to have a length).
  double pointerValue() const;

  virtual void pressed() = 0;
  virtual void heldFrame() = 0;
  virtual void released() {}

 private:
  void onPress();
  void onRelease();
  void endHold();

  rt::display::DisplayObjectPtr bar_;
  rt::display::DisplayObjectPtr knob_;
  double left_ = 0;
  double start_ = 0;
  double length_ = 0;
  bool listening_ = false;
  bool held_ = false;
  std::weak_ptr<rt::display::DisplayObject> stage_;  // the stage that hears the release
};
