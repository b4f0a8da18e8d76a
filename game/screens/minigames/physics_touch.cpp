/*
 * Paces a physics world's steps and turns touches into a hold on a body: route passes each touch
 * phase to a callback, and grab has pick choose a body and ties it to the joint. The world and the
 * joint belong to the caller; nothing is kept here between calls.
 */
#include "game/screens/minigames/physics_touch.h"

#include <algorithm>

// After 10 steps the result is 0.008; after 67 the sum is 0.0251 and is cut to 0.025.
double PhysicsTouch::stepTime(int stepsTaken) { return std::min(0.025, 0.005 + 0.0003 * stepsTaken); }

rt::physics::Body PhysicsTouch::pick(const rt::physics::World& world, rt::physics::Vec point,
                                     std::vector<rt::physics::Body>& scratch) {
  world.bodiesUnder(point, scratch);
  for (auto it = scratch.rbegin(); it != scratch.rend(); ++it)
    if (world.isDynamic(*it)) return *it;
  return {};
}

bool PhysicsTouch::grab(rt::physics::World& world, rt::physics::Joint joint, rt::physics::Vec point,
                        const std::function<rt::physics::Body(rt::physics::Body)>& substitute) {
  std::vector<rt::physics::Body> scratch;
  rt::physics::Body body = pick(world, point, scratch);
  if (!body) return false;
  // The result isn't tested again, so substitute must return a valid body. The anchor below is
  // computed in that body's space, not the picked one's.
  if (substitute) body = substitute(body);
  world.setTarget(joint, point);
  world.hold(joint, body, world.toLocal(body, point));
  world.setActive(joint, true);
  return true;
}

void PhysicsTouch::route(const rt::gpu::TouchEvent& event, const rt::gpu::DisplayObject& screen,
                         const rt::gpu::DisplayObject& gameLayer, const std::function<void(rt::Point)>& down,
                         const std::function<void(rt::Point)>& move, const std::function<void()>& up) {
  const rt::gpu::Touch* touch = event.getTouch(screen);
  if (!touch) return;
  switch (touch->phase) {
    case rt::gpu::TouchPhase::Began:
      down(touch->getLocation(gameLayer));
      break;
    case rt::gpu::TouchPhase::Moved:
      move(touch->getLocation(gameLayer));
      break;
    case rt::gpu::TouchPhase::Ended:
      up();
      break;
    default:
      break;
  }
}
