#pragma once
// What the two physics puzzles (the gate, the door) share: the step
// schedule, and the grab, drag and release of a body through the world's
// touch joint (docs/physics.md).
#include <functional>
#include <vector>

#include "runtime/core/geom.h"
#include "runtime/gpu/display.h"
#include "runtime/gpu/touch.h"
#include "runtime/physics/physics.h"

class PhysicsTouch {
 public:
  // The length of the next step of a world that has taken `stepsTaken`:
  // 0.005 s at first, 0.0003 s more each step, at most 0.025 s (from the
  // 68th step on).
  static double stepTime(int stepsTaken);

  // The body a touch at `point` picks: from the last of the bodies under it
  // towards the first, the first dynamic one; none when there is none.
  static rt::physics::Body pick(const rt::physics::World& world, rt::physics::Vec point,
                                std::vector<rt::physics::Body>& scratch);

  // Sends the touch that an event of the screen's graphic carries on by its
  // phase, at its point in the game layer's space: began to `down`, moved
  // to `move`, ended to `up`.
  static void route(const rt::gpu::TouchEvent& event, const rt::gpu::DisplayObject& screen,
                    const rt::gpu::DisplayObject& gameLayer, const std::function<void(rt::Point)>& down,
                    const std::function<void(rt::Point)>& move, const std::function<void()>& up);

  // The grab: the body picked at `point` (passed through `substitute`, which
  // may hand over another body) is held by the joint at that point in its
  // own space, and the joint pulls. The joint's target moves to the point
  // too, so that a press without a move holds the body where it is. False
  // when nothing is picked (the joint is left as it was).
  static bool grab(rt::physics::World& world, rt::physics::Joint joint, rt::physics::Vec point,
                   const std::function<rt::physics::Body(rt::physics::Body)>& substitute = {});
  // The drag: the target follows the touch.
  static void drag(rt::physics::World& world, rt::physics::Joint joint, rt::physics::Vec point) {
    world.setTarget(joint, point);
  }
  // The release: the joint stops pulling and keeps its body.
  static void release(rt::physics::World& world, rt::physics::Joint joint) { world.setActive(joint, false); }
};
