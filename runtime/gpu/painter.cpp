// The software painter.
//
// Sections: uploads (the region views of pictures, the views of buffers) ·
// the target · pictures · buffers · solid colours.
#include "runtime/gpu/painter.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "runtime/gpu/doubler.h"
#include "runtime/gpu/sampler.h"

namespace rt::gpu {
namespace {

constexpr double kEpsilon = 1e-6;

bool near(double a, double b) { return std::abs(a - b) < kEpsilon; }

// Cut to a whole number, towards zero.
int whole(double v) { return static_cast<int>(v + (v < 0 ? -kEpsilon : kEpsilon)); }

// An upright rectangle on whole pixels as SDL's renderer places a quad:
// its corner and its size each cut towards zero.
void snap(double x, double y, double w, double h, int& l, int& t, int& r, int& b) {
  l = whole(x);
  t = whole(y);
  r = l + whole(w);
  b = t + whole(h);
}

// Two views of one region: one drawn as it stands (never transformed), one
// through a matrix (its transform is set on every draw, so pixman keeps the
// storage for it).
struct RegionViews {
  pixman_image_t* straight = nullptr;
  pixman_image_t* mapped = nullptr;
};

// The views of one picture's regions drawn so far.
struct Upload {
  int width = 0, height = 0;
  std::unordered_map<std::uint64_t, RegionViews> regions;

  ~Upload() {
    for (auto& [key, views] : regions) {
      pixman_image_unref(views.straight);
      pixman_image_unref(views.mapped);
    }
  }
};

// A 1 x 1 repeating picture: pixman treats it as a solid colour, and its one
// pixel is rewritten before each use.
struct OnePixel {
  std::uint32_t pixel = 0;
  pixman_image_t* image = nullptr;
  OnePixel() {
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &pixel, 4);
    pixman_image_set_repeat(image, PIXMAN_REPEAT_NORMAL);
  }
  ~OnePixel() { pixman_image_unref(image); }
  OnePixel(const OnePixel&) = delete;
  OnePixel& operator=(const OnePixel&) = delete;
};

}  // namespace

// --- Uploads --------------------------------------------------------------------

struct Painter::State final : UploadOwner {
  std::unordered_map<TextureData*, std::unique_ptr<Upload>> live;
  pixman_image_t* target = nullptr;
  std::uint32_t* targetPixels = nullptr;
  int targetW = 0, targetH = 0, targetStride = 0;
  bool targetAlpha = true;
  int clipL = 0, clipT = 0, clipR = 0, clipB = 0;
  OnePixel mask, solid;
  // Views of the buffers drawn whole (the vector layers), by where they lie.
  struct Buffer {
    const std::uint32_t* pixels;
    int width, height;
    pixman_image_t* image;
  };
  std::vector<Buffer> buffers;

  ~State() override {
    for (auto& [data, upload] : live) data->clearUpload();
    if (target) pixman_image_unref(target);
    for (Buffer& b : buffers) pixman_image_unref(b.image);
  }

  // A view of a buffer: kept while buffers keep their place and size (a
  // buffer made anew at the same place and of the same size is the same
  // view), so a steady frame makes none.
  pixman_image_t* bufferView(const std::uint32_t* pixels, int width, int height) {
    for (const Buffer& b : buffers)
      if (b.pixels == pixels && b.width == width && b.height == height) return b.image;
    if (buffers.size() >= 8) {
      for (Buffer& b : buffers) pixman_image_unref(b.image);
      buffers.clear();
    }
    auto* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, const_cast<std::uint32_t*>(pixels),
                                           width * 4);
    buffers.push_back({pixels, width, height, image});
    return image;
  }

  void release(TextureData& data) override { live.erase(&data); }

  Upload* upload(TextureData& data, const std::shared_ptr<State>& self) {
    if (data.disposed() || data.width() <= 0 || data.height() <= 0) return nullptr;
    if (data.upload()) {
      auto it = live.find(&data);
      if (it != live.end()) return it->second.get();
    }
    auto up = std::make_unique<Upload>();
    up->width = data.width();
    up->height = data.height();
    Upload* raw = up.get();
    data.setUpload(raw, self);  // another painter's upload goes first
    live[&data] = std::move(up);
    return raw;
  }

  // Views of the picture's own (premultiplied) pixels: pixman only reads them.
  static RegionViews* views(TextureData& data, Upload& up, const Rectangle& region) {
    const int x = std::clamp(static_cast<int>(region.x), 0, up.width);
    const int y = std::clamp(static_cast<int>(region.y), 0, up.height);
    const int w = std::clamp(static_cast<int>(std::lround(region.width)), 0, up.width - x);
    const int h = std::clamp(static_cast<int>(std::lround(region.height)), 0, up.height - y);
    if (w <= 0 || h <= 0) return nullptr;
    const std::uint64_t key =
        std::uint64_t(x) << 48 | std::uint64_t(y) << 32 | std::uint64_t(w) << 16 | std::uint64_t(h);
    auto [it, made] = up.regions.try_emplace(key);
    if (made) {
      auto* first = const_cast<std::uint32_t*>(data.pixels().pixels.data()) +
                    static_cast<std::size_t>(y) * up.width + x;
      for (pixman_image_t** view : {&it->second.straight, &it->second.mapped})
        *view = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, first, up.width * 4);
      pixman_image_set_filter(it->second.mapped, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    return &it->second;
  }
};

Painter::Painter() : state_(std::make_shared<State>()) {}
Painter::~Painter() = default;

std::size_t Painter::uploads() const { return state_->live.size(); }

// --- The target -----------------------------------------------------------------

bool Painter::begin(std::uint32_t* pixels, int width, int height, int stride, bool alpha) {
  State& s = *state_;
  if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return false;
  if (s.target && pixels == s.targetPixels && width == s.targetW && height == s.targetH &&
      stride == s.targetStride && alpha == s.targetAlpha)
    return true;
  if (s.target) pixman_image_unref(s.target);
  s.target =
      pixman_image_create_bits(alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, width, height, pixels, stride);
  s.targetPixels = pixels;
  s.targetW = width;
  s.targetH = height;
  s.targetStride = stride;
  s.targetAlpha = alpha;
  setClip(0, 0, width, height);
  return s.target != nullptr;
}

void Painter::setClip(int left, int top, int right, int bottom) {
  State& s = *state_;
  s.clipL = std::max(0, left);
  s.clipT = std::max(0, top);
  s.clipR = std::min(s.targetW, right);
  s.clipB = std::min(s.targetH, bottom);
}

// --- Pictures -------------------------------------------------------------------

namespace {

pixman_transform_t toPixman(const Matrix& inverse) {
  pixman_f_transform f;
  f.m[0][0] = inverse.a;
  f.m[0][1] = inverse.c;
  f.m[0][2] = inverse.tx;
  f.m[1][0] = inverse.b;
  f.m[1][1] = inverse.d;
  f.m[1][2] = inverse.ty;
  f.m[2][0] = 0;
  f.m[2][1] = 0;
  f.m[2][2] = 1;
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &f);
  return t;
}

// The region's pixels, as the samplers read them.
PixelSpan spanOf(const RegionViews& views) {
  return {pixman_image_get_data(views.straight), pixman_image_get_width(views.straight),
          pixman_image_get_height(views.straight), pixman_image_get_stride(views.straight) / 4};
}

std::uint8_t scaled(std::uint32_t channel, double alpha) {
  return static_cast<std::uint8_t>(std::lround(channel * alpha));
}

}  // namespace

void Painter::drawPicture(TextureData& data, const Rectangle& region, const Matrix& m, double alpha,
                          std::uint32_t tint, bool opaque) {
  State& s = *state_;
  if (!s.target || s.clipR <= s.clipL || s.clipB <= s.clipT) return;
  Upload* up = s.upload(data, state_);
  RegionViews* views = up ? State::views(data, *up, region) : nullptr;
  if (!views) return;
  const double gw = pixman_image_get_width(views->straight), gh = pixman_image_get_height(views->straight);

  // The mask: the alpha, and the tint channel by channel.
  pixman_image_t* mask = nullptr;
  alpha = std::clamp(alpha, 0.0, 1.0);
  const bool tinted = (tint & 0xFFFFFF) != 0xFFFFFF;
  if (alpha < 1.0 || tinted) {
    const std::uint32_t a = scaled(255, alpha);
    const std::uint32_t r = scaled((tint >> 16) & 0xFF, alpha), g = scaled((tint >> 8) & 0xFF, alpha),
                        b = scaled(tint & 0xFF, alpha);
    s.mask.pixel = tinted ? (a << 24 | r << 16 | g << 8 | b) : (a << 24 | a << 16 | a << 8 | a);
    pixman_image_set_component_alpha(s.mask.image, tinted ? 1 : 0);
    mask = s.mask.image;
  }
  const std::uint32_t maskPixel = mask ? s.mask.pixel : 0xFFFFFFFFu;  // for our own samplers

  const bool axisAligned = near(m.b, 0) && near(m.c, 0) && m.a > 0 && m.d > 0;
  int x0, y0, x1, y1;
  pixman_image_t* src = views->straight;
  pixman_op_t op = PIXMAN_OP_OVER;
  int srcX = 0, srcY = 0;
  if (axisAligned) {
    // Edges land on whole pixels, where SDL's renderer puts an upright quad.
    int l, t, r, b;
    snap(m.tx, m.ty, m.a * gw, m.d * gh, l, t, r, b);
    x0 = std::max(l, s.clipL), y0 = std::max(t, s.clipT);
    x1 = std::min(r, s.clipR), y1 = std::min(b, s.clipB);
    if (x1 <= x0 || y1 <= y0) return;
    if (opaque && !mask) op = PIXMAN_OP_SRC;
    if (r - l == static_cast<int>(gw) && b - t == static_cast<int>(gh)) {
      srcX = x0 - l;
      srcY = y0 - t;
    } else if (r - l == 2 * static_cast<int>(gw) && b - t == 2 * static_cast<int>(gh)) {
      // Exactly doubled (every picture on a stage twice the designed size).
      drawDoubled(spanOf(*views), s.targetPixels, s.targetStride / 4, l, t, x0, y0, x1, y1, maskPixel,
                  op == PIXMAN_OP_SRC);
      return;
    } else {
      // Scaled: the edges' pixels repeat outwards, so the picture ends sharp.
      src = views->mapped;
      const Matrix inverse{gw / (r - l), 0, 0, gh / (b - t), -l * gw / (r - l), -t * gh / (b - t)};
      const pixman_transform_t pt = toPixman(inverse);
      pixman_image_set_transform(src, &pt);
      pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
      srcX = x0;
      srcY = y0;
    }
  } else {
    // Turned or skewed: sampled through the inverse, transparent outside.
    Matrix inverse = m;
    if (!inverse.invert()) return;
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (const Point p : {Point{0, 0}, Point{gw, 0}, Point{gw, gh}, Point{0, gh}}) {
      const Point q = m.transform(p);
      l = std::min(l, q.x), r = std::max(r, q.x), t = std::min(t, q.y), b = std::max(b, q.y);
    }
    if (!std::isfinite(l + t + r + b)) return;  // a matrix gone to infinity or not a number
    x0 = static_cast<int>(std::clamp(std::floor(l), double(s.clipL), double(s.clipR)));
    y0 = static_cast<int>(std::clamp(std::floor(t), double(s.clipT), double(s.clipB)));
    x1 = static_cast<int>(std::clamp(std::ceil(r), double(s.clipL), double(s.clipR)));
    y1 = static_cast<int>(std::clamp(std::ceil(b), double(s.clipT), double(s.clipB)));
    if (x1 <= x0 || y1 <= y0) return;
    // Walked row by row where the picture reaches, several pixels at once.
    drawMapped(spanOf(*views), inverse, s.targetPixels, s.targetStride / 4, x0, y0, x1, y1, maskPixel);
    return;
  }
  pixman_image_composite32(op, src, mask, s.target, srcX, srcY, 0, 0, x0, y0, x1 - x0, y1 - y0);
}

void Painter::drawBuffer(const std::uint32_t* pixels, int width, int height, int x, int y, int w, int h) {
  State& s = *state_;
  if (!s.target || !pixels || width <= 0 || height <= 0) return;
  const int x0 = std::max({x, s.clipL, 0}), y0 = std::max({y, s.clipT, 0});
  const int x1 = std::min({x + w, s.clipR, width}), y1 = std::min({y + h, s.clipB, height});
  if (x1 <= x0 || y1 <= y0) return;
  pixman_image_composite32(PIXMAN_OP_OVER, s.bufferView(pixels, width, height), nullptr, s.target, x0, y0, 0,
                           0, x0, y0, x1 - x0, y1 - y0);
}

// --- Solid colours --------------------------------------------------------------

void Painter::drawSolid(const Point corner[4], std::uint32_t premultiplied) {
  State& s = *state_;
  if (!s.target || s.clipR <= s.clipL || s.clipB <= s.clipT || (premultiplied >> 24) == 0) return;
  const bool axisAligned = near(corner[0].y, corner[1].y) && near(corner[1].x, corner[2].x) &&
                           near(corner[2].y, corner[3].y) && near(corner[3].x, corner[0].x);
  s.solid.pixel = premultiplied;
  const pixman_op_t op = (premultiplied >> 24) == 0xFF ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
  if (axisAligned) {
    const double l = std::min(corner[0].x, corner[2].x), r = std::max(corner[0].x, corner[2].x);
    const double t = std::min(corner[0].y, corner[2].y), b = std::max(corner[0].y, corner[2].y);
    int sl, st, sr, sb;
    snap(l, t, r - l, b - t, sl, st, sr, sb);
    const int x0 = std::max(sl, s.clipL), y0 = std::max(st, s.clipT);
    const int x1 = std::min(sr, s.clipR), y1 = std::min(sb, s.clipB);
    if (x1 <= x0 || y1 <= y0) return;
    pixman_image_composite32(op, s.solid.image, nullptr, s.target, 0, 0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    return;
  }
  // A turned quad: two triangles of coverage, clipped to the clip rectangle.
  pixman_triangle_t tris[2];
  auto fixed = [](const Point& p) {
    return pixman_point_fixed_t{pixman_double_to_fixed(p.x), pixman_double_to_fixed(p.y)};
  };
  tris[0] = {fixed(corner[0]), fixed(corner[1]), fixed(corner[2])};
  tris[1] = {fixed(corner[0]), fixed(corner[2]), fixed(corner[3])};
  pixman_region32_t clip;
  pixman_region32_init_rect(&clip, s.clipL, s.clipT, static_cast<unsigned>(s.clipR - s.clipL),
                            static_cast<unsigned>(s.clipB - s.clipT));
  pixman_image_set_clip_region32(s.target, &clip);
  pixman_composite_triangles(PIXMAN_OP_OVER, s.solid.image, s.target, PIXMAN_a8, 0, 0, 0, 0, 2, tris);
  pixman_image_set_clip_region32(s.target, nullptr);
  pixman_region32_fini(&clip);
}

}  // namespace rt::gpu
