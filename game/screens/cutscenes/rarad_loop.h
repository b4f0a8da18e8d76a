#pragma once
// RaradLoop: the opening's backdrop, a GPU sprite of seven images from one
// atlas ("img/reziruzov/reziruzov" + ".png" and ".xml"): a still background
// ("intro_layer_1", stretched over 1400 × 800 from (-700, -400)), five
// layers in front of it ("intro_layer_2" … "intro_layer_6") that scroll left
// at 1 to 5 units a tick and loop every 1022 units, and a black cover on top
// that fades out over 100 ticks (docs/opening.md).
//
//   auto backdrop = RaradLoop::create();             // listens to OmniTick
//   backdrop->setScale(2);
//   gpuBack->addChild(backdrop);
//   ...
//   backdrop->destroy();                             // images, atlas, tick
//
// The layers start at x = the viewport's left edge and y = its top edge × 0.5,
// the edges in design units as they are: not halved for a sprite scaled by 2
// (the 0.5 of y is that halving already). So a layer starts half a viewport
// left of what shows, and its art must be at least 1022 + 1.5 × |left edge|
// wide for the loop to show no seam.
#include <array>
#include <memory>
#include <string>

#include "runtime/core/geom.h"
#include "runtime/gpu/atlas.h"
#include "runtime/gpu/display.h"

class RaradLoop : public rt::gpu::Container {
 public:
  static constexpr const char* ATLAS_PATH = "img/reziruzov/reziruzov";
  static constexpr const char* LAYER_PREFIX = "intro_layer_";
  static constexpr int LAYER_COUNT = 6;
  // The still background and the cover.
  static constexpr rt::Rectangle BACKGROUND{-700, -400, 1400, 800};
  // Layers 2 to 6 stand at y = the top edge × TOP_FACTOR; layer 5 lower.
  static constexpr double TOP_FACTOR = 0.5;
  static constexpr double LAYER_5_DROP = 170;
  // A layer that has come this far left of the left edge jumps back by it.
  static constexpr double LOOP_PERIOD = 1022;
  // The cover's alpha falls this much a tick.
  static constexpr double COVER_STEP = 0.01;
  static constexpr const char* COVER_NAME = "cover";

  // The texture name of layer n (1 to 6).
  static std::string layerTexture(int n) { return LAYER_PREFIX + std::to_string(n); }
  // Units layer n (2 to 6) moves left each tick.
  static constexpr double speedOf(int n) { return n - 1; }

  // Reads the atlas, places the images for the viewport as it is now and
  // starts listening to the tick. Without the atlas (traced) it has no
  // images and its ticks do nothing.
  static std::shared_ptr<RaradLoop> create();
  ~RaradLoop() override;

  // One tick: the layers scroll, the cover fades.
  void update();
  // Removes and disposes every image, disposes the atlas, stops the ticks.
  void destroy();

  // Layer n (1 to 6), or none.
  std::shared_ptr<rt::gpu::Image> layer(int n) const;
  // The black cover until it has faded out.
  const std::shared_ptr<rt::gpu::Image>& cover() const { return _cover; }
  const std::shared_ptr<rt::gpu::TextureAtlas>& atlas() const { return _atlas; }

 private:
  RaradLoop() = default;
  // What the constructor of the design does; a container takes children
  // only once it is owned.
  void build();
  std::shared_ptr<rt::gpu::Image> addImage(int n, const rt::Rectangle* stretch);
  void fadeCover();
  void stopTicks();

  std::shared_ptr<rt::gpu::TextureAtlas> _atlas;
  std::array<std::shared_ptr<rt::gpu::Image>, LAYER_COUNT> _layers;
  std::shared_ptr<rt::gpu::Image> _cover;
  // Where a layer jumps back: the left edge - LOOP_PERIOD.
  double _wrapAt = 0;
  bool _ticking = false;
};
