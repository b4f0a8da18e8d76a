#pragma once
// Draws the GPU display list with SDL2's renderer: each image is a
// transformed, textured quad (SDL_RenderGeometry) with its tint and alpha.
// Images that follow each other on one picture with one blend mode go out in
// one call. The same code serves an accelerated renderer and SDL's software
// renderer (headless runs, machines without a GPU).
//
// Pictures are uploaded the first time they are drawn and freed when they are
// disposed or when the renderer goes. A steady frame allocates nothing.
#include <memory>
#include <unordered_set>
#include <vector>

#include "runtime/core/geom.h"
#include "runtime/gpu/bitmap.h"
#include "runtime/gpu/display.h"
#include "runtime/gpu/stage.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace rt::gpu {

class Renderer {
 public:
  // Does not own `renderer`; destroy this object before it.
  explicit Renderer(SDL_Renderer* renderer);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return renderer_; }

  // Draws the stage into its viewport of the current target, clipped to it.
  // A hidden stage draws nothing.
  void draw(const Stage& stage);
  // Draws the stage as it stands into a stage-sized bitmap (premultiplied
  // ARGB32, transparent where nothing is drawn), hidden or not.
  bool readback(const Stage& stage, Bitmap& out);

  // The upload of a picture (made on first use); none when it cannot be made.
  SDL_Texture* upload(TextureData& data);
  // Pictures currently uploaded.
  std::size_t uploads() const;

 private:
  struct Uploads;
  struct Batch;

  void drawTree(const Stage& stage, const Matrix& stageToTarget, int clipX, int clipY, int clipW,
                int clipH);
  void drawObject(const DisplayObject& object, const Matrix& parent, double parentAlpha);
  void drawImage(const Image& image, const Matrix& global, double alpha);
  void flush();

  SDL_Renderer* renderer_;
  std::shared_ptr<Uploads> uploads_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  bool batchOpen_ = false;
  SDL_Texture* batchTexture_ = nullptr;  // none for solid colours
  int batchBlend_ = 0;
  double clipL_ = 0, clipT_ = 0, clipR_ = 0, clipB_ = 0;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
};

}  // namespace rt::gpu
