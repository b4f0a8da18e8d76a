// Cog and Pin. Sections: making and drawing; geometry; the spin and the
// respin.
#include "game/screens/minigames/cogs/cog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/screens/minigames/cogs/pin.h"
#include "runtime/core/trace.h"

namespace {

// The lists of cogs still to turn of the respins under way, one per depth,
// kept so that a respin allocates nothing once each depth has been reached.
std::vector<Cog::List>& respinLists() {
  static std::vector<Cog::List> lists(Cog::kMaxRespinDepth);
  return lists;
}
int respinDepth = 0;

double squared(double v) { return v * v; }

}  // namespace

double Pin::distanceToCogSquared(const Cog& cog) const { return squared(cog.x - x) + squared(cog.y - y); }

// ---- Making and drawing.

Cog::Cog(std::shared_ptr<rt::gpu::Image> image, double cx, double cy, double r)
    : graphic(std::move(image)),
      x(cx),
      y(cy),
      radius(r),
      radiusSquared(r * r),
      angle(graphic ? graphic->rotation() : 0),
      circumference(2 * std::numbers::pi * r),
      startX(cx),
      startY(cy) {}

void Cog::updateGraphic() {
  if (graphic) {
    graphic->setX(x);
    graphic->setY(y);
    graphic->setRotation(angle);
  }
  if (triggerCallback && angle > triggerAngle) {
    const auto callback = std::move(triggerCallback);
    triggerCallback = nullptr;
    callback();
  }
}

// ---- Geometry.

namespace {
double distance(const Cog& a, const Cog& b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

bool Cog::meshesWith(const Cog& other) const {
  const double overlap = radius + other.radius - distance(*this, other);
  return overlap > 0 && overlap < GEAR_HEIGHT;
}

bool Cog::overlapsWith(const Cog& other) const {
  return distance(*this, other) < radius + other.radius - 2 * GEAR_HEIGHT;
}

bool Cog::overlapsWithAny(const List& cogs) const {
  return std::any_of(cogs.begin(), cogs.end(),
                     [this](const Cog* c) { return c != this && overlapsWith(*c); });
}

// ---- The spin and the respin.

bool Cog::spinCog(double a, const List& allCogs, List& unspunCogs, Cog* spinner) {
  return spin(a, allCogs, unspunCogs, spinner, nullptr);
}

bool Cog::spin(double a, const List& allCogs, List& unspunCogs, Cog* spinner, const Cog* origin) {
  if (a == 0) return false;
  const bool topLevel = spinner == nullptr;
  if (topLevel) {
    for (Cog* c : allCogs) c->dAngle = 0;
  }
  // The cog a respin starts from is not tested against its own limits: the
  // turn that brings it there can overshoot in the last bit, and testing
  // it again would respin for ever.
  if (this != origin) {
    if (angle + a > maxAngle) {
      respin(maxAngle - angle, allCogs);
      return false;
    }
    if (angle + a < minAngle) {
      respin(minAngle - angle, allCogs);
      return false;
    }
  }
  bool ok = true;
  for (Cog* next : allCogs) {
    if (next == spinner || next == this || !meshesWith(*next)) continue;
    const auto it = std::find(unspunCogs.begin(), unspunCogs.end(), next);
    if (it != unspunCogs.end()) {
      unspunCogs.erase(it);
      if (ok) ok = next->spin(-a * circumference / next->circumference, allCogs, unspunCogs, this, origin);
    } else {
      ok = false;  // reached twice: the train jams
    }
  }
  if (!ok) return false;
  dAngle = a;
  if (topLevel) apply(allCogs, origin);
  return true;
}

void Cog::respin(double a, const List& allCogs) {
  if (respinDepth >= kMaxRespinDepth) {
    rt::trace("[Cog.respin] respins nested too deep; the train stays where it is", respinDepth);
    return;
  }
  List& unspun = respinLists()[static_cast<std::size_t>(respinDepth)];
  unspun.clear();
  for (Cog* c : allCogs)
    if (c != this) unspun.push_back(c);
  ++respinDepth;
  spin(a, allCogs, unspun, nullptr, this);
  --respinDepth;
}

void Cog::apply(const List& allCogs, const Cog* origin) {
  for (Cog* c : allCogs) {
    c->angle += c->dAngle;
    if (c == origin) c->angle = std::clamp(c->angle, c->minAngle, c->maxAngle);
  }
  for (Cog* c : allCogs) c->updateGraphic();
}
