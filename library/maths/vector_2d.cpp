/*
 * Implements the vector arithmetic, angle and rounding operations, and the exchange of positions
 * with display objects. The in-place methods hold the arithmetic; most copying methods fetch a
 * copy through take and run the in-place twin on it. Length changes such as normalising, clamping
 * and inverse square all go through scaleTo. The shared static pool only supplies starting values
 * for results and shrinks as they are taken, so it has no effect on the numbers returned.
 */
#include "library/maths/vector_2d.h"

#include <cmath>
#include <cstdlib>

#include "runtime/core/number_format.h"
#include "runtime/display/display_object.h"
#include "runtime/display/movie_clip.h"

const Vector2D Vector2D::UP{0, -1};
const Vector2D Vector2D::DOWN{0, 1};
const Vector2D Vector2D::LEFT{-1, 0};
const Vector2D Vector2D::RIGHT{1, 0};
const Vector2D Vector2D::ORIGIN{0, 0};
std::vector<Vector2D> Vector2D::vectorPool;

// The spare is copied out and removed before its components are overwritten, so a result does not
// alias the pool. Nothing here locks the pool, so calls must not run on several threads at once.
Vector2D Vector2D::take(double nx, double ny) {
  if (vectorPool.empty()) return {nx, ny};
  Vector2D v = vectorPool.back();
  vectorPool.pop_back();
  v.setFromNumbers(nx, ny);
  return v;
}

// ---- Static operations.

Vector2D Vector2D::interpolate(const Vector2D& a, const Vector2D& b, double t) {
  // t is not clamped: 0 gives a, 1 gives b, and values outside that range run past the ends. From
  // (0, 0) to (10, 20), t = 0.25 gives (2.5, 5).
  return take(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

double Vector2D::distance(const Vector2D& a, const Vector2D& b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// The result points into the caller's own storage, so it is valid only as long as that storage is.
const Vector2D* Vector2D::nearest(const Vector2D& position, std::span<const Vector2D> others) {
  const Vector2D* best = nullptr;
  double bestDistance = 0;
  for (const Vector2D& v : others) {
    const double d = distance(position, v);
    // The null test accepts the first element whatever its distance; the strict comparison then
    // keeps the earlier of two equally near ones.
    if (!best || d < bestDistance) {
      best = &v;
      bestDistance = d;
    }
  }
  return best;
}

Vector2D Vector2D::newFromPoint(const rt::Point& p) { return take(p.x, p.y); }

Vector2D Vector2D::newFromDisplayObject(const rt::display::DisplayObject& o) {
  return take(o.x(), o.y());
}

Vector2D Vector2D::newFromMouse(const rt::display::DisplayObject& o) {
  return take(o.mouseX(), o.mouseY());
}

Vector2D Vector2D::newFromAngle(double angle, double length) {
  // The reverse of angle(): angle 0 with length 2 gives (0, -2), and a quarter turn gives (2, 0)
  // up to rounding.
  return take(length * std::sin(angle), -length * std::cos(angle));
}

Vector2D Vector2D::newFromTrueCenter(const rt::display::DisplayObject& o,
                                     const rt::display::DisplayObject* context) {
  return newFromRectCenter(o.getBounds(context));
}

Vector2D Vector2D::newFromRectCenter(const rt::Rectangle& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}

Vector2D Vector2D::newFromMatrix(const rt::Matrix& m) { return {m.tx, m.ty}; }

void Vector2D::addToPool(int vectors, int limit) {
  int n = vectors;
  // A pool of 8 with limit 10 takes 2 of 5 requested spares. A pool already over the limit makes n
  // negative, so the loop adds nothing and the pool is not trimmed.
  if (limit > 0) n = std::min(n, limit - static_cast<int>(vectorPool.size()));
  for (int i = 0; i < n; ++i) vectorPool.emplace_back();
}

void Vector2D::fillPool(int vectors) {
  while (static_cast<int>(vectorPool.size()) < vectors) vectorPool.emplace_back();
}

// ---- Properties and queries.

double Vector2D::length() const { return std::sqrt(lengthSqr()); }

// The arguments are swapped and y negated compared with the usual atan2(y, x), which puts zero at
// up. Results lie between -π and π.
double Vector2D::angle() const { return std::atan2(x, -y); }

// The direction of travel from this point to v, not the angle between two vectors: from (1, 1) to
// (4, 1) is a quarter turn, pointing right.
double Vector2D::angleTo(const Vector2D& v) const { return std::atan2(v.x - x, -(v.y - y)); }

bool Vector2D::equals(const Vector2D& v, double acceptRadius) const {
  if (acceptRadius == 0) return x == v.x && y == v.y;
  // The boundary counts as inside, and a negative radius matches nothing.
  return distance(*this, v) <= acceptRadius;
}

std::string Vector2D::toString() const {
  return "V2D[" + rt::numberToString(x) + ", " + rt::numberToString(y) + "]";
}

void Vector2D::mark(rt::display::DisplayObject& object, std::uint32_t colour, double size) const {
  rt::display::Graphics* g = nullptr;
  if (auto* shape = dynamic_cast<rt::display::Shape*>(&object)) {
    g = &shape->graphics();
  } else if (auto* sprite = dynamic_cast<rt::display::Sprite*>(&object)) {
    g = &sprite->graphics();
  }
  if (!g) return;
  // Strokes are added to whatever the object already shows, as nothing is cleared. A mark at (5,
  // 5) with size 2 runs from (3, 3) to (7, 7) and from (3, 7) to (7, 3).
  g->lineStyle(0.01, colour);
  g->moveTo(x - size, y - size).lineTo(x + size, y + size);
  g->moveTo(x - size, y + size).lineTo(x + size, y - size);
}

// ---- Copying operations and in-place twins.

Vector2D Vector2D::clone() const { return take(x, y); }

// The in-place twin returns a reference to the temporary from take, which is copied into the
// result before the temporary is destroyed. The other copying forms below work the same way.
Vector2D Vector2D::add(const Vector2D& v) const { return take(x, y).addMod(v); }
Vector2D& Vector2D::addMod(const Vector2D& v) {
  x += v.x;
  y += v.y;
  return *this;
}

Vector2D Vector2D::subtract(const Vector2D& v) const { return take(x, y).subtractMod(v); }
Vector2D& Vector2D::subtractMod(const Vector2D& v) {
  x -= v.x;
  y -= v.y;
  return *this;
}

Vector2D Vector2D::multiply(double f) const { return take(x, y).multiplyMod(f); }
Vector2D& Vector2D::multiplyMod(double f) {
  x *= f;
  y *= f;
  return *this;
}

Vector2D Vector2D::divide(double f) const { return take(x, y).divideMod(f); }
Vector2D& Vector2D::divideMod(double f) {
  x /= f;
  y /= f;
  return *this;
}

Vector2D Vector2D::multiplyVector(const Vector2D& v) const { return take(x, y).multiplyVectorMod(v); }
Vector2D& Vector2D::multiplyVectorMod(const Vector2D& v) {
  x *= v.x;
  y *= v.y;
  return *this;
}

Vector2D Vector2D::addNumbers(double dx, double dy) const { return take(x, y).addNumbersMod(dx, dy); }
Vector2D& Vector2D::addNumbersMod(double dx, double dy) {
  x += dx;
  y += dy;
  return *this;
}

Vector2D Vector2D::subtractNumbers(double dx, double dy) const {
  return take(x, y).subtractNumbersMod(dx, dy);
}
Vector2D& Vector2D::subtractNumbersMod(double dx, double dy) {
  x -= dx;
  y -= dy;
  return *this;
}

Vector2D Vector2D::rotate(double a) const { return take(x, y).rotateMod(a); }
Vector2D& Vector2D::rotateMod(double a) {
  const double c = std::cos(a), s = std::sin(a);
  // Both arguments are computed before either component is written, so the new y still uses the
  // old x. A quarter turn takes up, (0, -1), to right, (1, 0).
  setFromNumbers(x * c - y * s, x * s + y * c);
  return *this;
}

Vector2D Vector2D::rotateAbout(double a, const Vector2D& center) const {
  return take(x, y).rotateAboutMod(a, center);
}
Vector2D& Vector2D::rotateAboutMod(double a, const Vector2D& center) {
  // Without the copy, subtracting a vector from itself would leave nothing to add back. Turning
  // (2, 1) a quarter about (1, 1) makes the offset (1, 0) into (0, 1), giving (1, 2).
  const Vector2D c = center;  // center may be this vector
  return subtractMod(c).rotateMod(a).addMod(c);
}

// Keeps the direction and changes the length: (3, 4) scaled to 10 becomes (6, 8). A negative l
// turns the vector round.
Vector2D& Vector2D::scaleTo(double l) {
  const double len = length();
  setFromNumbers(l * x / len, l * y / len);
  return *this;
}

Vector2D Vector2D::normalised(double t) const { return take(x, y).normalisedMod(t); }
Vector2D& Vector2D::normalisedMod(double t) { return scaleTo(t); }

Vector2D Vector2D::atLeast(double l) const { return take(x, y).atLeastMod(l); }
Vector2D& Vector2D::atLeastMod(double l) { return length() >= l ? *this : scaleTo(l); }

Vector2D Vector2D::upTo(double l) const { return take(x, y).upToMod(l); }
Vector2D& Vector2D::upToMod(double l) { return length() <= l ? *this : scaleTo(l); }

Vector2D Vector2D::clamp(double min, double max) const { return take(x, y).clampMod(min, max); }
Vector2D& Vector2D::clampMod(double min, double max) {
  // Comparing squares saves a square root but loses signs, so min and max are expected to be
  // non-negative. Clamping (3, 4) to 1..2 finds 25 > 4 and scales to (1.2, 1.6).
  const double sq = lengthSqr();
  if (sq < min * min) return scaleTo(min);
  if (sq > max * max) return scaleTo(max);
  return *this;
}

Vector2D Vector2D::normal(bool clockWise) const { return take(x, y).normalMod(clockWise); }
Vector2D& Vector2D::normalMod(bool clockWise) {
  if (clockWise) {
    setFromNumbers(-y, x);
  } else {
    setFromNumbers(y, -x);
  }
  return *this;
}

Vector2D Vector2D::reflect(const Vector2D& n) const { return take(x, y).reflectMod(n); }
// A true mirror image needs a normal of unit length. For (1, 1) and normal (0, -1) the dot product
// is -1, the doubled product is (0, 2) and the result is (1, -1).
Vector2D& Vector2D::reflectMod(const Vector2D& n) {
  // The intermediate product is a pooled vector too.
  const Vector2D twice = take(n.x, n.y).multiplyMod(2 * dotProduct(n));
  return subtractMod(twice);
}

Vector2D Vector2D::switchDO(const rt::display::DisplayObject& from,
                            const rt::display::DisplayObject& to) const {
  return take(x, y).switchDOMod(from, to);
}
Vector2D& Vector2D::switchDOMod(const rt::display::DisplayObject& from,
                                const rt::display::DisplayObject& to) {
  // Goes by way of global coordinates, so the two objects need not be parent and child.
  setFromPoint(to.globalToLocal(from.localToGlobal({x, y})));
  return *this;
}

Vector2D Vector2D::inverseSquare() const { return take(x, y).inverseSquareMod(); }
// The squared length is read before scaling starts: (3, 4) gives 1 / 25, so the result has length
// 0.04 and the same direction.
Vector2D& Vector2D::inverseSquareMod() { return scaleTo(1 / lengthSqr()); }

Vector2D Vector2D::interpolateTo(const Vector2D& v, double t) const {
  return take(x, y).interpolateToMod(v, t);
}
Vector2D& Vector2D::interpolateToMod(const Vector2D& v, double t) {
  setFromNumbers(x + (v.x - x) * t, y + (v.y - y) * t);
  return *this;
}

// ---- Setters.

void Vector2D::setFromAngle(double angle, double length) {
  setFromNumbers(std::sin(angle) * length, -std::cos(angle) * length);
}

void Vector2D::setFromMouse(const rt::display::DisplayObject& o) { setFromNumbers(o.mouseX(), o.mouseY()); }

void Vector2D::setFromDO(const rt::display::DisplayObject& o) { setFromNumbers(o.x(), o.y()); }

void Vector2D::setToDO(rt::display::DisplayObject& o) const {
  o.setX(x);
  o.setY(y);
}

void Vector2D::roundToNearest(double nearest) {
  // Adding a half before floor sends ties towards positive infinity, for negative values too: with
  // nearest 0.5, 1.25 becomes 1.5 and -1.25 becomes -1.
  x = std::floor(x / nearest + 0.5) * nearest;
  y = std::floor(y / nearest + 0.5) * nearest;
}

namespace {
// Drops the stray digits that multiplying by a decimal step can leave: a value written as
// 0.30000000000000004 and cut to one place becomes 0.3. It truncates, so the value must already be
// rounded.
double cutDecimals(double v, int places) {
  std::string text = rt::numberToString(v);
  // "1.2e-7" or "1e+21": cutting would drop the exponent, so the rounded
  // number stays as it is.
  if (text.find('e') != std::string::npos) return v;
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos) return v;
  // The minimum keeps a text that is already short enough from being padded. With places 2,
  // "1.23456" keeps four characters, "1.23"; with places 0 or less the dot goes as well.
  text.resize(places > 0 ? std::min(text.size(), dot + 1 + static_cast<std::size_t>(places)) : dot);
  return std::strtod(text.c_str(), nullptr);
}
}  // namespace

void Vector2D::roundToPlaces(int places) {
  // Rounding has to come before the cut: 1.239 to two places becomes 1.24, whereas cutting alone
  // would give 1.23. Negative places round to tens, hundreds and so on.
  roundToNearest(std::pow(0.1, places));
  x = cutDecimals(x, places);
  y = cutDecimals(y, places);
}
