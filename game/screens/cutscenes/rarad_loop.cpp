/*
 * Builds the scrolling backdrop from one texture atlas and drives it from the shared tick.
 * create() puts the object into a shared_ptr before build() adds images and subscribes to the
 * tick. From then on each tick runs update(), which shifts the layers and fades the cover until it
 * is removed. destroy() and the destructor both end the subscription through stopTicks().
 */
#include "game/screens/cutscenes/rarad_loop.h"

#include "library/resize/resizable_stage.h"
#include "library/utils/omni_tick.h"
#include "library/vrim/player/vrim_solo.h"
#include "runtime/core/trace.h"

std::shared_ptr<RaradLoop> RaradLoop::create() {
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<RaradLoop> loop(new RaradLoop());
  loop->build();
  return loop;
}

void RaradLoop::build() {
  setName("raradLoop");
  _atlas = VrimSolo::loadAtlas(ATLAS_PATH);
  if (!_atlas) {
    rt::trace("[RaradLoop.RaradLoop] no backdrop atlas", ATLAS_PATH);
    return;
  }
  const rt::Rectangle& view = ResizableStage::viewport;
  _wrapAt = view.x - LOOP_PERIOD;
  _layers[0] = addImage(1, &BACKGROUND);
  for (int n = 2; n <= LAYER_COUNT; ++n) {
    // Layer n sits in slot n - 1. A missing texture leaves that slot null, which update() skips.
    auto& image = _layers[static_cast<std::size_t>(n - 1)] = addImage(n, nullptr);
    if (!image) continue;
    image->setX(view.x);
    image->setY(view.y * TOP_FACTOR + (n == 5 ? LAYER_5_DROP : 0));
  }
  // Added last so that it lies over the layers; it reuses the background's texture, tinted black.
  _cover = addImage(1, &BACKGROUND);
  if (_cover) {
    _cover->setName(COVER_NAME);
    _cover->setColor(0x000000);
    _cover->setAlpha(1);
  }
  OmniTick::tick().onTick.add(this, [this] { update(); });
  _ticking = true;
}

RaradLoop::~RaradLoop() { stopTicks(); }

std::shared_ptr<rt::gpu::Image> RaradLoop::addImage(int n, const rt::Rectangle* stretch) {
  const std::string name = layerTexture(n);
  auto texture = _atlas->texture(name);
  if (!texture) {
    rt::trace("[RaradLoop.RaradLoop] the backdrop atlas has no texture", name);
    return nullptr;
  }
  auto image = std::make_shared<rt::gpu::Image>(std::move(texture));
  image->setName(name);
  if (stretch) {
    image->setX(stretch->x);
    image->setY(stretch->y);
    image->setImageSize(stretch->width, stretch->height);
  }
  addChild(image);
  return image;
}

std::shared_ptr<rt::gpu::Image> RaradLoop::layer(int n) const {
  return n >= 1 && n <= LAYER_COUNT ? _layers[static_cast<std::size_t>(n - 1)] : nullptr;
}

void RaradLoop::update() {
  for (int n = 2; n <= LAYER_COUNT; ++n) {
    const auto& image = _layers[static_cast<std::size_t>(n - 1)];
    if (!image) continue;
    image->setX(image->x() - speedOf(n));
    // Adding the period keeps the overshoot. With the left edge at -500 the wrap is at -1522:
    // layer 4, at 3 a tick, reaches -1523 after 341 ticks and goes on from -501.
    if (image->x() <= _wrapAt) image->setX(image->x() + LOOP_PERIOD);
  }
  fadeCover();
}

void RaradLoop::fadeCover() {
  if (!_cover) return;
  _cover->setAlpha(_cover->alpha() - COVER_STEP);
  if (_cover->alpha() > 0) return;
  removeChild(*_cover, true);
  _cover.reset();
}

void RaradLoop::destroy() {
  stopTicks();
  removeChildren(true);
  _layers = {};
  _cover.reset();
  if (_atlas) _atlas->dispose();
  _atlas.reset();
}

void RaradLoop::stopTicks() {
  // The flag lets destroy() be followed by the destructor with only one removal.
  if (!_ticking) return;
  OmniTick::tick().onTick.remove(this);
  _ticking = false;
}
