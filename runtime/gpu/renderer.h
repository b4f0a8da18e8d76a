#pragma once
// Draws the GPU display list with SDL2's renderer: each image is a
// transformed, textured quad (SDL_RenderGeometry) with its tint and alpha.
// Images that follow each other on one picture with one blend mode go out in
// one call. The same code serves an accelerated renderer and SDL's software
// renderer (headless runs, machines without a GPU).
//
// Given the software renderer's own surface, the list is composited into
// its pixels with pixman instead (painter.h): a turned or scaled image then
// costs about what a straight one of the same area does, and is filtered.
// SDL's queued drawing is done first, so the order of the frame holds.
//
// Pictures are uploaded the first time they are drawn and freed when they are
// disposed or when the renderer goes. A steady frame allocates nothing.
#include <memory>
#include <unordered_set>
#include <vector>

#include "runtime/core/geom.h"
#include "runtime/gpu/bitmap.h"
#include "runtime/gpu/display.h"
#include "runtime/gpu/painter.h"
#include "runtime/gpu/stage.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace rt::gpu {

class Renderer {
 public:
  // Does not own `renderer`; destroy this object before it.
  // With `surface` (the target of a software `renderer`), draws into its
  // pixels with pixman; does not own it either.
  explicit Renderer(SDL_Renderer* renderer, SDL_Surface* surface = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return renderer_; }
  // The software renderer's surface now (a window's may be remade on a
  // resize); none: SDL draws.
  void setSurface(SDL_Surface* surface) { surface_ = surface; }
  bool paints() const { return surface_ != nullptr; }
  // Painting: the rectangle (x, y, w, h) of a target-sized buffer of
  // premultiplied pixels over the target (a vector layer), after what SDL
  // has queued.
  void paintBuffer(const std::uint32_t* pixels, int width, int height, int x, int y, int w, int h);

  // True when the stage's first drawn image is opaque, at full alpha, and
  // covers the whole width x height target: clearing under it is not needed.
  bool coversOpaquely(const Stage& stage, int width, int height) const;

  // Draws the stage into its viewport of the current target, clipped to it.
  // A hidden stage draws nothing.
  void draw(const Stage& stage);
  // Draws the stage as it stands into a stage-sized bitmap (premultiplied
  // ARGB32, transparent where nothing is drawn), hidden or not.
  bool readback(const Stage& stage, Bitmap& out);

  // The target pixels the last draw composited (each drawn image's bounds
  // inside the viewport, overlaps counted again): a frame's pixel load.
  double composedPixels() const { return composed_; }

  // The upload of a picture (made on first use); none when it cannot be made.
  SDL_Texture* upload(TextureData& data);
  // Pictures currently uploaded.
  std::size_t uploads() const;

 private:
  struct Uploads;
  struct Batch;
  struct Quad;

  void drawTree(const Stage& stage, const Matrix& stageToTarget, int clipX, int clipY, int clipW, int clipH);
  void drawObject(const DisplayObject& object, const Matrix& parent, double parentAlpha);
  void drawImage(const Image& image, const Matrix& global, double alpha);
  void queueQuad(const Quad& quad, double alpha, std::uint32_t tint);
  void paintQuad(const Quad& quad, double alpha, std::uint32_t tint);
  void flush();
  bool paintTree(const Stage& stage, const Matrix& stageToTarget, std::uint32_t* pixels, int width,
                 int height, int stride, bool alpha, const int clip[4]);

  SDL_Renderer* renderer_;
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<Painter> painter_;
  bool painting_ = false;  // this draw goes to the painter
  std::shared_ptr<Uploads> uploads_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  bool batchOpen_ = false;
  SDL_Texture* batchTexture_ = nullptr;  // none for solid colours
  int batchBlend_ = 0;
  double clipL_ = 0, clipT_ = 0, clipR_ = 0, clipB_ = 0;
  double composed_ = 0;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
};

}  // namespace rt::gpu
