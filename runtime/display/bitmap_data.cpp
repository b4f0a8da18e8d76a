/*
 * Edits ARGB pixel buffers held in cairo image surfaces and paints them as display objects.
 * Colours arrive straight, are stored premultiplied, and are converted back wherever an operation
 * needs the straight value. Operations that read one buffer and write another first run clipCopy,
 * which fits the rectangle to both, and then index rows directly. Writers end with markChanged,
 * which tells cairo about the direct writes, raises the version and invalidates the Bitmaps
 * registered as observers. Drawing a display object goes through drawWith instead, and
 * Bitmap::paint leads back from a buffer into a cairo context.
 */
#include "runtime/display/bitmap_data.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/display/render.h"
#include "runtime/gpu/bitmap.h"

namespace rt::display {

// Multiplies each colour channel by alpha / 255, rounded to nearest by the + 127. With alpha 128,
// a channel of 100 becomes (12800 + 127) / 255 = 50. Alpha itself is kept.
std::uint32_t premultiply(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | mul((argb >> 16) & 0xff) << 16 | mul((argb >> 8) & 0xff) << 8 | mul(argb & 0xff);
}

// Divides the alpha back out, rounding with a / 2: 50 at alpha 128 gives (12750 + 64) / 128 = 100.
// Low alphas lose detail on the way in, so a round trip is exact only for some colours; at alpha 1
// a channel of 100 is stored as 0.
std::uint32_t unpremultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  // A channel larger than its alpha would give more than 255 and spill into the next channel,
  // hence the limit.
  auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | div((p >> 16) & 0xff) << 16 | div((p >> 8) & 0xff) << 8 | div(p & 0xff);
}

namespace {

// Scales all four premultiplied channels by f in [0, 1].
std::uint32_t scalePixel(std::uint32_t p, double f) {
  // The early returns also keep f within range for the loop, where a product above 255 would run
  // into the next channel.
  if (f >= 1) return p;
  if (f <= 0) return 0;
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c)
    out |= static_cast<std::uint32_t>(((p >> (8 * c)) & 0xff) * f + 0.5) << (8 * c);
  return out;
}

// Source-over for premultiplied pixels: each channel, alpha included, is s + d × (255 - sa) / 255.
// 0x80800000 over 0xff0000ff gives 0xff80007f: alpha 128 + 127, red 128 + 0, blue 0 + 127.
std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const std::uint32_t s = (src >> (8 * c)) & 0xff, d = (dst >> (8 * c)) & 0xff;
    // Rounding, or a source channel above its alpha, can push the sum past 255; the limit keeps it
    // inside its own byte.
    out |= std::min<std::uint32_t>(255, s + (d * (255 - sa) + 127) / 255) << (8 * c);
  }
  return out;
}

struct IntRect {
  int x0, y0, x1, y1;  // half-open
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Floors both edges rather than the size, then clips to a w × h buffer. x 1.5 with width 2 covers
// columns 1 and 2 (edges 1 and 3); x 0.6 with width 0.3 covers none. The result can be inverted
// when r lies outside, so callers test empty() before looping.
IntRect toInt(const Rectangle& r, int w, int h) {
  IntRect i{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
            static_cast<int>(std::floor(r.x + r.width)), static_cast<int>(std::floor(r.y + r.height))};
  i.x0 = std::max(i.x0, 0);
  i.y0 = std::max(i.y0, 0);
  i.x1 = std::min(i.x1, w);
  i.y1 = std::min(i.y1, h);
  return i;
}

// The operands are unsigned, so a masked alpha of 0x80 or more in the top byte still compares as
// large rather than negative.
bool compare(BitmapData::Compare op, std::uint32_t a, std::uint32_t b) {
  switch (op) {
    case BitmapData::Compare::Less: return a < b;
    case BitmapData::Compare::LessEqual: return a <= b;
    case BitmapData::Compare::Greater: return a > b;
    case BitmapData::Compare::GreaterEqual: return a >= b;
    case BitmapData::Compare::Equal: return a == b;
    case BitmapData::Compare::NotEqual: return a != b;
  }
  return false;
}

// Width and height from a PNG header, before anything is decoded.
bool pngSize(std::span<const std::uint8_t> b, std::uint32_t& w, std::uint32_t& h) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk name, then
  // two 4-byte sizes. The length test must come first, since the later reads rely on it.
  if (b.size() < 24 || std::memcmp(b.data(), sig, 8) != 0 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
    return false;
  // PNG stores numbers with the high byte first, so they are put together byte by byte whatever
  // the machine's own order.
  auto be = [&](std::size_t o) {
    return std::uint32_t(b[o]) << 24 | std::uint32_t(b[o + 1]) << 16 | std::uint32_t(b[o + 2]) << 8 | b[o + 3];
  };
  w = be(16);
  h = be(20);
  return true;
}

}  // namespace

BitmapData::BitmapData(int w, int h, bool transparent)
    : width_(w), height_(h), transparent_(transparent) {}

BitmapData::~BitmapData() {
  if (surface_) cairo_surface_destroy(surface_);
}

// A refused size still gets a 1 × 1 surface, so the object counts as empty but not disposed:
// width() is 0 while surface_ is set. Code that uses the surface must therefore look at the width
// too.
std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent,
                                               std::uint32_t fill) {
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) width = height = 0;
  std::shared_ptr<BitmapData> d(new BitmapData(width, height, transparent));
  d->surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
  // cairo gives the stride in bytes and may pad rows, so rows are stepped by this pixel count and
  // not by width_.
  d->stridePx_ = cairo_image_surface_get_stride(d->surface_) / 4;
  // A new cairo image surface is already clear, so only a visible fill needs work. An opaque
  // buffer is filled even for 0, because fillRect then raises its alpha to 255.
  if (fill != 0 || !transparent) d->fillRect(d->rect(), fill);
  return d;
}

std::shared_ptr<BitmapData> BitmapData::fromPng(std::span<const std::uint8_t> bytes,
                                                std::string* error) {
  std::uint32_t w = 0, h = 0;
  if (!pngSize(bytes, w, h)) {
    if (error) *error = "not a PNG image";
    return nullptr;
  }
  // The sizes are tested on the header alone, so an image that claims huge dimensions is refused
  // before memory for its pixels is taken.
  if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) {
    if (error) *error = "PNG image of " + std::to_string(w) + " x " + std::to_string(h) +
                        " pixels is outside 1 to " + std::to_string(MAX_SIDE);
    return nullptr;
  }
  // libpng says what is wrong with a damaged file (cairo's own reader calls
  // most faults "out of memory").
  gpu::Bitmap straight;
  std::string reason;
  if (!gpu::decodePng(bytes, straight, reason)) {
    if (error) *error = reason;
    return nullptr;
  }
  auto d = create(straight.width, straight.height);
  std::uint32_t* px = d->pixels();
  for (int y = 0; y < straight.height; ++y)
    for (int x = 0; x < straight.width; ++x)
      px[static_cast<std::size_t>(y) * static_cast<std::size_t>(d->stridePx_) + static_cast<std::size_t>(x)] =
          premultiply(straight.at(x, y));
  d->markChanged();
  return d;
}

std::uint32_t* BitmapData::pixels() {
  if (!surface_) return nullptr;
  // cairo may have drawing pending; flushing brings the memory up to date before it is read or
  // written directly. After writing, markChanged() must follow so that cairo drops what it
  // remembers of the old pixels.
  cairo_surface_flush(surface_);
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_));
}

const std::uint32_t* BitmapData::pixels() const {
  return const_cast<BitmapData*>(this)->pixels();
}

cairo_surface_t* BitmapData::surface() const {
  if (surface_) cairo_surface_flush(surface_);
  return surface_;
}

// Also works without a surface, which dispose() relies on to have the bitmaps redrawn as empty.
void BitmapData::markChanged() {
  if (surface_) cairo_surface_mark_dirty(surface_);
  ++version_;
  // The observers are plain pointers. They stay valid because a Bitmap removes itself in its
  // destructor and whenever it changes to other data.
  for (Bitmap* b : observers_) b->invalidate();
}

void BitmapData::addObserver(Bitmap* b) {
  if (std::find(observers_.begin(), observers_.end(), b) == observers_.end()) observers_.push_back(b);
}

void BitmapData::removeObserver(Bitmap* b) { std::erase(observers_, b); }

// Gives the straight colour worked out from the stored one, which may differ from what was set:
// 0x01646464 reads back as 0x01000000. Opaque colours come back unchanged.
std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return unpremultiply(pixels()[y * stridePx_ + x]);
}

// Each call that lands inside the buffer invalidates the observers, so bulk edits are cheaper
// through pixels() with one markChanged() at the end.
void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!transparent_) argb |= 0xff000000;
  pixels()[y * stridePx_ + x] = premultiply(argb);
  markChanged();
}

// Replaces the pixels without blending, so a fill with 0 clears a transparent buffer.
void BitmapData::fillRect(const Rectangle& r, std::uint32_t argb) {
  if (!surface_) return;
  if (!transparent_) argb |= 0xff000000;
  const IntRect i = toInt(r, width_, height_);
  if (i.empty()) return;
  const std::uint32_t p = premultiply(argb);
  std::uint32_t* px = pixels();
  for (int y = i.y0; y < i.y1; ++y) std::fill(px + y * stridePx_ + i.x0, px + y * stridePx_ + i.x1, p);
  markChanged();
}

// Trims the rectangle and moves both origins together, so each source pixel that is left still
// lands where it would have without clipping. On true, the rectangle lies within src and, placed
// at dest, within this buffer. A negative size, or a disposed buffer with its size of 0, gives
// false.
bool BitmapData::clipCopy(const BitmapData& src, Rectangle& sr, Point& dest) const {
  // Whole pixels only.
  sr = {std::floor(sr.x), std::floor(sr.y), std::floor(sr.width), std::floor(sr.height)};
  dest = {std::floor(dest.x), std::floor(dest.y)};
  // Clip to the source.
  if (sr.x < 0) { sr.width += sr.x; dest.x -= sr.x; sr.x = 0; }
  if (sr.y < 0) { sr.height += sr.y; dest.y -= sr.y; sr.y = 0; }
  sr.width = std::min(sr.width, src.width_ - sr.x);
  sr.height = std::min(sr.height, src.height_ - sr.y);
  // Clip to the destination.
  if (dest.x < 0) { sr.x -= dest.x; sr.width += dest.x; dest.x = 0; }
  if (dest.y < 0) { sr.y -= dest.y; sr.height += dest.y; dest.y = 0; }
  sr.width = std::min(sr.width, width_ - dest.x);
  sr.height = std::min(sr.height, height_ - dest.y);
  return sr.width > 0 && sr.height > 0;
}

void BitmapData::copyPixels(const BitmapData& src, const Rectangle& srcRect, Point destPoint,
                            const BitmapData* alphaSrc, Point alphaPoint, bool mergeAlpha) {
  if (!surface_ || src.disposed() || (alphaSrc && alphaSrc->disposed())) return;
  Rectangle sr = srcRect;
  Point dp = destPoint;
  // The origin before clipping is kept, since the distance clipCopy moves it must be added to the
  // alpha point as well.
  const Point shift{sr.x, sr.y};
  if (!clipCopy(src, sr, dp)) return;
  const int w = static_cast<int>(sr.width), h = static_cast<int>(sr.height);
  const int sx = static_cast<int>(sr.x), sy = static_cast<int>(sr.y);
  const int dx = static_cast<int>(dp.x), dy = static_cast<int>(dp.y);
  // The alpha source follows the source rectangle's clipped origin.
  const int ax = static_cast<int>(std::floor(alphaPoint.x)) + (sx - static_cast<int>(std::floor(shift.x)));
  const int ay = static_cast<int>(std::floor(alphaPoint.y)) + (sy - static_cast<int>(std::floor(shift.y)));
  const std::uint32_t* s = src.pixels();
  std::vector<std::uint32_t> copy;
  if (&src == this) {  // overlapping copy within one buffer
    // Without the copy, rows written early would be read again as source when the areas overlap.
    // Whole rows with their padding are taken, so the same stride works for the copy.
    copy.assign(s, s + static_cast<std::size_t>(stridePx_) * height_);
    s = copy.data();
  }
  std::uint32_t* d = pixels();
  const std::uint32_t* a = alphaSrc ? alphaSrc->pixels() : nullptr;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* srow = s + (sy + y) * src.stridePx_ + sx;
    std::uint32_t* drow = d + (dy + y) * stridePx_ + dx;
    // With neither alpha source nor blending, the stored format is the same on both sides and rows
    // can be moved as they are.
    if (!a && !mergeAlpha) {
      std::memcpy(drow, srow, static_cast<std::size_t>(w) * 4);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = srow[x];
      if (a) {
        const int px = ax + x, py = ay + y;
        const bool in = px >= 0 && py >= 0 && px < alphaSrc->width_ && py < alphaSrc->height_;
        // Outside the alpha source the alpha counts as 0. The pixel then becomes clear, which
        // erases the destination when replacing and leaves it alone when merging.
        const std::uint32_t m = in ? a[py * alphaSrc->stridePx_ + px] >> 24 : 0;
        p = scalePixel(p, m / 255.0);
      }
      drow[x] = mergeAlpha ? over(p, drow[x]) : p;
    }
  }
  // An opaque buffer must keep alpha 255. Setting it on a premultiplied pixel keeps the colour as
  // if laid over black: 0x80400000 becomes 0xff400000.
  if (!transparent_)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) d[(dy + y) * stridePx_ + dx + x] |= 0xff000000;
  markChanged();
}

namespace {

// The clip is set before a transform is applied, so it is in the target's pixels. The caller
// destroys the context.
cairo_t* clippedContext(cairo_surface_t* s, const Rectangle* clip) {
  cairo_t* cr = cairo_create(s);
  if (clip) {
    cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
    cairo_clip(cr);
  }
  return cr;
}

// Draws into `target` through a cairo context set up for the draw.
template <class Paint>
void drawWith(BitmapData& target, const Rectangle* clip, BlendMode mode, Paint paint) {
  cairo_surface_t* dst = target.surface();
  // The width test catches the 0 × 0 buffer, which still has a 1 × 1 surface behind it.
  if (!dst || target.width() == 0) return;
  if (mode == BlendMode::Normal) {
    cairo_t* cr = clippedContext(dst, clip);
    paint(cr, false);
    cairo_destroy(cr);
    target.markChanged();
    return;
  }
  // Alpha: the drawn colour's alpha (s) and the area drawn (c) make each
  // pixel underneath dst × (1 - c + s): covered fully, dst × the drawn alpha.
  const int w = target.width(), h = target.height();
  cairo_surface_t* colour = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_t* cover = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // paint runs twice, first for the colour and then for the area covered, on two clear surfaces of
  // the target's size. The target itself is untouched until both are finished.
  for (auto [surf, coverage] : {std::pair{colour, false}, std::pair{cover, true}}) {
    cairo_t* cr = clippedContext(surf, clip);
    paint(cr, coverage);
    cairo_destroy(cr);
    cairo_surface_flush(surf);
  }
  const auto* sp = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(colour));
  const auto* cp = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(cover));
  const int tstride = cairo_image_surface_get_stride(colour) / 4;
  std::uint32_t* d = target.pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double c = (cp[y * tstride + x] >> 24) / 255.0;
      if (c <= 0) continue;
      const double s = (sp[y * tstride + x] >> 24) / 255.0;
      std::uint32_t& p = d[y * target.stride() + x];
      // A fully covered pixel drawn at alpha 0.5 is scaled by 1 - 1 + 0.5 = 0.5. An edge pixel
      // half covered by an opaque colour has c = s = 0.5 and keeps its value. The clamp takes up
      // small rounding differences between the two passes.
      p = scalePixel(p, std::clamp(1 - c + s, 0.0, 1.0));
    }
  cairo_surface_destroy(colour);
  cairo_surface_destroy(cover);
  target.markChanged();
}

}  // namespace

void BitmapData::draw(const DisplayObject& src, const Matrix& m, const ColorTransform* ct,
                      BlendMode mode, const Rectangle* clip) {
  if (!surface_) return;
  const ColorTransform c = ct ? *ct : ColorTransform{};
  // Starts the tree at m instead of the object's own matrix, which is how that matrix is left out.
  // The lambda holds references, which is fine because drawWith calls it before returning.
  drawWith(*this, clip, mode, [&](cairo_t* cr, bool coverage) {
    RenderContext ctx{cr, coverage, nullptr};
    renderTree(ctx, src, Homography::fromMatrix(m), c);
  });
}

// Wraps the pixels in a temporary Bitmap so that they take the same path as a display object, with
// tinting, clipping and modes included.
void BitmapData::draw(const BitmapData& src, const Matrix& m, const ColorTransform* ct,
                      BlendMode mode, const Rectangle* clip, bool smoothing) {
  if (!surface_ || src.disposed()) return;
  auto shown = Bitmap::create(nullptr, smoothing);
  // A private view of the pixels; the source is not changed.
  std::shared_ptr<BitmapData> view(std::shared_ptr<BitmapData>{}, const_cast<BitmapData*>(&src));
  shown->setBitmapData(view);
  draw(*shown, m, ct, mode, clip);
  // Takes the temporary bitmap off src's list of observers before it is destroyed.
  shown->setBitmapData(nullptr);
}

void BitmapData::colorTransform(const Rectangle& r, const ColorTransform& ct) {
  if (!surface_) return;
  const IntRect i = toInt(r, width_, height_);
  if (i.empty()) return;
  std::uint32_t* px = pixels();
  for (int y = i.y0; y < i.y1; ++y)
    for (int x = i.x0; x < i.x1; ++x) {
      std::uint32_t& p = px[y * stridePx_ + x];
      // The transform works on straight colours; on premultiplied values an added offset would be
      // wrong for pixels that are partly clear.
      std::uint32_t u = ct.apply(unpremultiply(p));
      if (!transparent_) u |= 0xff000000;
      p = premultiply(u);
    }
  markChanged();
}

void BitmapData::applyFilter(const BitmapData& src, const Rectangle& srcRect, Point destPoint,
                             const Filter& f) {
  if (!surface_ || src.disposed()) return;
  Rectangle sr = srcRect;
  Point dp = destPoint;
  if (!clipCopy(src, sr, dp)) return;
  const int w = static_cast<int>(sr.width), h = static_cast<int>(sr.height);
  // The filter works in a tightly packed w × h buffer, so it reads only the clipped area, and src
  // may be this same object. Only w × h pixels are written back, so a blur does not spread past
  // the rectangle.
  std::vector<std::uint32_t> tmp(static_cast<std::size_t>(w) * h);
  const std::uint32_t* s = src.pixels();
  for (int y = 0; y < h; ++y)
    std::memcpy(&tmp[static_cast<std::size_t>(y) * w], s + (static_cast<int>(sr.y) + y) * src.stridePx_ + static_cast<int>(sr.x),
                static_cast<std::size_t>(w) * 4);
  if (auto* cm = std::get_if<ColorMatrixFilter>(&f)) applyColorMatrix(tmp.data(), w, h, w, *cm);
  if (auto* b = std::get_if<BlurFilter>(&f)) applyBlur(tmp.data(), w, h, w, b->blurX, b->blurY, b->quality);
  std::uint32_t* d = pixels();
  for (int y = 0; y < h; ++y)
    std::memcpy(d + (static_cast<int>(dp.y) + y) * stridePx_ + static_cast<int>(dp.x), &tmp[static_cast<std::size_t>(y) * w],
                static_cast<std::size_t>(w) * 4);
  markChanged();
}

// Compares straight colours, so mask and threshold mean the same at each alpha. With Less, mask
// 0xff000000 and threshold 0x80000000, a pixel of alpha 0x40 passes whatever its colour.
int BitmapData::threshold(const BitmapData& src, const Rectangle& srcRect, Point destPoint,
                          Compare op, std::uint32_t thr, std::uint32_t color, std::uint32_t mask,
                          bool copySource) {
  if (!surface_ || src.disposed()) return 0;
  Rectangle sr = srcRect;
  Point dp = destPoint;
  if (!clipCopy(src, sr, dp)) return 0;
  const int w = static_cast<int>(sr.width), h = static_cast<int>(sr.height);
  const int sx = static_cast<int>(sr.x), sy = static_cast<int>(sr.y);
  const int dx = static_cast<int>(dp.x), dy = static_cast<int>(dp.y);
  std::vector<std::uint32_t> copy;
  const std::uint32_t* s = src.pixels();
  // Reading from a copy keeps pixels painted earlier in the loop from being tested again when
  // source and destination overlap.
  if (&src == this) {
    copy.assign(s, s + static_cast<std::size_t>(stridePx_) * height_);
    s = copy.data();
  }
  std::uint32_t* d = pixels();
  const std::uint32_t want = thr & mask, paint = premultiply(color);
  int count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t sp = s[(sy + y) * src.stridePx_ + sx + x];
      std::uint32_t& dpx = d[(dy + y) * stridePx_ + dx + x];
      if (compare(op, unpremultiply(sp) & mask, want)) {
        dpx = paint;
        ++count;
      } else if (copySource) {
        dpx = sp;
      }
    }
  markChanged();
  return count;
}

Rectangle BitmapData::getColorBoundsRect(std::uint32_t mask, std::uint32_t color, bool findColor) const {
  if (!surface_) return {};
  const std::uint32_t* px = pixels();
  // The box starts inside out, so the first hit sets all four sides, and x1 still at -1 means
  // there was none.
  int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const bool match = (unpremultiply(px[y * stridePx_ + x]) & mask) == (color & mask);
      if (match != findColor) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  if (x1 < 0) return {};
  // x1 and y1 are the last columns and rows hit, hence the + 1: a single hit at (3, 4) gives {3,
  // 4, 1, 1}.
  return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

// The copy has its own version count and no observers. A disposed source gives a disposed copy.
std::shared_ptr<BitmapData> BitmapData::clone() const {
  auto c = create(width_, height_, transparent_);
  if (!surface_) {
    c->dispose();
    return c;
  }
  // Equal sizes give equal strides, so the block is copied whole, padding included. The minimum of
  // one row matches the 1 × 1 surface of a 0 × 0 buffer.
  std::memcpy(c->pixels(), pixels(), static_cast<std::size_t>(stridePx_) * std::max(height_, 1) * 4);
  c->markChanged();
  return c;
}

// A second call does nothing. The fields are cleared before markChanged, so observers that look
// again see an empty buffer; they stay registered.
void BitmapData::dispose() {
  if (!surface_) return;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  width_ = height_ = 0;
  stridePx_ = 0;
  markChanged();
}

// ---- Bitmap ----

Bitmap::Bitmap() : DisplayObject(Kind::Bitmap) {}

Bitmap::~Bitmap() {
  if (data_) data_->removeObserver(this);
}

std::shared_ptr<Bitmap> Bitmap::create(std::shared_ptr<BitmapData> data, bool smoothing) {
  std::shared_ptr<Bitmap> b(new Bitmap());
  b->smoothing_ = smoothing;
  b->setBitmapData(std::move(data));
  return b;
}

// Registers with the new data and leaves the old, so each Bitmap is listed only with the data it
// holds. That shared pointer also keeps the data alive for the removal in the destructor.
void Bitmap::setBitmapData(std::shared_ptr<BitmapData> d) {
  if (d == data_) return;
  if (data_) data_->removeObserver(this);
  data_ = std::move(d);
  if (data_) data_->addObserver(this);
  invalidate();
}

void Bitmap::setSmoothing(bool s) {
  if (s == smoothing_) return;
  smoothing_ = s;
  invalidate();
}

// Goes through the data when there is some, so other bitmaps sharing it are redrawn too.
void Bitmap::markChanged() {
  if (data_) data_->markChanged();
  else invalidate();
}

Rectangle Bitmap::contentBounds() const {
  if (!data_ || data_->disposed()) return {};
  return data_->rect();
}

void Bitmap::paint(cairo_t* cr, const ColorTransform& ct, bool coverage) const {
  if (!data_ || data_->disposed() || data_->width() == 0) return;
  // The coverage pass marks the whole rectangle, clear pixels included, because drawWith needs the
  // area drawn and not its alpha.
  if (coverage) {
    cairo_rectangle(cr, 0, 0, data_->width(), data_->height());
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    return;
  }
  cairo_surface_t* source = data_->surface();
  cairo_surface_t* tinted = nullptr;
  if (!ct.alphaOnly()) {
    // Colour changes other than alpha work on a transformed copy.
    tinted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, data_->width(), data_->height());
    auto* out = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(tinted));
    const int ostride = cairo_image_surface_get_stride(tinted) / 4;
    const std::uint32_t* in = data_->pixels();
    for (int y = 0; y < data_->height(); ++y)
      for (int x = 0; x < data_->width(); ++x)
        out[y * ostride + x] = premultiply(ct.apply(unpremultiply(in[y * data_->stride() + x])));
    cairo_surface_mark_dirty(tinted);
    source = tinted;
  }
  // The clip and the source set below must not leak into what is painted next with this context.
  cairo_save(cr);
  cairo_set_source_surface(cr, source, 0, 0);
  // The filter belongs to the pattern made by the line above, so it has to be set after the
  // source.
  cairo_pattern_set_filter(cairo_get_source(cr), smoothing_ ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  // Clipping to the bitmap's rectangle gives the paint call, which has no shape of its own, its
  // edges.
  cairo_rectangle(cr, 0, 0, data_->width(), data_->height());
  cairo_clip(cr);
  // The tinted copy has been through ct already; painting it with the multiplier would apply alpha
  // twice.
  if (tinted || ct.alphaMultiplier >= 1)
    cairo_paint(cr);
  else
    cairo_paint_with_alpha(cr, std::max(0.0, ct.alphaMultiplier));
  cairo_restore(cr);
  // The pattern held its own reference to the surface and was dropped by the restore, so this
  // releases the copy.
  if (tinted) cairo_surface_destroy(tinted);
}

}  // namespace rt::display
