/*
 * Turns pointer moves, presses, releases and leaves into touches with phases, and sends the
 * resulting events to the objects concerned. process() passes input to handle(), which changes
 * touches_ itself or through hover(); dispatch() then copies that list into event_ and walks up
 * from each target. Listeners may call back in: new input waits in pending_, and a reset may empty
 * touches_, so a Touch pointer must be looked up again after a dispatch.
 */
#include "runtime/gpu/touch.h"

#include <algorithm>

namespace rt::gpu {

std::string_view phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Hover: return "hover";
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
  }
  return "hover";
}

// The result points into the event's own list, which is emptied when the dispatch ends, so a
// listener must not keep it.
const Touch* TouchEvent::getTouch(const DisplayObject& object,
                                  std::optional<TouchPhase> phase) const {
  for (const Touch& t : touches_)
    if ((!phase || t.phase == *phase) && t.isTouching(object)) return &t;
  return nullptr;
}

// Earlier contents of the output list stay; the count covers only what this call added.
std::size_t TouchEvent::getTouches(const DisplayObject& object, std::optional<TouchPhase> phase,
                                   std::vector<const Touch*>& out) const {
  std::size_t n = 0;
  for (const Touch& t : touches_) {
    if ((!phase || t.phase == *phase) && t.isTouching(object)) {
      out.push_back(&t);
      ++n;
    }
  }
  return n;
}

namespace {
bool pressed(const Touch& t) {
  return t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved ||
         t.phase == TouchPhase::Stationary;
}
}  // namespace

Touch* TouchProcessor::find(int pointerId) {
  for (Touch& t : touches_)
    if (t.id == pointerId) return &t;
  return nullptr;
}

// With pointers 0 and 1 both down, a move of 1 turns 0 stationary. A hovering touch keeps its
// phase.
void TouchProcessor::markOthersStationary(int pointerId) {
  for (Touch& t : touches_)
    if (t.id != pointerId && pressed(t)) t.phase = TouchPhase::Stationary;
}

void TouchProcessor::process(const PointerInput& in, int pointerId) {
  if (dispatching_) {
    pending_.emplace_back(in, pointerId);
    return;
  }
  handle(in, pointerId);
  // Input that listeners gave meanwhile, in order.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const auto [next, id] = pending_[i];  // a copy: handling may add more
    handle(next, id);
  }
  // Emptied only after the loop, since entries added while it runs must keep their indexes.
  pending_.clear();
}

std::shared_ptr<DisplayObject> TouchProcessor::hitAt(Point p) const {
  return hitTest_ ? hitTest_(p) : nullptr;
}

void TouchProcessor::update(Touch& touch, Point p, TouchPhase phase) {
  touch.previousGlobalX = touch.globalX;
  touch.previousGlobalY = touch.globalY;
  touch.globalX = p.x;
  touch.globalY = p.y;
  touch.phase = phase;
}

void TouchProcessor::send(int pointerId, std::shared_ptr<DisplayObject> hoverLeft) {
  markOthersStationary(pointerId);
  dispatch(std::move(hoverLeft));
}

void TouchProcessor::hover(Touch* touch, int pointerId, Point p) {
  std::shared_ptr<DisplayObject> left;
  if (touch == nullptr) {
    // The previous position starts equal to the current one, so a new touch shows no movement.
    touches_.push_back(Touch{pointerId, TouchPhase::Hover, nullptr, p.x, p.y, p.x, p.y});
    touch = &touches_.back();
  } else {
    update(*touch, p, TouchPhase::Hover);
    left = touch->target;
  }
  touch->target = hitAt(p);
  // Still over the same object, so nothing has been left.
  if (left == touch->target) left.reset();
  send(pointerId, std::move(left));
}

void TouchProcessor::handle(const PointerInput& in, int pointerId) {
  const Point p{in.x, in.y};
  Touch* touch = find(pointerId);
  switch (in.kind) {
    case PointerInput::Kind::Move:
      if (touch && pressed(*touch)) {
        // No hit test here: a drag keeps the target of its press even when the pointer is outside
        // that object.
        update(*touch, p, TouchPhase::Moved);
        send(pointerId, {});
      } else {
        hover(touch, pointerId, p);
      }
      return;
    case PointerInput::Kind::Down:
      if (touch && pressed(*touch)) return;  // already down
      // A press is always seen from a hover at the same point on the same target.
      if (!touch || touch->globalX != p.x || touch->globalY != p.y || touch->target != hitAt(p)) {
        hover(touch, pointerId, p);
        touch = find(pointerId);  // listeners may have reset the touches
        if (!touch) return;
      }
      update(*touch, p, TouchPhase::Began);
      send(pointerId, {});
      return;
    case PointerInput::Kind::Up:
      if (!touch || !pressed(*touch)) return;
      update(*touch, p, TouchPhase::Ended);
      send(pointerId, {});
      // The pointer stays where it was, hovering; a later move away from
      // here tells the object below that the hover has left it.
      if ((touch = find(pointerId)) != nullptr) {
        // Set without an event of its own. The target is tested afresh because the drag may have
        // ended over another object.
        touch->phase = TouchPhase::Hover;
        touch->target = hitAt(p);
      }
      return;
    case PointerInput::Kind::Leave: {
      if (!touch || pressed(*touch)) return;  // a press ends with its release
      // Taken out before the erase, which destroys the touch and its reference to the target.
      std::shared_ptr<DisplayObject> left = std::move(touch->target);
      touches_.erase(touches_.begin() + (touch - touches_.data()));
      if (left) dispatch(std::move(left));
      return;
    }
  }
}

void TouchProcessor::dispatch(std::shared_ptr<DisplayObject> hoverLeft) {
  dispatching_ = true;
  // A copy, so a listener that resets the touches does not change the event being sent.
  event_.touches_ = touches_;
  targets_.clear();
  for (const Touch& t : event_.touches_)
    if (t.target && std::find(targets_.begin(), targets_.end(), t.target) == targets_.end())
      targets_.push_back(t.target);
  if (hoverLeft && std::find(targets_.begin(), targets_.end(), hoverLeft) == targets_.end())
    targets_.push_back(std::move(hoverLeft));
  // Cleared once per event, not per target. For touches on siblings A and B under P, the first
  // walk runs A then P, and the second runs B and skips P.
  notified_.clear();
  for (std::size_t i = 0; i < targets_.size(); ++i) dispatchTo(targets_[i]);
  targets_.clear();
  chain_.clear();
  event_.touches_.clear();
  event_.target_ = event_.currentTarget_ = nullptr;
  dispatching_ = false;
}

void TouchProcessor::dispatchTo(const std::shared_ptr<DisplayObject>& target) {
  // The chain is taken before any listener runs and holds its objects, so a
  // listener may remove or drop any of them.
  chain_.clear();
  chain_.push_back(target);
  for (auto p = target->parent(); p; p = p->parent()) chain_.push_back(p);
  event_.target_ = target.get();
  // A stop ends the walk for one target only; the next target starts with the flag down.
  event_.stopped_ = false;
  for (std::size_t i = 0; i < chain_.size() && !event_.stopped_; ++i) {
    DisplayObject* o = chain_[i].get();
    // Skips the object but goes on upwards, since an earlier stop may have kept the event from its
    // ancestors.
    if (std::find(notified_.begin(), notified_.end(), o) != notified_.end()) continue;
    notified_.push_back(o);
    event_.currentTarget_ = o;
    o->onTouch.dispatch(event_);
  }
}

}  // namespace rt::gpu

