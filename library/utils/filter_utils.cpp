/*
 * Builds one colour matrix from up to four adjustments. adjustColorFilter clamps its inputs, turns
 * each non-zero one into a 5 × 5 matrix and chains them with then. The fifth row exists so that
 * offsets carry through the products, and it is dropped when the result is copied to the filter.
 */
#include "library/utils/filter_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// 5 × 5 colour matrices (the fifth row is 0 0 0 0 1), row-major.
using M5 = std::array<double, 25>;

M5 identity() {
  M5 m{};
  for (int i = 0; i < 5; ++i) m[i * 5 + i] = 1;
  return m;
}

// `next` applied after `m`.
M5 then(const M5& m, const M5& next) {
  M5 r{};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      double v = 0;
      // The later step stands on the left of the product, so swapping the arguments would change
      // the order of the adjustments.
      for (int k = 0; k < 5; ++k) v += next[i * 5 + k] * m[k * 5 + j];
      r[i * 5 + j] = v;
    }
  return r;
}

// r, g, b each times k, plus an offset.
M5 linear(double k, double offset) {
  M5 m = identity();
  for (int i = 0; i < 3; ++i) {
    m[i * 5 + i] = k;
    m[i * 5 + 4] = offset;
  }
  return m;
}

// x = 1 gives the identity and x = 0 the same weighted grey in all three channels. The weights add
// up to 1, so greys keep their value at any x.
M5 saturationMatrix(double x) {
  constexpr double lr = 0.3086, lg = 0.6094, lb = 0.0820;
  M5 m = identity();
  const double w[3] = {lr, lg, lb};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i * 5 + j] = w[j] * (1 - x) + (i == j ? x : 0);
  return m;
}

// Each row adds up to 1 at every angle, so greys are unchanged; 0 degrees gives the identity.
M5 hueMatrix(double degrees) {
  constexpr double lr = 0.213, lg = 0.715, lb = 0.072;
  const double a = degrees * std::numbers::pi / 180;
  const double c = std::cos(a), s = std::sin(a);
  M5 m = identity();
  const double rows[3][3] = {
      {lr + c * (1 - lr) + s * -lr, lg + c * -lg + s * -lg, lb + c * -lb + s * (1 - lb)},
      {lr + c * -lr + s * 0.143, lg + c * (1 - lg) + s * 0.140, lb + c * -lb + s * -0.283},
      {lr + c * -lr + s * -(1 - lr), lg + c * -lg + s * lg, lb + c * (1 - lb) + s * lb}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i * 5 + j] = rows[i][j];
  return m;
}

}  // namespace

rt::display::ColorMatrixFilter FilterUtils::adjustColorFilter(double brightness, double contrast,
                                                              double saturation, double hue) {
  // Infinite and not-a-number inputs become 0, which means no change.
  auto clampTo = [](double v, double limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0; };
  brightness = clampTo(brightness, 100);
  contrast = clampTo(contrast, 100);
  saturation = clampTo(saturation, 100);
  hue = clampTo(hue, 180);

  // Brightness, then contrast, then saturation, then hue. A value of 0 adds
  // no step, so no rounding creeps into an unchanged channel.
  M5 m = identity();
  if (brightness != 0) m = then(m, linear(1, brightness * 255 / 100));
  if (contrast != 0) {
    // The factor runs from 0 at -100 through 1 at 0 to 10 at 100. The offset keeps mid-grey fixed:
    // at -50, k is 0.5 and 127.5 × 0.5 + 63.75 is 127.5 again.
    const double k = contrast < 0 ? 1 + contrast / 100 : 1 + 9 * contrast / 100;
    m = then(m, linear(k, 127.5 * (1 - k)));
  }
  if (saturation != 0) m = then(m, saturationMatrix(saturation < 0 ? 1 + saturation / 100 : 1 + 3 * saturation / 100));
  if (hue != 0) m = then(m, hueMatrix(hue));

  rt::display::ColorMatrixFilter f;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 5; ++j) f.matrix[static_cast<std::size_t>(i * 5 + j)] = m[static_cast<std::size_t>(i * 5 + j)];
  return f;
}
