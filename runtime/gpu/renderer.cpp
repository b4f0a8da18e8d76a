/*
 * Draws a stage's display tree either through the software painter, straight into a surface's
 * pixels, or as SDL geometry when there is no surface. `draw` and `readback` choose the target and
 * set the clip, `drawObject` carries matrix and alpha down the tree, and `drawImage` drops what
 * lies outside and hands each quad on according to `painting_`. On the SDL path, quads gather in
 * shared vertex and index lists until texture or blend mode changes, so whatever ends a walk has
 * to flush them. The clip edges, `composed_` and `painting_` belong to the walk in progress and
 * are set before it starts.
 */
#include "runtime/gpu/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/trace.h"

namespace rt::gpu {

// Owns the SDL textures made by `upload`. The set holds only the pictures; the texture pointer
// itself sits in the picture, so `release` has to run while `data.upload()` still returns it. A
// picture that is not in the set is left alone.
struct Renderer::Uploads final : UploadOwner {
  std::unordered_set<TextureData*> live;
  void release(TextureData& data) override {
    if (live.erase(&data) != 0) SDL_DestroyTexture(static_cast<SDL_Texture*>(data.upload()));
  }
};

// One image ready to draw. The corners run clockwise from the stored top left; solids and SDL
// geometry use them, while the painter draws pictures through `pixelToTarget`. The bounds serve
// culling and the area count.
struct Renderer::Quad {
  const Texture* tex = nullptr;
  Point corner[4];                    // the stored pixels' corners on the target
  Matrix pixelToTarget;               // the stored pixels' own space onto the target
  double l = 0, t = 0, r = 0, b = 0;  // the corners' bounds
};

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      painter_(std::make_unique<Painter>()),
      uploads_(std::make_shared<Uploads>()) {
  // Room for 512 quads, at four vertices and six indices each. `flush` clears the lists without
  // giving up their capacity, so later batches reuse it.
  vertices_.reserve(4 * 512);
  indices_.reserve(6 * 512);
}

Renderer::~Renderer() {
  for (TextureData* data : uploads_->live) {
    // The picture holds the only pointer to the texture, so it is destroyed before `clearUpload`
    // makes the picture forget it.
    SDL_DestroyTexture(static_cast<SDL_Texture*>(data->upload()));
    data->clearUpload();
  }
  uploads_->live.clear();
  if (target_) SDL_DestroyTexture(target_);
}

std::size_t Renderer::uploads() const { return uploads_->live.size() + painter_->uploads(); }

SDL_Texture* Renderer::upload(TextureData& data) {
  if (data.disposed() || data.width() <= 0 || data.height() <= 0) return nullptr;
  // Both tests are needed: the painter keeps a struct of its own in the same slot, and another
  // renderer keeps its own texture there. Only membership of `live` shows that the pointer may be
  // cast to a texture of this renderer.
  if (data.upload() && uploads_->live.count(&data)) return static_cast<SDL_Texture*>(data.upload());
  // Uploaded by another renderer (or never): this one makes its own.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     data.width(), data.height());
  if (!t) {
    rt::trace("[Renderer.upload] cannot upload", data.name(), SDL_GetError());
    return nullptr;
  }
  // SDL blends straight alpha; the kept pixels are premultiplied.
  const auto& kept = data.pixels().pixels;
  // A temporary copy, needed only until SDL has taken the pixels. Half-transparent red kept as
  // 0x80800000 goes up as 0x80FF0000.
  std::vector<std::uint32_t> straight(kept.size());
  std::transform(kept.begin(), kept.end(), straight.begin(), unpremultiply);
  SDL_UpdateTexture(t, nullptr, straight.data(), data.width() * 4);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  data.setUpload(t, uploads_);
  uploads_->live.insert(&data);
  return t;
}

void Renderer::draw(const Stage& stage) {
  if (!stage.shown()) return;
  const Rectangle& v = stage.viewport();
  const int x = static_cast<int>(std::lround(v.x)), y = static_cast<int>(std::lround(v.y));
  const int w = static_cast<int>(std::lround(v.width)), h = static_cast<int>(std::lround(v.height));
  if (surface_) {
    // What SDL has queued (a clear) lands first; what it draws next goes on top.
    SDL_RenderFlush(renderer_);
    // When the lock fails the frame is skipped, and there is nothing to unlock.
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
    // The painter takes edges, whereas `drawTree` takes a size: a 300 x 200 viewport at (10, 20)
    // gives {10, 20, 310, 220}.
    const int clip[4] = {x, y, x + w, y + h};
    const bool alpha = surface_->format->Amask != 0;
    paintTree(stage, stage.stageToWindow(), static_cast<std::uint32_t*>(surface_->pixels), surface_->w,
              surface_->h, surface_->pitch, alpha, clip);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return;
  }
  drawTree(stage, stage.stageToWindow(), x, y, w, h);
}

void Renderer::paintBuffer(const std::uint32_t* pixels, int width, int height, int x, int y, int w, int h) {
  if (!surface_) return;
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  if (painter_->begin(static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                      surface_->pitch, surface_->format->Amask != 0)) {
    // For an unchanged target `begin` returns early and keeps the clip of the last tree painted,
    // so the clip is opened to the whole surface here.
    painter_->setClip(0, 0, surface_->w, surface_->h);
    painter_->drawBuffer(pixels, width, height, x, y, w, h);
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

bool Renderer::paintTree(const Stage& stage, const Matrix& stageToTarget, std::uint32_t* pixels, int width,
                         int height, int stride, bool alpha, const int clip[4]) {
  if (!painter_->begin(pixels, width, height, stride, alpha)) return false;
  painter_->setClip(clip[0], clip[1], clip[2], clip[3]);
  // The same cut to the target that the painter makes for itself, kept here so that `drawImage`
  // can cull and count by it.
  clipL_ = std::max(0, clip[0]);
  clipT_ = std::max(0, clip[1]);
  clipR_ = std::min(width, clip[2]);
  clipB_ = std::min(height, clip[3]);
  // Sends `drawImage` to the painter instead of the batch. It has to be reset after the walk, or a
  // later `drawTree` would paint into these pixels.
  painting_ = true;
  composed_ = 0;
  drawObject(*stage.root(), stageToTarget, 1.0);
  painting_ = false;
  return true;
}

bool Renderer::readback(const Stage& stage, Bitmap& out) {
  const int w = static_cast<int>(std::lround(stage.viewport().width));
  const int h = static_cast<int>(std::lround(stage.viewport().height));
  if (w <= 0 || h <= 0) {
    rt::trace("[Renderer.readback] the GPU viewport is empty");
    return false;
  }
  // The stage is drawn from (0, 0) at the viewport's size, wherever the viewport lies in the
  // window. A stage 800 wide in a viewport 1600 wide gives a scale of 2; an empty stage size falls
  // back to 1.
  const double sx = stage.stageWidth() > 0 ? w / stage.stageWidth() : 1;
  const double sy = stage.stageHeight() > 0 ? h / stage.stageHeight() : 1;
  if (surface_) {
    out = Bitmap(w, h);
    const int clip[4] = {0, 0, w, h};
    return paintTree(stage, Matrix::scaling(sx, sy), out.pixels.data(), w, h, w * 4, true, clip);
  }
  // The offscreen target is kept between calls and remade when the size changes. If making it
  // fails, `target_` stays null and the next call tries again.
  if (!target_ || targetW_ != w || targetH_ != h) {
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    targetW_ = w;
    targetH_ = h;
    if (!target_) {
      rt::trace("[Renderer.readback] no offscreen target", SDL_GetError());
      return false;
    }
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, target_) != 0) {
    rt::trace("[Renderer.readback] cannot draw offscreen", SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  drawTree(stage, Matrix::scaling(sx, sy), 0, 0, w, h);
  out = Bitmap(w, h);
  // Reads from the current render target, so it comes before the previous one is restored. That
  // happens before `rc` is looked at, so a failed read restores it too; `out` has been replaced by
  // then either way.
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4);
  SDL_SetRenderTarget(renderer_, previous);
  if (rc != 0) {
    rt::trace("[Renderer.readback] cannot read the pixels", SDL_GetError());
    return false;
  }
  return true;
}

void Renderer::drawTree(const Stage& stage, const Matrix& stageToTarget, int clipX, int clipY, int clipW,
                        int clipH) {
  if (clipW <= 0 || clipH <= 0) return;
  const SDL_Rect clip{clipX, clipY, clipW, clipH};
  SDL_RenderSetClipRect(renderer_, &clip);
  clipL_ = clipX;
  clipT_ = clipY;
  clipR_ = clipX + clipW;
  clipB_ = clipY + clipH;
  composed_ = 0;
  drawObject(*stage.root(), stageToTarget, 1.0);
  // The last batch is still waiting at this point and must be submitted while the clip rectangle
  // is set.
  flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::drawObject(const DisplayObject& object, const Matrix& parent, double parentAlpha) {
  if (!object.visible()) return;
  // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. At zero the whole subtree is
  // skipped.
  const double alpha = parentAlpha * object.alpha();
  if (alpha <= 0) return;
  Matrix global = object.localMatrix();
  global.concat(parent);
  if (object.isContainer()) {
    const auto& children = static_cast<const Container&>(object).children();
    for (std::size_t i = 0; i < children.size(); ++i) drawObject(*children[i], global, alpha);
    return;
  }
  // Whatever is not a container is taken to be an `Image`; another kind of display object would
  // need its own branch before this cast.
  drawImage(static_cast<const Image&>(object), global, alpha);
}

namespace {

// `place` divides by the texture's width and height, so it may only be called for an image that
// has passed this test.
bool drawable(const Texture* tex, const Image& image) {
  return tex && !tex->disposed() && tex->width() > 0 && tex->height() > 0 && image.imageWidth() > 0 &&
         image.imageHeight() > 0;
}

// Where the image's stored pixels land on the target.
void place(const Image& image, const Matrix& m, Point corner[4], Matrix& pixelToTarget) {
  const Texture& tex = *image.texture();
  // For a texture 100 wide shown 200 wide, `sx` is 2, and content from 10 to 90 lands at 20 to
  // 180. If that content is stored in a region only 40 pixels wide, one stored pixel spans 80 / 40
  // * 2 = 4 units, and pixel 40 again lands at 40 * 4 + 20 = 180.
  const double sx = image.imageWidth() / tex.width(), sy = image.imageHeight() / tex.height();
  const Rectangle& c = tex.content();
  const Rectangle& g = tex.region();
  corner[0] = m.transform({c.x * sx, c.y * sy});
  corner[1] = m.transform({c.right() * sx, c.y * sy});
  corner[2] = m.transform({c.right() * sx, c.bottom() * sy});
  corner[3] = m.transform({c.x * sx, c.bottom() * sy});
  const Matrix pixelToLocal{c.width / g.width * sx, 0, 0, c.height / g.height * sy, c.x * sx, c.y * sy};
  pixelToTarget = Matrix::followedBy(pixelToLocal, m);
}

}  // namespace

void Renderer::drawImage(const Image& image, const Matrix& m, double alpha) {
  const Texture* tex = image.texture().get();
  if (!drawable(tex, image)) return;
  Quad q;
  q.tex = tex;
  place(image, m, q.corner, q.pixelToTarget);
  q.l = q.r = q.corner[0].x;
  q.t = q.b = q.corner[0].y;
  for (const Point& p : q.corner) {
    q.l = std::min(q.l, p.x);
    q.r = std::max(q.r, p.x);
    q.t = std::min(q.t, p.y);
    q.b = std::max(q.b, p.y);
  }
  if (q.r <= clipL_ || q.l >= clipR_ || q.b <= clipT_ || q.t >= clipB_) return;  // off the viewport
  // Adds the part of the bounds inside the clip: a 100 x 50 quad cut to 80 wide adds 4000.
  // Overlapping images count again, and a turned one counts by its bounds, not its true area.
  composed_ +=
      (std::min(q.r, clipR_) - std::max(q.l, clipL_)) * (std::min(q.b, clipB_) - std::max(q.t, clipT_));
  if (painting_)
    paintQuad(q, alpha, image.color());
  else
    queueQuad(q, alpha, image.color());
}

namespace {

// Multiplies one byte of two colours as fractions of 255, rounded to the nearest. 255 leaves the
// other value unchanged; 128 by 128 gives (16384 + 127) / 255 = 64.
std::uint8_t channel(std::uint32_t p, std::uint32_t q, int shift) {
  return static_cast<std::uint8_t>((((p >> shift) & 0xFF) * ((q >> shift) & 0xFF) + 127) / 255);
}

}  // namespace

void Renderer::paintQuad(const Quad& q, double alpha, std::uint32_t tint) {
  TextureData& data = *q.tex->data();
  if (!data.solid()) {
    painter_->drawPicture(data, q.tex->region(), q.pixelToTarget, alpha, tint, q.tex->opaque());
    return;
  }
  // The tint times the colour, and the alpha, premultiplied.
  const std::uint32_t argb = data.pixels().at(0, 0);
  // The cap at 1 keeps the rounded alpha within its byte. An alpha of 0.5 on a colour whose own is
  // 128 gives 64.
  const double a = std::min(alpha, 1.0) * double(argb >> 24) / 255.0;
  const std::uint32_t straight = std::uint32_t(std::lround(a * 255)) << 24 |
                                 std::uint32_t(channel(tint, argb, 16)) << 16 |
                                 std::uint32_t(channel(tint, argb, 8)) << 8 | channel(tint, argb, 0);
  painter_->drawSolid(q.corner, premultiply(straight));
}

void Renderer::queueQuad(const Quad& q, double alpha, std::uint32_t tint) {
  const Texture* tex = q.tex;
  const TextureData& data = *tex->data();
  // A solid colour is coloured geometry; a picture is uploaded once.
  SDL_Texture* st = nullptr;
  std::uint32_t argb = 0xFFFFFFFF;
  if (data.solid()) {
    argb = data.pixels().at(0, 0);
  } else if ((st = upload(*tex->data())) == nullptr) {
    return;
  }
  // Opaque pixels at full alpha are copied, which is much cheaper in software.
  const bool opaque = data.solid() ? (argb >> 24) == 0xFF : tex->opaque();
  const int blend = (opaque && alpha >= 1.0) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  // `batchOpen_` is tested as well because a null texture is a valid key: it stands for solid
  // colours, which share a batch whatever their colour, since that is kept per vertex. Flushing on
  // each change keeps the quads in tree order.
  if (!batchOpen_ || st != batchTexture_ || blend != batchBlend_) {
    flush();
    batchOpen_ = true;
    batchTexture_ = st;
    batchBlend_ = blend;
  }
  const double dw = tex->data()->width(), dh = tex->data()->height();
  const Rectangle& g = tex->region();
  // SDL wants texture coordinates as fractions of the whole picture: a region at x 64, 64 wide, in
  // a picture 256 wide runs from 0.25 to 0.5.
  const float u0 = float(g.x / dw), v0 = float(g.y / dh);
  const float u1 = float(g.right() / dw), v1 = float(g.bottom() / dh);
  // The tint times the solid colour (white for a picture), and the alpha.
  const double a = std::min(alpha, 1.0) * double(argb >> 24) / 255.0;
  const SDL_Color color{channel(tint, argb, 16), channel(tint, argb, 8), channel(tint, argb, 0),
                        static_cast<Uint8>(std::lround(a * 255))};
  // Indices count from the start of the batch, so the base is taken before the corners are added.
  // The second quad gets 4, 5, 6 and 4, 6, 7.
  const int base = static_cast<int>(vertices_.size());
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) {
    vertices_.push_back(
        SDL_Vertex{{float(q.corner[i].x), float(q.corner[i].y)}, color, {uv[i][0], uv[i][1]}});
  }
  for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

void Renderer::flush() {
  if (batchOpen_ && !vertices_.empty()) {
    const auto blend = static_cast<SDL_BlendMode>(batchBlend_);
    // Geometry with a texture blends by the texture's mode, and geometry without one by the
    // renderer's draw mode.
    if (batchTexture_)
      SDL_SetTextureBlendMode(batchTexture_, blend);
    else
      SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
  batchTexture_ = nullptr;
  batchOpen_ = false;
}

namespace {

// The first image a draw would draw, with its matrix and alpha; none when
// nothing is drawn.
const Image* firstDrawn(const DisplayObject& object, const Matrix& parent, double parentAlpha, Matrix& m,
                        double& alpha) {
  // The skips and the matrix order have to match `drawObject` and `drawImage`, or `coversOpaquely`
  // would judge an image that is not the first one drawn. Only the viewport cull is left out.
  if (!object.visible()) return nullptr;
  const double a = parentAlpha * object.alpha();
  if (a <= 0) return nullptr;
  Matrix global = object.localMatrix();
  global.concat(parent);
  if (object.isContainer()) {
    for (const auto& child : static_cast<const Container&>(object).children())
      if (const Image* found = firstDrawn(*child, global, a, m, alpha)) return found;
    return nullptr;
  }
  const auto& image = static_cast<const Image&>(object);
  // Null lets the caller's loop go on to the next sibling. `m` and `alpha` are written only once
  // an image is found.
  if (!drawable(image.texture().get(), image)) return nullptr;
  m = global;
  alpha = a;
  return &image;
}

}  // namespace

// True only when the first image drawn hides the whole target by itself; two opaque halves side by
// side give false. The viewport is checked first, since drawing is clipped to it.
bool Renderer::coversOpaquely(const Stage& stage, int width, int height) const {
  if (!stage.shown()) return false;
  const Rectangle& v = stage.viewport();
  if (std::lround(v.x) > 0 || std::lround(v.y) > 0 || std::lround(v.right()) < width ||
      std::lround(v.bottom()) < height)
    return false;
  Matrix m;
  double alpha = 0;
  const Image* image = firstDrawn(*stage.root(), stage.stageToWindow(), 1.0, m, alpha);
  if (!image || alpha < 1.0) return false;
  const Texture& tex = *image->texture();
  const bool opaque = tex.data()->solid() ? (tex.data()->pixels().at(0, 0) >> 24) == 0xFF : tex.opaque();
  if (!opaque) return false;
  Point corner[4];
  Matrix pixelToTarget;
  place(*image, m, corner, pixelToTarget);
  // Upright, and its edges at or beyond the target's.
  constexpr double e = 1e-6;
  // The corners come from an affine matrix, so a level top and upright sides make the bottom level
  // too.
  if (std::abs(corner[0].y - corner[1].y) > e || std::abs(corner[1].x - corner[2].x) > e ||
      std::abs(corner[0].x - corner[3].x) > e)
    return false;
  // Taking the smaller and larger of opposite corners lets a mirrored image count as well.
  const double l = std::min(corner[0].x, corner[2].x), r = std::max(corner[0].x, corner[2].x);
  const double t = std::min(corner[0].y, corner[2].y), b = std::max(corner[0].y, corner[2].y);
  return l <= e && t <= e && r >= width - e && b >= height - e;
}

}  // namespace rt::gpu
