/*
 * Implements the rectangle and affine matrix operations that are too long for the header. Results
 * are plain values; only concat and invert change the matrix they are called on.
 */
#include "runtime/core/geom.h"

namespace rt {

Rectangle Rectangle::united(const Rectangle& o) const {
  // Empty operands are dropped first, because their x and y would otherwise stretch the box. If
  // both are empty, this one is returned as it is.
  if (o.isEmpty()) return *this;
  if (isEmpty()) return o;
  const double l = std::min(x, o.x), t = std::min(y, o.y);
  const double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
  return {l, t, r - l, b - t};
}

Rectangle Rectangle::intersection(const Rectangle& o) const {
  const double l = std::max(x, o.x), t = std::max(y, o.y);
  const double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
  // Rectangles that only touch do not intersect: spans 0 to 10 and 10 to 20 give l = r = 10, and
  // the result is the zero rectangle.
  if (r <= l || b <= t) return {};
  return {l, t, r - l, b - t};
}

Matrix Matrix::rotation(double radians) {
  const double cs = std::cos(radians), sn = std::sin(radians);
  return {cs, sn, -sn, cs, 0, 0};
}

void Matrix::concat(const Matrix& m) {
  // Apply *this, then m:  p' = m(this(p)).
  const double na = m.a * a + m.c * b;
  const double nb = m.b * a + m.d * b;
  const double nc = m.a * c + m.c * d;
  const double nd = m.b * c + m.d * d;
  const double ntx = m.a * tx + m.c * ty + m.tx;
  const double nty = m.b * tx + m.d * ty + m.ty;
  // Assigned only after all six results exist, since the formulas read the old members and m may
  // be this same matrix.
  a = na;
  b = nb;
  c = nc;
  d = nd;
  tx = ntx;
  ty = nty;
}

bool Matrix::invert() {
  const double det = determinant();
  if (det == 0 || !std::isfinite(det)) {
    *this = Matrix{0, 0, 0, 0, -tx, -ty};
    return false;
  }
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The inverse translation is the old one sent through the inverse linear part and negated. For
  // scale 2 and tx 10, ia is 0.5 and itx is -5, so 3 maps to 16 and back to 8 - 5 = 3.
  const double itx = -(ia * tx + ic * ty);
  const double ity = -(ib * tx + id * ty);
  *this = Matrix{ia, ib, ic, id, itx, ity};
  return true;
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
  // Rotation or skew can make any corner the outermost one, so all four are mapped.
  const Point p[4] = {transform({r.x, r.y}), transform({r.right(), r.y}),
                      transform({r.x, r.bottom()}), transform({r.right(), r.bottom()})};
  double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (const Point& q : p) {
    l = std::min(l, q.x);
    t = std::min(t, q.y);
    rr = std::max(rr, q.x);
    bb = std::max(bb, q.y);
  }
  return {l, t, rr - l, bb - t};
}

}  // namespace rt
