#pragma once
// FilterUtils: colour and blur filters for the vector display list.
#include "runtime/display/types.h"

class FilterUtils {
 public:
  FilterUtils() = delete;

  // Red, green and blue each become (red + green + blue) / 3; alpha stays.
  static constexpr rt::display::ColorMatrixFilter greyscale{
      {1.0 / 3, 1.0 / 3, 1.0 / 3, 0, 0,  //
       1.0 / 3, 1.0 / 3, 1.0 / 3, 0, 0,  //
       1.0 / 3, 1.0 / 3, 1.0 / 3, 0, 0,  //
       0, 0, 0, 1, 0}};
  // Box blurs of one pass.
  static constexpr rt::display::BlurFilter blurLow4{4, 4, 1};
  static constexpr rt::display::BlurFilter blurLow8{8, 8, 1};
  static constexpr rt::display::BlurFilter blurLow16{16, 16, 1};

  // A colour adjustment on the usual authoring scale: brightness, contrast
  // and saturation from -100 to 100, hue from -180 to 180 degrees; values
  // beyond are clamped, and 0 everywhere is no change. The matrix is given
  // in docs/utilities.md.
  static rt::display::ColorMatrixFilter adjustColorFilter(double brightness = 0, double contrast = 0,
                                                          double saturation = 0, double hue = 0);
};
