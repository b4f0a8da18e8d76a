// The physics world over the engine, in sections: units; the records kept
// beside the engine's objects; the world; bodies; shapes and queries;
// joints.
#include "runtime/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "runtime/core/trace.h"

namespace rt::physics {

namespace {

// ---- Units: design units and radians outside, metres and radians inside.
// Both keep y pointing down, so angles need no change.

float metres(double units) { return static_cast<float>(units / kUnitsPerMetre); }
// Points, velocities and gravity all scale alike: 250 design units become 2.5 m, and come back as
// 250 within float precision.
b2Vec2 metres(Vec v) { return {metres(v.x), metres(v.y)}; }
double units(float m) { return static_cast<double>(m) * kUnitsPerMetre; }
Vec units(const b2Vec2& v) { return {units(v.x), units(v.y)}; }

constexpr const char* kWhere = "[physics.World]";

}  // namespace

// ---- The records kept beside the engine's objects.

struct World::Impl {
  // A body's index in `bodies` is its handle and also the engine body's user data. `lockedAt` is
  // in metres, ready to hand back to the engine.
  struct BodyRec {
    b2Body* body = nullptr;
    bool translationLocked = false;
    b2Vec2 lockedAt{0, 0};
  };
  // Keeps what the engine joint cannot: `target` stays in design units while a touch joint has no
  // engine joint. `active` is used by touch joints only; rigid ones leave it false.
  struct JointRec {
    JointInfo info;
    b2Joint* joint = nullptr;  // a touch joint has one only while active and holding
    Softness softness;
    Vec target;
    bool active = false;
  };

  b2Vec2 gravity;
  double linearDrag = 0, angularDrag = 0;
  std::unique_ptr<b2World> world;
  // Records are only appended until make() empties the lists, so an index stays valid as a handle
  // for the life of one engine world.
  std::vector<BodyRec> bodies;
  std::vector<JointRec> joints;
  std::vector<int> locked;  // bodies whose translation is locked
  int steps = 0;

  void make() {
    // Replacing the world destroys the old one with its bodies and joints, so the records' raw
    // pointers are dead until the lists below are cleared. The gravity must be set before this.
    world = std::make_unique<b2World>(gravity);
    // Nothing sleeps: a held part must answer its joint at once, and a
    // step costs the same whatever the parts do.
    world->SetAllowSleeping(false);
    bodies.clear();
    joints.clear();
    locked.clear();
    steps = 0;
    // Has to be the first body made: staticBody() returns index 0 without looking it up.
    addBody(BodyType::Static, {}, 0);
  }

  Body addBody(BodyType type, Vec position, double angle) {
    b2BodyDef def;
    def.type = type == BodyType::Dynamic ? b2_dynamicBody : b2_staticBody;
    def.position = metres(position);
    def.angle = static_cast<float>(angle);
    def.linearDamping = static_cast<float>(linearDrag);
    def.angularDamping = static_cast<float>(angularDrag);
    // The size before the push is the index the new body will get; PointQuery turns it back into a
    // handle.
    def.userData.pointer = bodies.size();
    bodies.push_back({world->CreateBody(&def)});
    return Body{static_cast<int>(bodies.size()) - 1};
  }

  // Gives null for an index out of range, which includes the -1 of a default handle; callers test
  // for it and then do nothing or return a default value.
  b2Body* body(Body b) const {
    const bool known = b.index >= 0 && static_cast<std::size_t>(b.index) < bodies.size();
    ZM_CONTRACT(known, kWhere, "a body of no world, or of a world cleared since");
    return known ? bodies[static_cast<std::size_t>(b.index)].body : nullptr;
  }

  // The pointer leads into the vector, so it must not be kept across addJoint(), which may move
  // the records.
  JointRec* joint(Joint j) {
    const bool known = j.index >= 0 && static_cast<std::size_t>(j.index) < joints.size();
    ZM_CONTRACT(known, kWhere, "a joint of no world, or of a world cleared since");
    return known ? &joints[static_cast<std::size_t>(j.index)] : nullptr;
  }
  const JointRec* joint(Joint j) const { return const_cast<Impl*>(this)->joint(j); }

  Joint addJoint(JointRec rec) {
    joints.push_back(std::move(rec));
    return Joint{static_cast<int>(joints.size()) - 1};
  }

  // A rigid joint of the engine's kind of `def`, holding the bodies at the
  // angle they have to each other now.
  template <class Def>
  Joint addRigid(Def& def, const JointInfo& info) {
    b2Body* one = body(info.a);
    b2Body* other = body(info.b);
    if (!one || !other) return {};
    def.bodyA = one;
    def.bodyB = other;
    def.localAnchorA = metres(info.localA);
    def.localAnchorB = metres(info.localB);
    // Bodies at 0.2 and 0.5 rad give 0.3, the difference a weld then maintains. Without it the
    // weld would turn them to equal angles. The anchors are not moved together here; the solver
    // does that during steps.
    def.referenceAngle = other->GetAngle() - one->GetAngle();
    return addJoint({info, world->CreateJoint(&def)});
  }

  // The touch joint's engine joint, made afresh whenever it must pull: the
  // engine fixes the body anchor when the joint is made.
  void remakeTouch(JointRec& rec) {
    // The old joint goes first in every case, so this is also how switching off releases the body.
    if (rec.joint) {
      world->DestroyJoint(rec.joint);
      rec.joint = nullptr;
    }
    b2Body* held = body(rec.info.b);
    // Holding a static body makes no engine joint, though `active` stays set; a later hold() of a
    // dynamic body then starts pulling at once.
    if (!rec.active || !held || held->GetType() != b2_dynamicBody) return;
    b2MouseJointDef def;
    def.bodyA = body(rec.info.a);
    def.bodyB = held;
    // Made at the anchor's own place, so that the engine's body anchor is
    // the one asked for; then the target moves to where it is.
    def.target = held->GetWorldPoint(metres(rec.info.localB));
    // Force carries one length unit, so it scales like a length: the default 1000 becomes 10
    // newtons.
    def.maxForce = static_cast<float>(rec.softness.maxForce / kUnitsPerMetre);
    // Stiffness follows from the held body's mass at this moment, as the static side has none: 1
    // kg at 5 Hz gives (2π × 5)², about 987 N/m. Shapes added later change the mass but not this
    // value until the joint is remade.
    b2LinearStiffness(def.stiffness, def.damping, static_cast<float>(rec.softness.frequency),
                      static_cast<float>(rec.softness.damping), def.bodyA, def.bodyB);
    auto* mouse = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
    mouse->SetTarget(metres(rec.target));
    rec.joint = mouse;
  }
};

// ---- The world.

World::World(Vec gravity) : impl_(std::make_unique<Impl>()) {
  // Must come before make(), which passes the gravity to the new engine world.
  impl_->gravity = metres(gravity);
  impl_->make();
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
World::~World() = default;

void World::setDrag(double linear, double angular) {
  // Stored as well as applied, so that addBody() gives the same drag to later bodies and clear()
  // keeps it.
  impl_->linearDrag = linear;
  impl_->angularDrag = angular;
  for (auto& rec : impl_->bodies) {
    rec.body->SetLinearDamping(static_cast<float>(linear));
    rec.body->SetAngularDamping(static_cast<float>(angular));
  }
}

void World::step(double seconds, int velocityIterations, int positionIterations) {
  impl_->world->Step(static_cast<float>(seconds), velocityIterations, positionIterations);
  // The engine has no translation lock, so it moves these bodies freely within the step and they
  // are put back afterwards with the angle they reached.
  for (int i : impl_->locked) {
    auto& rec = impl_->bodies[static_cast<std::size_t>(i)];
    rec.body->SetTransform(rec.lockedAt, rec.body->GetAngle());
    // Without this, gravity would build up speed from step to step: 2000 units/s² over 0.025 s
    // adds 50 units/s each time.
    rec.body->SetLinearVelocity({0, 0});
  }
  ++impl_->steps;
}

int World::stepsTaken() const { return impl_->steps; }

// Index 0 is the new static body afterwards, and other handles must be obtained afresh.
void World::clear() { impl_->make(); }

// ---- Bodies.

Body World::staticBody() const { return Body{0}; }

Body World::addBody(BodyType type, Vec position, double angle) {
  return impl_->addBody(type, position, angle);
}

std::size_t World::bodyCount() const { return impl_->bodies.size(); }

bool World::isDynamic(Body b) const {
  const b2Body* body = impl_->body(b);
  return body && body->GetType() == b2_dynamicBody;
}

void World::lockRotation(Body b) {
  if (b2Body* body = impl_->body(b)) body->SetFixedRotation(true);
}

void World::lockTranslation(Body b) {
  b2Body* body = impl_->body(b);
  if (!body) return;
  auto& rec = impl_->bodies[static_cast<std::size_t>(b.index)];
  rec.lockedAt = body->GetPosition();
  // Locking again moves the fixed place to where the body is now, but must not list it twice.
  if (!rec.translationLocked) impl_->locked.push_back(b.index);
  rec.translationLocked = true;
}

Vec World::position(Body b) const {
  const b2Body* body = impl_->body(b);
  return body ? units(body->GetPosition()) : Vec{};
}

double World::angle(Body b) const {
  const b2Body* body = impl_->body(b);
  return body ? body->GetAngle() : 0;
}

Vec World::velocity(Body b) const {
  const b2Body* body = impl_->body(b);
  return body ? units(body->GetLinearVelocity()) : Vec{};
}

double World::angularVelocity(Body b) const {
  const b2Body* body = impl_->body(b);
  return body ? body->GetAngularVelocity() : 0;
}

void World::setPosition(Body b, Vec p) {
  b2Body* body = impl_->body(b);
  if (!body) return;
  body->SetTransform(metres(p), body->GetAngle());
  auto& rec = impl_->bodies[static_cast<std::size_t>(b.index)];
  // A locked body moves its fixed place along; otherwise the next step would put it back where it
  // was.
  if (rec.translationLocked) rec.lockedAt = body->GetPosition();
}

void World::setAngle(Body b, double radians) {
  if (b2Body* body = impl_->body(b)) body->SetTransform(body->GetPosition(), static_cast<float>(radians));
}

void World::setVelocity(Body b, Vec v) {
  if (b2Body* body = impl_->body(b)) body->SetLinearVelocity(metres(v));
}

void World::setAngularVelocity(Body b, double radiansPerSecond) {
  if (b2Body* body = impl_->body(b)) body->SetAngularVelocity(static_cast<float>(radiansPerSecond));
}

Vec World::toLocal(Body b, Vec worldPoint) const {
  const b2Body* body = impl_->body(b);
  return body ? units(body->GetLocalPoint(metres(worldPoint))) : Vec{};
}

Vec World::toWorld(Body b, Vec localPoint) const {
  const b2Body* body = impl_->body(b);
  return body ? units(body->GetWorldPoint(metres(localPoint))) : Vec{};
}

// ---- Shapes and queries.

namespace {

// The engine clones the shape when the fixture is created, so callers may pass one from their
// stack. A positive density also makes the engine recompute the body's mass.
void attach(b2Body& body, const b2Shape& shape, const Material& material, const Filter& filter) {
  b2FixtureDef def;
  def.shape = &shape;
  def.restitution = static_cast<float>(material.elasticity);
  def.friction = static_cast<float>(material.dynamicFriction);
  def.density = static_cast<float>(material.density);
  def.filter.categoryBits = filter.group;
  def.filter.maskBits = filter.mask;
  body.CreateFixture(&def);
}

// Collects the bodies whose shapes hold a point.
class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, std::vector<Body>& out) : point_(point), out_(out) {}
  // The engine reports fixtures by their enlarged bounding boxes, so the exact test decides. A
  // body with two shapes over the point is added twice; bodiesUnder() removes the repeat.
  bool ReportFixture(b2Fixture* fixture) override {
    if (fixture->TestPoint(point_))
      out_.push_back(Body{static_cast<int>(fixture->GetBody()->GetUserData().pointer)});
    // True carries the query on to the next fixture; false would end it at the first.
    return true;
  }

 private:
  b2Vec2 point_;
  std::vector<Body>& out_;
};

}  // namespace

void World::addCircle(Body b, Vec centre, double radius, const Material& material, const Filter& filter) {
  b2Body* body = impl_->body(b);
  if (!body) return;
  b2CircleShape circle;
  circle.m_p = metres(centre);
  circle.m_radius = metres(radius);
  attach(*body, circle, material, filter);
}

void World::addBox(Body b, Vec centre, double hw, double hh, double angle, const Material& material,
                   const Filter& filter) {
  b2Body* body = impl_->body(b);
  if (!body) return;
  b2PolygonShape box;
  // SetAsBox takes half-sizes too: a 40 × 20 box arrives as 20 and 10 and becomes 0.2 × 0.1 m.
  box.SetAsBox(metres(hw), metres(hh), metres(centre), static_cast<float>(angle));
  attach(*body, box, material, filter);
}

std::vector<Filter> World::filtersOf(Body b) const {
  std::vector<Filter> out;
  const b2Body* body = impl_->body(b);
  if (!body) return out;
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    out.push_back({f->GetFilterData().categoryBits, f->GetFilterData().maskBits});
  // The engine keeps the newest shape first.
  std::reverse(out.begin(), out.end());
  return out;
}

void World::bodiesUnder(Vec point, std::vector<Body>& out) const {
  out.clear();
  const b2Vec2 p = metres(point);
  PointQuery query(p, out);
  b2AABB box;
  // A small margin around the point only widens the choice of candidates; TestPoint still uses the
  // point itself.
  box.lowerBound = p - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = p + b2Vec2(b2_linearSlop, b2_linearSlop);
  impl_->world->QueryAABB(&query, box);
  // Sorting gives creation order and also brings repeats together, as std::unique removes only
  // neighbours.
  std::sort(out.begin(), out.end(), [](Body l, Body r) { return l.index < r.index; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

// A contact is linked from both its bodies, so one list is enough. It exists as soon as bounding
// boxes overlap, hence the IsTouching() test. Contacts are refreshed by step(), so moving a body
// by hand shows only after the next one.
bool World::touching(Body a, Body b) const {
  const b2Body* one = impl_->body(a);
  const b2Body* other = impl_->body(b);
  if (!one || !other) return false;
  for (const b2ContactEdge* e = one->GetContactList(); e; e = e->next)
    if (e->other == other && e->contact->IsTouching()) return true;
  return false;
}

// ---- Joints.

Joint World::addPivot(Body a, Vec localA, Body b, Vec localB) {
  b2RevoluteJointDef def;
  return impl_->addRigid(def, {JointKind::Pivot, a, b, localA, localB});
}

Joint World::addWeld(Body a, Vec localA, Body b, Vec localB) {
  b2WeldJointDef def;
  return impl_->addRigid(def, {JointKind::Weld, a, b, localA, localB});
}

Joint World::addTouchJoint(const Softness& softness) {
  Impl::JointRec rec;
  // Both sides start as the static body, so remakeTouch() makes nothing until hold() names a
  // dynamic one. hold() and setActive() may come in either order.
  rec.info = {JointKind::Touch, staticBody(), staticBody(), {}, {}};
  rec.softness = softness;
  return impl_->addJoint(std::move(rec));
}

void World::hold(Joint j, Body body, Vec anchor) {
  auto* rec = impl_->joint(j);
  if (!rec || !impl_->body(body)) return;
  ZM_CONTRACT(rec->info.kind == JointKind::Touch, kWhere, "only a touch joint holds a body");
  rec->info.b = body;
  rec->info.localB = anchor;
  // A new anchor needs a new engine joint; while the joint is inactive this just leaves it without
  // one.
  impl_->remakeTouch(*rec);
}

void World::setTarget(Joint j, Vec worldPoint) {
  auto* rec = impl_->joint(j);
  if (!rec) return;
  // Recorded even with no engine joint, since remakeTouch() passes it on when one is made.
  rec->target = worldPoint;
  if (rec->joint) static_cast<b2MouseJoint*>(rec->joint)->SetTarget(metres(worldPoint));
}

Vec World::target(Joint j) const {
  const auto* rec = impl_->joint(j);
  return rec ? rec->target : Vec{};
}

Body World::heldBody(Joint j) const {
  const auto* rec = impl_->joint(j);
  return rec ? rec->info.b : Body{};
}

void World::setActive(Joint j, bool active) {
  auto* rec = impl_->joint(j);
  // An unchanged state returns early, so a pulling joint is not destroyed and rebuilt for nothing.
  if (!rec || rec->active == active) return;
  ZM_CONTRACT(rec->info.kind == JointKind::Touch, kWhere, "only a touch joint is switched on and off");
  rec->active = active;
  impl_->remakeTouch(*rec);
}

bool World::active(Joint j) const {
  const auto* rec = impl_->joint(j);
  // Rigid joints count as active from the start. A touch joint does so only while it has an engine
  // joint, so one switched on but holding the static body gives false.
  return rec && (rec->info.kind != JointKind::Touch || rec->joint != nullptr);
}

std::size_t World::jointCount() const { return impl_->joints.size(); }

JointInfo World::info(Joint j) const {
  const auto* rec = impl_->joint(j);
  return rec ? rec->info : JointInfo{};
}

Vec World::anchorA(Joint j) const {
  const auto* rec = impl_->joint(j);
  if (!rec) return {};
  // Answered from the record, as a touch joint may have no engine joint to ask.
  if (rec->info.kind == JointKind::Touch) return rec->target;
  return units(rec->joint->GetAnchorA());
}

Vec World::anchorB(Joint j) const {
  const auto* rec = impl_->joint(j);
  if (!rec) return {};
  // Worked out from the body's present place and angle, so it holds for idle touch joints as well.
  // For a rigid joint it can differ slightly from anchorA() while the solver is still closing the
  // gap.
  return toWorld(rec->info.b, rec->info.localB);
}

}  // namespace rt::physics
