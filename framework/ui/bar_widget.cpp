/*
 * Turns pointer events on a bar into the pressed, heldFrame and released hooks of a subclass. The
 * geometry is measured once, in the constructor, and both mappings between value and position rest
 * on it. A hold adds a stage listener and a frame listener, and endHold takes both off again,
 * whether the pointer was let go or the widget destroyed.
 */
#include "framework/ui/bar_widget.h"

#include <algorithm>

#include "runtime/core/trace.h"
#include "runtime/display/stage.h"

namespace {

using rt::display::DisplayObjectContainer;
using rt::display::Event;
using rt::display::EventType;

// The object takes no pointer input, itself or through what it holds.
void shutOffInput(const rt::display::DisplayObjectPtr& object) {
  object->setMouseEnabled(false);
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(object.get()))
    container->setMouseChildren(false);
}

}  // namespace

BarWidget::BarWidget(rt::display::DisplayObjectPtr bar, rt::display::DisplayObjectPtr knob)
    : bar_(std::move(bar)), knob_(std::move(knob)) {
  ZM_CONTRACT(bar_ && knob_, "[BarWidget]", "a bar and a knob are needed");
  if (!bar_ || !knob_) return;
  left_ = bar_->x();
  start_ = knob_->width() * KNOB_START_FACTOR;
  // The start margin is taken off both ends: a bar 200 wide with a knob 20 wide gives start 11.4
  // and length 177.2.
  length_ = bar_->width() - 2 * start_;
  if (length_ <= 0) rt::trace("[BarWidget] the bar is too short for its knob", bar_->name(), bar_->width());

  shutOffInput(knob_);
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(bar_.get())) container->setMouseChildren(false);
  bar_->addEventListener(EventType::MouseDown, this, [this](Event&) { onPress(); });
  listening_ = true;
}

// A subclass's override of destroy does not run from here; its part is already gone.
BarWidget::~BarWidget() { BarWidget::destroy(); }

void BarWidget::destroy() {
  if (bar_ && listening_) bar_->removeEventListener(EventType::MouseDown, this);
  listening_ = false;
  endHold();
  onChange.removeAll();
}

double BarWidget::knobXFor(double v) const { return left_ + start_ + length_ * std::clamp(v, 0.0, 1.0); }

void BarWidget::placeKnob(double v) {
  if (knob_) knob_->setX(knobXFor(v));
}

double BarWidget::pointerValue() const {
  if (!bar_ || length_ <= 0) return 0;
  // No left_ here, since mouseX is in the bar's own coordinates: with start 11.4 and length 177.2,
  // a pointer at 100 gives 0.5.
  return std::clamp((bar_->mouseX() - start_) / length_, 0.0, 1.0);
}

void BarWidget::onPress() {
  if (held_) return;
  // The release may come anywhere, so the stage hears it, ahead of whatever
  // lies under the pointer (a listener there may stop it going further).
  rt::display::DisplayObject* stage = bar_->stage();
  if (!stage) stage = rt::display::currentStage().get();
  if (stage) {
    stage_ = stage->weak_from_this();
    stage->addEventListener(
        EventType::MouseUp, this, [this](Event&) { onRelease(); }, true);
  }
  bar_->addEventListener(EventType::EnterFrame, this, [this](Event&) { heldFrame(); });
  // Set before the hook runs, so a destroy() called from pressed() still ends the hold.
  held_ = true;
  pressed();
  if (!stage) onRelease();  // nothing can report the release: treat the press as a tap
}

void BarWidget::onRelease() {
  if (!held_) return;
  // Ended first, so released() already sees held() as false.
  endHold();
  released();
}

void BarWidget::endHold() {
  if (!held_) return;
  held_ = false;
  bar_->removeEventListener(EventType::EnterFrame, this);
  // The last argument has to match the capture flag given in onPress, or the listener would stay.
  if (auto stage = stage_.lock()) stage->removeEventListener(EventType::MouseUp, this, true);
  stage_.reset();
}
