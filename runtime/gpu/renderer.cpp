/*
 * Draws a stage's tree through SDL, either to the current target or into an offscreen texture
 * whose pixels are read back. drawTree sets the clip and walks the tree, carrying the matrix and
 * alpha down; each image becomes four vertices and six indices in a shared batch. The batch goes
 * out through flush() when the texture or blend mode changes and at the end of the walk, so
 * drawing order is kept. Pictures are uploaded on first use and tracked in a set that says which
 * SDL textures are still to be destroyed.
 */
#include "runtime/gpu/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/trace.h"

namespace rt::gpu {

struct Renderer::Uploads final : UploadOwner {
  std::unordered_set<TextureData*> live;
  // Only data still in the set has its texture destroyed, so a second call for the same data does
  // nothing.
  void release(TextureData& data) override {
    if (live.erase(&data) != 0) SDL_DestroyTexture(static_cast<SDL_Texture*>(data.upload()));
  }
};

Renderer::Renderer(SDL_Renderer* renderer)
    : renderer_(renderer), uploads_(std::make_shared<Uploads>()) {
  // Room for 512 images, four corners and two triangles each; larger batches grow the vectors, and
  // flush() keeps the capacity.
  vertices_.reserve(4 * 512);
  indices_.reserve(6 * 512);
}

// Must run while the SDL renderer still exists, since destroying that one also frees its textures.
// Each upload mark is cleared so that no data keeps a dangling handle, and the set is emptied so
// that a later release destroys nothing.
Renderer::~Renderer() {
  for (TextureData* data : uploads_->live) {
    SDL_DestroyTexture(static_cast<SDL_Texture*>(data->upload()));
    data->clearUpload();
  }
  uploads_->live.clear();
  if (target_) SDL_DestroyTexture(target_);
}

std::size_t Renderer::uploads() const { return uploads_->live.size(); }

SDL_Texture* Renderer::upload(TextureData& data) {
  if (data.disposed() || data.width() <= 0 || data.height() <= 0) return nullptr;
  if (data.upload() && uploads_->live.count(&data)) return static_cast<SDL_Texture*>(data.upload());
  // Uploaded by another renderer (or never): this one makes its own.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STATIC, data.width(), data.height());
  // The failure isn't recorded, so the next draw of this picture tries, and traces, again.
  if (!t) {
    rt::trace("[Renderer.upload] cannot upload", data.name(), SDL_GetError());
    return nullptr;
  }
  // Rows are packed, so the pitch is four bytes a pixel. ARGB8888 is SDL's name for a 32-bit
  // number in native order, which matches Bitmap without conversion.
  SDL_UpdateTexture(t, nullptr, data.pixels().pixels.data(), data.width() * 4);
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
  drawTree(stage, stage.stageToWindow(), x, y, w, h);
}

bool Renderer::readback(const Stage& stage, Bitmap& out) {
  const int w = static_cast<int>(std::lround(stage.viewport().width));
  const int h = static_cast<int>(std::lround(stage.viewport().height));
  if (w <= 0 || h <= 0) {
    rt::trace("[Renderer.readback] the GPU viewport is empty");
    return false;
  }
  // The target is kept between calls and remade only when the rounded size changes. If creation
  // fails, target_ is null and the next call tries again.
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
  // Starts from transparent black. SDL's blend mode multiplies colours by alpha as it draws, so
  // translucent areas come back premultiplied.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Scales the stage to the whole target from its corner, leaving out the viewport's place in the
  // window: a stage 400 wide read at 800 gets sx 2. A stage without a size falls back to 1.
  const double sx = stage.stageWidth() > 0 ? w / stage.stageWidth() : 1;
  const double sy = stage.stageHeight() > 0 ? h / stage.stageHeight() : 1;
  drawTree(stage, Matrix::scaling(sx, sy), 0, 0, w, h);
  out = Bitmap(w, h);
  const int rc =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4);
  // Restored before the result is checked, so a failed read also leaves the caller's target in
  // place.
  SDL_SetRenderTarget(renderer_, previous);
  if (rc != 0) {
    rt::trace("[Renderer.readback] cannot read the pixels", SDL_GetError());
    return false;
  }
  return true;
}

void Renderer::drawTree(const Stage& stage, const Matrix& stageToTarget, int clipX, int clipY,
                        int clipW, int clipH) {
  if (clipW <= 0 || clipH <= 0) return;
  const SDL_Rect clip{clipX, clipY, clipW, clipH};
  SDL_RenderSetClipRect(renderer_, &clip);
  // The same rectangle as the clip, kept for drawImage to skip images wholly outside; SDL cuts
  // those that cross the edge.
  clipL_ = clipX;
  clipT_ = clipY;
  clipR_ = clipX + clipW;
  clipB_ = clipY + clipH;
  drawObject(*stage.root(), stageToTarget, 1.0);
  // Must come before the clip is lifted, as the last batch is still waiting. It also keeps
  // batchTexture_ from outliving this walk, after which the texture may be destroyed.
  flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Hidden or fully transparent objects end the walk for everything under them. Alpha multiplies on
// the way down and applies to each image by itself: 0.5 inside 0.5 draws at 0.25, and overlapping
// siblings show through one another.
void Renderer::drawObject(const DisplayObject& object, const Matrix& parent, double parentAlpha) {
  if (!object.visible()) return;
  const double alpha = parentAlpha * object.alpha();
  if (alpha <= 0) return;
  Matrix global = object.localMatrix();
  global.concat(parent);
  if (object.isContainer()) {
    const auto& children = static_cast<const Container&>(object).children();
    // Index 0 is drawn first, so later children cover earlier ones.
    for (std::size_t i = 0; i < children.size(); ++i) drawObject(*children[i], global, alpha);
    return;
  }
  // Whatever isn't a container is taken to be an Image; another kind of leaf would need its own
  // case before this cast.
  drawImage(static_cast<const Image&>(object), global, alpha);
}

void Renderer::drawImage(const Image& image, const Matrix& m, double alpha) {
  const Texture* tex = image.texture().get();
  if (!tex || tex->disposed() || tex->width() <= 0 || tex->height() <= 0) return;
  if (image.imageWidth() <= 0 || image.imageHeight() <= 0) return;
  // The stored pixels' rectangle in the image's own space.
  const double sx = image.imageWidth() / tex->width(), sy = image.imageHeight() / tex->height();
  const Rectangle& c = tex->content();
  const Point corner[4] = {m.transform({c.x * sx, c.y * sy}),
                           m.transform({c.right() * sx, c.y * sy}),
                           m.transform({c.right() * sx, c.bottom() * sy}),
                           m.transform({c.x * sx, c.bottom() * sy})};
  // The box is taken over all four corners because rotation or mirroring can put any of them
  // outermost.
  double l = corner[0].x, r = l, t = corner[0].y, b = t;
  for (const Point& p : corner) {
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  // Tested before upload(), so a picture outside the clip costs no SDL texture and doesn't break
  // the batch.
  if (r <= clipL_ || l >= clipR_ || b <= clipT_ || t >= clipB_) return;  // off the viewport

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
  // A solid colour has a null texture, so batchOpen_ is what tells an open untextured batch from
  // no batch at all.
  if (!batchOpen_ || st != batchTexture_ || blend != batchBlend_) {
    flush();
    batchOpen_ = true;
    batchTexture_ = st;
    batchBlend_ = blend;
  }
  const double dw = tex->data()->width(), dh = tex->data()->height();
  const Rectangle& g = tex->region();
  // Texture coordinates are fractions of the whole picture: a region from x 120 to 150 in a
  // picture 150 wide gives u 0.8 to 1.
  const float u0 = float(g.x / dw), v0 = float(g.y / dh);
  const float u1 = float(g.right() / dw), v1 = float(g.bottom() / dh);
  // The tint times the solid colour (white for a picture), and the alpha.
  const std::uint32_t tint = image.color();
  auto channel = [](std::uint32_t p, std::uint32_t q, int shift) {
    // A rounded product in which 255 changes nothing, so a white tint keeps the solid colour and a
    // picture gets the plain tint.
    return static_cast<Uint8>((((p >> shift) & 0xFF) * ((q >> shift) & 0xFF) + 127) / 255);
  };
  const double a = std::min(alpha, 1.0) * double(argb >> 24) / 255.0;
  const SDL_Color color{channel(tint, argb, 16), channel(tint, argb, 8), channel(tint, argb, 0),
                        static_cast<Uint8>(std::lround(a * 255))};
  // Read after the flush above, which may have emptied the vertices. The second image of a batch
  // starts at 4 and uses 4, 5, 6 and 4, 6, 7.
  const int base = static_cast<int>(vertices_.size());
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) {
    vertices_.push_back(SDL_Vertex{{float(corner[i].x), float(corner[i].y)},
                                   color,
                                   {uv[i][0], uv[i][1]}});
  }
  for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

void Renderer::flush() {
  if (batchOpen_ && !vertices_.empty()) {
    const auto blend = static_cast<SDL_BlendMode>(batchBlend_);
    // SDL_RenderGeometry takes its blend mode from the texture when there is one, and otherwise
    // from the renderer's draw state.
    if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, blend);
    else SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
  batchTexture_ = nullptr;
  batchOpen_ = false;
}

}  // namespace rt::gpu
