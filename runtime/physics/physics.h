#pragma once
// 2D rigid-body physics: a world of static and dynamic bodies with circle and
// box shapes, pivot, weld and touch joints, stepped by a fixed time.
//
// Everything here is in design units (docs/physics.md): lengths in the units
// of the layer the bodies are drawn in, y pointing down, angles in radians
// turning clockwise on the screen, times in seconds. The engine behind it
// works in metres; the conversion is one fixed scale, kUnitsPerMetre, and no
// engine type shows outside this service.
//
//   rt::physics::World world({0, 2000});           // gravity, units/s²
//   world.setDrag(0.4, 0.5);
//   auto ball = world.addBody(rt::physics::BodyType::Dynamic, {0, -100}, 0);
//   world.addCircle(ball, {0, 0}, 20, {}, {});
//   world.step(0.025, 8, 3);
//   rt::physics::Vec at = world.position(ball);
//
// Bodies and joints are handles (their creation index). A handle of a world
// that has been cleared, or of another world, is a broken contract.
#include <cstdint>
#include <memory>
#include <vector>

namespace rt::physics {

// Design units in one engine metre.
inline constexpr double kUnitsPerMetre = 100;

struct Vec {
  double x = 0, y = 0;
  friend bool operator==(const Vec&, const Vec&) = default;
};

enum class BodyType { Static, Dynamic };

// A surface and its mass. Density is mass per 100 × 100 design units (one
// square metre). The engine knows one friction, the dynamic one, and no
// rolling friction (docs/physics.md).
struct Material {
  double elasticity = 0;
  double dynamicFriction = 0.2;
  double staticFriction = 0.2;
  double density = 1;
  double rollingFriction = 0;
};

// Two shapes collide when the group of each shares a bit with the mask of
// the other.
struct Filter {
  std::uint16_t group = 1;
  std::uint16_t mask = 0xFFFF;
};

// A soft joint: the damping ratio, the frequency in hertz and the largest
// force it applies (design units: mass × units/s²).
struct Softness {
  double damping = 0.7;
  double frequency = 5;
  double maxForce = 1000;
};

struct Body {
  int index = -1;
  explicit operator bool() const { return index >= 0; }
  friend bool operator==(const Body&, const Body&) = default;
};

struct Joint {
  int index = -1;
  explicit operator bool() const { return index >= 0; }
  friend bool operator==(const Joint&, const Joint&) = default;
};

enum class JointKind { Pivot, Weld, Touch };

// What a joint joins, as it was made: for a touch joint, `a` is the world's
// static body and `localB` the anchor on the held body.
struct JointInfo {
  JointKind kind = JointKind::Pivot;
  Body a, b;
  Vec localA, localB;
};

class World {
 public:
  explicit World(Vec gravity);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- The world.
  // Drag slows every body, made already and made later: linear and angular
  // velocity lose this share a second (v ← v / (1 + dt × drag) each step).
  void setDrag(double linear, double angular);
  // One step of `seconds`. Steps are counted.
  void step(double seconds, int velocityIterations, int positionIterations);
  int stepsTaken() const;
  // Drops every body and joint; the gravity and drag stay, the step count
  // starts again from 0 and a new static body is made.
  void clear();

  // ---- Bodies.
  // The world's own static body: no shapes, never moves.
  Body staticBody() const;
  Body addBody(BodyType type, Vec position, double angle);
  std::size_t bodyCount() const;
  bool isDynamic(Body b) const;
  void lockRotation(Body b);
  // The body keeps its place; only its angle changes.
  void lockTranslation(Body b);
  Vec position(Body b) const;
  // The angle as it accumulates: past a full turn it goes on counting.
  double angle(Body b) const;
  Vec velocity(Body b) const;
  double angularVelocity(Body b) const;
  void setPosition(Body b, Vec p);
  void setAngle(Body b, double radians);
  void setVelocity(Body b, Vec v);
  void setAngularVelocity(Body b, double radiansPerSecond);
  Vec toLocal(Body b, Vec worldPoint) const;
  Vec toWorld(Body b, Vec localPoint) const;

  // ---- Shapes, in the body's own space.
  void addCircle(Body b, Vec centre, double radius, const Material& material, const Filter& filter);
  // A box of half-sizes hw × hh, centred on `centre` and turned by `angle`.
  void addBox(Body b, Vec centre, double hw, double hh, double angle, const Material& material,
              const Filter& filter);
  // The filters of a body's shapes, in the order they were added.
  std::vector<Filter> filtersOf(Body b) const;
  // The bodies with a shape that holds the point, in creation order, into
  // `out` (cleared first; its storage is reused).
  void bodiesUnder(Vec point, std::vector<Body>& out) const;
  // Whether a shape of one touches a shape of the other now.
  bool touching(Body a, Body b) const;

  // ---- Joints. They never break.
  // The point localA of a is held on the point localB of b; a and b turn
  // freely about it.
  Joint addPivot(Body a, Vec localA, Body b, Vec localB);
  // As a pivot, and the two keep their angle to each other.
  Joint addWeld(Body a, Vec localA, Body b, Vec localB);
  // A soft pivot between the world's static body and a held body: it pulls
  // the held body's anchor towards its target. Made inactive, holding
  // nothing, with its target at the origin.
  Joint addTouchJoint(const Softness& softness);
  // Holds `body` by its local point `anchor` (the target stays).
  void hold(Joint j, Body body, Vec anchor);
  void setTarget(Joint j, Vec worldPoint);
  Vec target(Joint j) const;
  // The body held last; the static body before any hold.
  Body heldBody(Joint j) const;
  // An inactive touch joint pulls nothing; it keeps its body and target.
  void setActive(Joint j, bool active);
  bool active(Joint j) const;
  std::size_t jointCount() const;
  JointInfo info(Joint j) const;
  // Where each side's anchor lies in the world now.
  Vec anchorA(Joint j) const;
  Vec anchorB(Joint j) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt::physics
