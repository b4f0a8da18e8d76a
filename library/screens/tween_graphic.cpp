/*
 * Gives transitions one way to read, set and tween x and alpha on either display list. An empty
 * graphic reads as 0 and ignores writes, so transitions need no special case for a missing screen.
 */
#include "library/screens/tween_graphic.h"

using VectorObject = rt::display::DisplayObject;
using GpuObject = rt::gpu::DisplayObject;

double TweenGraphic::x() const {
  if (vector_) return vector_->x();
  return gpu_ ? gpu_->x() : 0.0;
}

void TweenGraphic::setX(double v) const {
  if (vector_) vector_->setX(v);
  if (gpu_) gpu_->setX(v);
}

double TweenGraphic::alpha() const {
  if (vector_) return vector_->alpha();
  return gpu_ ? gpu_->alpha() : 0.0;
}

void TweenGraphic::setAlpha(double a) const {
  if (vector_) vector_->setAlpha(a);
  if (gpu_) gpu_->setAlpha(a);
}

void TweenGraphic::raiseToTop() const {
  if (vector_) {
    // The last index is the top: with 3 children the object moves to index 2. An object without a
    // parent is left alone.
    if (auto* parent = vector_->parent()) parent->setChildIndex(vector_.get(), parent->numChildren() - 1);
  }
  if (gpu_) gpu_->raiseToTop();
}

rt::TweenTarget TweenGraphic::xTarget() const {
  if (vector_) return rt::prop(vector_, &VectorObject::x, &VectorObject::setX);
  if (gpu_) return rt::prop(gpu_, &GpuObject::x, &GpuObject::setX);
  // A stand-alone target for an empty graphic, so a transition with no old screen can still build
  // its tween.
  return rt::TweenTarget{[] { return 0.0; }, [](double) {}, {}};
}

rt::TweenTarget TweenGraphic::alphaTarget() const {
  if (vector_) return rt::prop(vector_, &VectorObject::alpha, &VectorObject::setAlpha);
  if (gpu_) return rt::prop(gpu_, &GpuObject::alpha, &GpuObject::setAlpha);
  return rt::TweenTarget{[] { return 0.0; }, [](double) {}, {}};
}
