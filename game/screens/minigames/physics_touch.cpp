#include "game/screens/minigames/physics_touch.h"

#include <algorithm>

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
  if (substitute) body = substitute(body);
  world.setTarget(joint, point);
  world.hold(joint, body, world.toLocal(body, point));
  world.setActive(joint, true);
  return true;
}
