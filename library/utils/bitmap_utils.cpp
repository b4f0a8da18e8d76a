/*
 * Draws vector objects into pixel data, trims transparent edges, and keeps 2D matrices for later
 * restoring. drawDOToBmp and drawDO share rasterise, which returns empty data on failure. cache3D,
 * uncache3D and isCached3D share one static map keyed by object address.
 */
#include "library/utils/bitmap_utils.h"

#include <cmath>
#include <map>

#include "runtime/core/trace.h"

namespace {

struct Saved {
  std::weak_ptr<const rt::display::DisplayObject> object;
  rt::Matrix matrix;
};

std::map<const rt::display::DisplayObject*, Saved>& cached() {
  static std::map<const rt::display::DisplayObject*, Saved> m;
  // Forget objects that are gone (an address may be reused).
  std::erase_if(m, [](const auto& e) { return e.second.object.expired(); });
  return m;
}

struct Raster {
  std::shared_ptr<rt::display::BitmapData> data;
  rt::Rectangle bounds;
};

Raster rasterise(const rt::display::DisplayObject& object, double scale, const char* method) {
  const rt::Rectangle b = object.getBounds(&object);
  if (b.isEmpty() || !(scale > 0) || !std::isfinite(scale)) {
    rt::trace(method, "nothing to draw: bounds", b.width, b.height, "scale", scale);
    return {};
  }
  // The small subtraction stops rounding noise from adding a pixel: 100 × 1.1 comes out just above
  // 110 and would otherwise round up to 111.
  const int w = static_cast<int>(std::ceil(b.width * scale - 1e-9));
  const int h = static_cast<int>(std::ceil(b.height * scale - 1e-9));
  auto data = rt::display::BitmapData::create(w, h, true, 0);
  if (data->width() == 0) {
    rt::trace(method, "too large:", w, h);
    return {};
  }
  // The bounds' corner is moved to the origin before scaling, so the offset is in the object's
  // units. With x = -5 and scale 2, a point at 0 lands on pixel 10.
  rt::Matrix m = rt::Matrix::translation(-b.x, -b.y);
  m.concat(rt::Matrix::scaling(scale, scale));
  data->draw(object, m);
  return {data, b};
}

}  // namespace

std::shared_ptr<rt::display::Bitmap> BitmapUtils::drawDOToBmp(const rt::display::DisplayObject& object,
                                                              double scale) {
  Raster r = rasterise(object, scale, "[BitmapUtils.drawDOToBmp]");
  if (!r.data) return nullptr;
  auto bitmap = rt::display::Bitmap::create(r.data);
  bitmap->setX(r.bounds.x);
  bitmap->setY(r.bounds.y);
  // Undoes the finer raster: a width of 100 at scale 2 is 200 pixels shown at 0.5.
  bitmap->setScaleX(1 / scale);
  bitmap->setScaleY(1 / scale);
  return bitmap;
}

std::shared_ptr<rt::display::BitmapData> BitmapUtils::drawDO(const rt::display::DisplayObject& object) {
  return rasterise(object, 1, "[BitmapUtils.drawDO]").data;
}

void BitmapUtils::trim(rt::display::Bitmap& bitmap) {
  const auto& data = bitmap.bitmapData();
  if (!data || data->disposed()) return;
  // Masks out all but alpha and asks for the pixels that differ from 0.
  const rt::Rectangle keep = data->getColorBoundsRect(0xFF000000, 0, false);
  if (keep.isEmpty()) {
    rt::trace("[BitmapUtils.trim] fully transparent, left as it is");
    return;
  }
  if (keep == data->rect()) return;
  auto cut = rt::display::BitmapData::create(static_cast<int>(keep.width), static_cast<int>(keep.height), true, 0);
  cut->copyPixels(*data, keep, {0, 0});
  // The new corner goes through the bitmap's own matrix, so its scale and rotation count. At x =
  // 10 with scale 0.5 and no rotation, cutting 8 pixels from the left moves it to 14.
  const rt::Point at = bitmap.matrix().transform({keep.x, keep.y});
  bitmap.setBitmapData(cut);
  bitmap.setX(at.x);
  bitmap.setY(at.y);
}

void BitmapUtils::cache3D(rt::display::DisplayObject& object) {
  auto& m = cached();
  // A repeated call keeps the first matrix, the one uncache3D has to put back.
  if (m.contains(&object)) return;
  m[&object] = Saved{object.weak_from_this(), object.matrix()};
}

void BitmapUtils::uncache3D(rt::display::DisplayObject& object) {
  auto& m = cached();
  auto it = m.find(&object);
  if (it == m.end()) {
    if (object.rotationY() != 0) object.setRotationY(0);
    return;
  }
  // Copied out because erasing the entry ends the life of the stored matrix.
  const rt::Matrix saved = it->second.matrix;
  m.erase(it);
  object.setRotationY(0);
  object.setMatrix(saved);
}

bool BitmapUtils::isCached3D(const rt::display::DisplayObject& object) {
  return cached().contains(&object);
}
