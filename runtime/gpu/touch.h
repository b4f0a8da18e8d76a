#pragma once
// Touches on the GPU display list.
//
// A touch has a phase, a target and a position in global (stage) pixels:
//   hover      - a pointer over the stage without a press (mouse, and the
//                pointer's arrival at a press point, which always comes first)
//   began      - the press; the target found here is kept until "ended"
//   moved      - a pressed pointer moved
//   stationary - a pressed pointer that did not move while another one did
//   ended      - the release; the pointer then hovers where it was
// The target is the topmost visible, touchable image under the point, by its
// rectangle. An event carries every current touch and is dispatched to each
// touch's target, then bubbles up through its ancestors (each object's
// listeners run once per event) until a listener stops it. When a hover leaves
// an object (or the pointer leaves the stage), that object gets an event too,
// in which no touch is its own.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/core/geom.h"
#include "runtime/core/stage_layer.h"
#include "runtime/gpu/display.h"

namespace rt::gpu {

enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

// "hover", "began", "moved", "stationary", "ended".
std::string_view phaseName(TouchPhase phase);

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Hover;
  std::shared_ptr<DisplayObject> target;
  double globalX = 0, globalY = 0;
  double previousGlobalX = 0, previousGlobalY = 0;

  // The position in `space`'s own coordinates.
  Point getLocation(const DisplayObject& space) const {
    return space.globalToLocal({globalX, globalY});
  }
  Point getPreviousLocation(const DisplayObject& space) const {
    return space.globalToLocal({previousGlobalX, previousGlobalY});
  }
  // Whether the target is `object` or lies below it.
  bool isTouching(const DisplayObject& object) const {
    return target != nullptr && object.isOrContains(*target);
  }
};

class TouchEvent {
 public:
  const std::vector<Touch>& touches() const { return touches_; }
  // The object the event was dispatched to, and the one whose listeners run.
  DisplayObject* target() const { return target_; }
  DisplayObject* currentTarget() const { return currentTarget_; }

  // The first touch whose target is `object` or lies below it (in that phase
  // when one is given), or none.
  const Touch* getTouch(const DisplayObject& object,
                        std::optional<TouchPhase> phase = std::nullopt) const;
  // Every such touch, appended to `out`; returns how many.
  std::size_t getTouches(const DisplayObject& object, std::optional<TouchPhase> phase,
                         std::vector<const Touch*>& out) const;
  bool interactsWith(const DisplayObject& object) const { return getTouch(object) != nullptr; }

  // The event goes no further up than the current object.
  void stopPropagation() { stopped_ = true; }
  bool propagationStopped() const { return stopped_; }

 private:
  friend class TouchProcessor;
  std::vector<Touch> touches_;
  DisplayObject* target_ = nullptr;
  DisplayObject* currentTarget_ = nullptr;
  bool stopped_ = false;
};

// Turns pointer input into touches and dispatches the events.
class TouchProcessor {
 public:
  using HitTest = std::function<std::shared_ptr<DisplayObject>(Point global)>;
  explicit TouchProcessor(HitTest hitTest) : hitTest_(std::move(hitTest)) {}

  // One pointer's input, in global (stage) pixels. Input given while an
  // event is being dispatched waits until that dispatch is over.
  void process(const PointerInput& in, int pointerId = 0);
  // The current touches.
  const std::vector<Touch>& touches() const { return touches_; }
  // Forgets every touch without dispatching anything.
  void reset() { touches_.clear(); }

 private:
  void handle(const PointerInput& in, int pointerId);
  void hover(Touch* touch, int pointerId, Point p);
  std::shared_ptr<DisplayObject> hitAt(Point p) const;
  static void update(Touch& touch, Point p, TouchPhase phase);
  void send(int pointerId, std::shared_ptr<DisplayObject> hoverLeft);
  Touch* find(int pointerId);
  void markOthersStationary(int pointerId);
  void dispatch(std::shared_ptr<DisplayObject> hoverLeft);
  void dispatchTo(const std::shared_ptr<DisplayObject>& target);

  HitTest hitTest_;
  std::vector<Touch> touches_;
  TouchEvent event_;
  std::vector<std::shared_ptr<DisplayObject>> targets_;
  std::vector<std::shared_ptr<DisplayObject>> chain_;
  std::vector<const DisplayObject*> notified_;
  std::vector<std::pair<PointerInput, int>> pending_;
  bool dispatching_ = false;
};

}  // namespace rt::gpu
