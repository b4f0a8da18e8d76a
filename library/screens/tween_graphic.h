#pragma once
// TweenGraphic: the object a transition moves or fades, on either display
// list. It reaches x, alpha and the stacking order the same way on both; a
// null handle ignores everything and reads 0.
//
//   TweenGraphic g = screen->tweenGraphic();
//   rt::tweens().fromTo({g.xTarget()}, {1024}, {0}, 0.5, rt::Ease::QuadInOut);
#include <memory>

#include "runtime/core/tween.h"
#include "runtime/display/display_object.h"
#include "runtime/gpu/display.h"

class TweenGraphic {
 public:
  TweenGraphic() = default;
  TweenGraphic(std::shared_ptr<rt::display::DisplayObject> vectorObject)  // NOLINT: implicit
      : vector_(std::move(vectorObject)) {}
  TweenGraphic(std::shared_ptr<rt::gpu::DisplayObject> gpuObject)  // NOLINT: implicit
      : gpu_(std::move(gpuObject)) {}

  explicit operator bool() const { return vector_ || gpu_; }
  const std::shared_ptr<rt::display::DisplayObject>& vectorObject() const { return vector_; }
  const std::shared_ptr<rt::gpu::DisplayObject>& gpuObject() const { return gpu_; }

  double x() const;
  void setX(double v) const;
  double alpha() const;
  void setAlpha(double a) const;
  // Moves the object above its siblings (nothing when it has no parent).
  void raiseToTop() const;

  // Tween targets over the object, held weakly.
  rt::TweenTarget xTarget() const;
  rt::TweenTarget alphaTarget() const;

 private:
  std::shared_ptr<rt::display::DisplayObject> vector_;
  std::shared_ptr<rt::gpu::DisplayObject> gpu_;
};
