#pragma once
// 2D geometry shared by both display lists.
#include <algorithm>
#include <cmath>

namespace rt {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rectangle {
  double x = 0, y = 0, width = 0, height = 0;
  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Half-open: [x, x + width) × [y, y + height).
  bool contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  Rectangle united(const Rectangle& o) const;
  Rectangle intersection(const Rectangle& o) const;
  friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

// A 2D affine matrix. It maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix identity() { return {}; }
  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotation(double radians);

  void setIdentity() { *this = Matrix{}; }
  Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point transformVector(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

  // This matrix followed by m: apply this first, then m. The result replaces this.
  void concat(const Matrix& m);
  // The composition "first, then second" as a new matrix.
  static Matrix followedBy(const Matrix& first, const Matrix& second) {
    Matrix r = first;
    r.concat(second);
    return r;
  }
  // Applies a translation, scale or rotation after the current mapping.
  void translate(double dx, double dy) {
    tx += dx;
    ty += dy;
  }
  void scale(double sx, double sy) { concat(scaling(sx, sy)); }
  void rotate(double radians) { concat(rotation(radians)); }
  double determinant() const { return a * d - b * c; }
  // Inverts in place. A singular matrix leaves a zero linear part with the
  // translation negated, and false is returned.
  bool invert();
  Matrix inverted() const {
    Matrix m = *this;
    m.invert();
    return m;
  }
  // The bounding box of a rectangle after mapping.
  Rectangle transformRect(const Rectangle& r) const;
  friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace rt
