#pragma once
// The GPU stage: the root of the GPU display list, the viewport it is drawn
// into, its logical size, the touch input and the readback of what it drew.
//
// Coordinates. The viewport is a rectangle of the window (stage pixels of
// the application); the logical stage size maps onto it, so a point (x, y)
// of the GPU stage lands at viewport.x + x · viewport.width / stageWidth.
// Until they are set, the viewport is the whole window and the logical size
// is the window's size.
#include <functional>
#include <memory>

#include "runtime/core/geom.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/signal.h"
#include "runtime/core/stage_layer.h"
#include "runtime/gpu/bitmap.h"
#include "runtime/gpu/display.h"
#include "runtime/gpu/touch.h"

namespace rt::gpu {

class Stage {
 public:
  Stage();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  const std::shared_ptr<Container>& root() const { return root_; }

  // Starts the list; `rootCreated` is dispatched once, in a later frame.
  void start();
  bool started() const { return started_; }
  Signal<> rootCreated;

  const Rectangle& viewport() const { return viewport_; }
  void setViewport(const Rectangle& r);
  double stageWidth() const { return stageWidth_; }
  double stageHeight() const { return stageHeight_; }
  void setStageSize(double w, double h);
  // The window's size, from the application; the viewport and the logical
  // size follow it until the game sets them.
  void windowResized(int width, int height);

  // Hiding the whole layer: nothing is drawn and nothing can be touched.
  bool shown() const { return shown_; }
  void setShown(bool shown) { shown_ = shown; }
  void hide() { setShown(false); }
  void show() { setShown(true); }

  // Window pixels to GPU stage pixels and back.
  Point windowToStage(Point p) const;
  Matrix stageToWindow() const;

  // The topmost visible, touchable image under a point of the GPU stage.
  std::shared_ptr<DisplayObject> hitTest(Point stagePoint) const;
  // Pointer input in window pixels (the application calls this).
  void pointer(const PointerInput& in, int pointerId = 0);
  TouchProcessor& touches() { return touches_; }

  // The GPU stage drawn as it stands (what the last frame drew, unless it has
  // changed since), stage-sized, as premultiplied ARGB32 (cairo's format).
  // The content is drawn even while the layer is hidden. False (and traced)
  // when no renderer is attached.
  bool readback(Bitmap& out) const;
  using ReadbackSource = std::function<bool(const Stage&, Bitmap&)>;
  void setReadbackSource(ReadbackSource source) { readback_ = std::move(source); }

  // Disposes the whole list and forgets every touch.
  void dispose();

 private:
  std::shared_ptr<Container> root_;
  Rectangle viewport_;
  double stageWidth_ = 0, stageHeight_ = 0;
  bool viewportSet_ = false, sizeSet_ = false;
  bool shown_ = true;
  bool started_ = false;
  TouchProcessor touches_;
  ReadbackSource readback_;
  Lifetime life_;
};

}  // namespace rt::gpu
