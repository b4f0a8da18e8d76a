#pragma once
// Vector2D: a small 2D vector in screen coordinates (x right, y down).
// Angles follow the screen: 0 points up, (0, -1), and angles grow clockwise.
//
// Most operations come twice: a copying form that leaves the vector as it
// is and returns the result, and an in-place form ending in "Mod" that
// changes the vector and returns it. Copying forms take their result from
// the spare vectors in `vectorPool` while it holds any (addToPool and
// fillPool put them there; nothing gives a vector back).
#include <span>
#include <string>
#include <vector>

#include "runtime/core/geom.h"

namespace rt::display {
class DisplayObject;
}

class Vector2D final {
 public:
  double x = 0;
  double y = 0;

  Vector2D(double nx = 0, double ny = 0) : x(nx), y(ny) {}

  static const Vector2D UP;
  static const Vector2D DOWN;
  static const Vector2D LEFT;
  static const Vector2D RIGHT;
  static const Vector2D ORIGIN;

  // Spare vectors, most recently added last.
  static std::vector<Vector2D> vectorPool;

  // ---- Static operations.
  static Vector2D interpolate(const Vector2D& vector1, const Vector2D& vector2, double t);
  static double distance(const Vector2D& vector1, const Vector2D& vector2);
  // The element nearest to position (the first of equally near ones), or
  // null for an empty list.
  static const Vector2D* nearest(const Vector2D& position, std::span<const Vector2D> others);
  static Vector2D newFromPoint(const rt::Point& point);
  static Vector2D newFromDisplayObject(const rt::display::DisplayObject& displayObject);
  // The pointer's position in the object's own space.
  static Vector2D newFromMouse(const rt::display::DisplayObject& displayObject);
  static Vector2D newFromAngle(double angle, double length = 1);
  // The centre of the object's bounds in context's space.
  static Vector2D newFromTrueCenter(const rt::display::DisplayObject& displayObject,
                                    const rt::display::DisplayObject* context);
  static Vector2D newFromRectCenter(const rt::Rectangle& rect);
  static Vector2D newFromMatrix(const rt::Matrix& mat);
  // Adds `vectors` spares; with limit > 0, only up to a pool of `limit`.
  static void addToPool(int vectors, int limit = -1);
  // Adds spares until the pool holds `vectors`.
  static void fillPool(int vectors);

  // ---- Properties.
  double length() const;
  double lengthSqr() const { return x * x + y * y; }
  // atan2(x, -y): 0 is up, a quarter turn clockwise is right.
  double angle() const;

  // ---- Queries.
  double dotProduct(const Vector2D& v) const { return x * v.x + y * v.y; }
  double angleTo(const Vector2D& v) const;
  // Exact equality with radius 0, else whether the distance is within it.
  bool equals(const Vector2D& v, double acceptRadius = 0) const;
  bool equalsNum(double ox, double oy) const { return x == ox && y == oy; }
  // "V2D[1.5, -2]"
  std::string toString() const;
  rt::Point toPoint() const { return {x, y}; }
  // A cross at (x, y) drawn into an object that has a vector drawing (a
  // sprite, a clip or a shape); other objects are left alone.
  void mark(rt::display::DisplayObject& object, std::uint32_t colour = 0, double size = 1) const;

  // ---- Copying operations and their in-place twins.
  Vector2D clone() const;
  Vector2D add(const Vector2D& v) const;
  Vector2D& addMod(const Vector2D& v);
  Vector2D subtract(const Vector2D& v) const;
  Vector2D& subtractMod(const Vector2D& v);
  Vector2D multiply(double factor) const;
  Vector2D& multiplyMod(double factor);
  Vector2D divide(double factor) const;
  Vector2D& divideMod(double factor);
  Vector2D multiplyVector(const Vector2D& v) const;
  Vector2D& multiplyVectorMod(const Vector2D& v);
  Vector2D addNumbers(double dx = 0, double dy = 0) const;
  Vector2D& addNumbersMod(double dx = 0, double dy = 0);
  Vector2D subtractNumbers(double dx = 0, double dy = 0) const;
  Vector2D& subtractNumbersMod(double dx = 0, double dy = 0);
  // A turn by angle, clockwise on screen for a positive angle.
  Vector2D rotate(double angle) const;
  Vector2D& rotateMod(double angle);
  Vector2D rotateAbout(double angle, const Vector2D& center = ORIGIN) const;
  Vector2D& rotateAboutMod(double angle, const Vector2D& center = ORIGIN);
  // Scaled to length t (components that are not numbers for the zero vector).
  Vector2D normalised(double t = 1) const;
  Vector2D& normalisedMod(double t = 1);
  Vector2D atLeast(double l) const;
  Vector2D& atLeastMod(double l);
  Vector2D upTo(double l) const;
  Vector2D& upToMod(double l);
  Vector2D clamp(double min, double max) const;
  Vector2D& clampMod(double min, double max);
  // (-y, x) clockwise (a quarter turn clockwise on screen), else (y, -x).
  Vector2D normal(bool clockWise = true) const;
  Vector2D& normalMod(bool clockWise = true);
  // this - 2 (this . normal) normal; the normal is used as it is.
  Vector2D reflect(const Vector2D& normal) const;
  Vector2D& reflectMod(const Vector2D& normal);
  // The point (x, y) of from's space, in to's space.
  Vector2D switchDO(const rt::display::DisplayObject& from, const rt::display::DisplayObject& to) const;
  Vector2D& switchDOMod(const rt::display::DisplayObject& from, const rt::display::DisplayObject& to);
  // Scaled to length 1 / length².
  Vector2D inverseSquare() const;
  Vector2D& inverseSquareMod();
  Vector2D interpolateTo(const Vector2D& v, double t) const;
  Vector2D& interpolateToMod(const Vector2D& v, double t);

  // ---- Setters.
  void setFromNumbers(double nx = 0, double ny = 0) {
    x = nx;
    y = ny;
  }
  void setFromAngle(double angle, double length = 1);
  void setFromMouse(const rt::display::DisplayObject& displayObject);
  void setFromPoint(const rt::Point& point) { setFromNumbers(point.x, point.y); }
  void copy(const Vector2D& v) { setFromNumbers(v.x, v.y); }
  void setFromDO(const rt::display::DisplayObject& displayObject);
  // Writes (x, y) into the object's position.
  void setToDO(rt::display::DisplayObject& displayObject) const;
  void moveBy(const Vector2D& v) { addMod(v); }
  // Each component to floor(c / nearest + 0.5) * nearest: halves go up.
  void roundToNearest(double nearest = 0.01);
  // roundToNearest(0.1^places), then each component's text cut after
  // `places` decimals. A number written with an exponent is left as rounded.
  void roundToPlaces(int places = 2);

 private:
  // A vector for a copying result: a spare from the pool, else a new one.
  static Vector2D take(double nx, double ny);
  // Scales to length l.
  Vector2D& scaleTo(double l);
};
