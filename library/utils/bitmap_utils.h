#pragma once
// BitmapUtils: raster copies of vector display objects, and the 3D-transform
// switch of an object.
#include <memory>

#include "runtime/display/bitmap_data.h"
#include "runtime/display/display_object.h"

class BitmapUtils {
 public:
  BitmapUtils() = delete;

  // A bitmap that shows a raster copy of the object, finer by `scale`:
  // pixel data of (w × scale) × (h × scale) pixels (rounded up) of the
  // object's own bounds (x, y, w, h), placed at (x, y) and scaled by
  // 1 / scale, so that in the object's own space it covers the object
  // exactly. Null (traced) when the object draws nothing or scale is not
  // positive.
  static std::shared_ptr<rt::display::Bitmap> drawDOToBmp(const rt::display::DisplayObject& object,
                                                          double scale = 1);
  // The pixel data alone, at scale 1.
  static std::shared_ptr<rt::display::BitmapData> drawDO(const rt::display::DisplayObject& object);

  // Cuts the bitmap's pixels down to the smallest rectangle holding every
  // pixel that is not fully transparent, and moves the bitmap so that the
  // picture stays where it was. A fully transparent bitmap is left as it is
  // (traced).
  static void trim(rt::display::Bitmap& bitmap);

  // Switches the object to the 3D transform (at depth 0; it looks the same)
  // and remembers its 2D transform. uncache3D removes a 3D transform - the
  // perspective turn included - and puts back the 2D transform it had when
  // cache3D was called (its own 2D transform when it was never cached).
  static void cache3D(rt::display::DisplayObject& object);
  static void uncache3D(rt::display::DisplayObject& object);
  static bool isCached3D(const rt::display::DisplayObject& object);
};
