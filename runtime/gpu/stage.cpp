/*
 * Places the GPU display list in the window and turns window input into touches on its images.
 * pointer() maps a window point through the inverse of stageToWindow() and hands it to touches_,
 * whose hit test calls back into hitTest() and walks the tree under root_. The viewport and the
 * logical size both feed that mapping, and windowResized() fills in each one until its setter has
 * been called.
 */
#include "runtime/gpu/stage.h"

#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

namespace rt::gpu {
namespace {

// Children are tried last to first, so a later sibling wins over an earlier one it overlaps. A
// container is never a hit itself: with no child under the point it gives none.
std::shared_ptr<DisplayObject> hitIn(const std::shared_ptr<DisplayObject>& object,
                                     const Matrix& parentGlobal, Point p) {
  if (!object->visible() || !object->touchable()) return nullptr;
  Matrix global = object->localMatrix();
  global.concat(parentGlobal);
  if (object->isContainer()) {
    const auto& children = static_cast<const Container&>(*object).children();
    for (std::size_t i = children.size(); i-- > 0;) {
      if (auto hit = hitIn(children[i], global, p)) return hit;
    }
    return nullptr;
  }
  const auto& image = static_cast<const Image&>(*object);
  Matrix inverse = global;
  // An image scaled to zero width has no inverse and cannot be hit.
  if (!inverse.invert()) return nullptr;
  const Point local = inverse.transform(p);
  const Rectangle rect{0, 0, image.imageWidth(), image.imageHeight()};
  return rect.contains(local.x, local.y) ? object : nullptr;
}

}  // namespace

Stage::Stage()
    : root_(std::make_shared<Container>("root")),
      touches_([this](Point p) { return hitTest(p); }) {}

Stage::~Stage() { life_.end(); }

void Stage::start() {
  if (started_) return;
  started_ = true;
  // The callback holds a bare this, so it is tied to life_, which the destructor ends.
  rt::setTimeout(0, [this] { rootCreated.dispatch(); }, life_.token());
}

void Stage::setViewport(const Rectangle& r) {
  viewport_ = r;
  viewportSet_ = true;
}

void Stage::setStageSize(double w, double h) {
  stageWidth_ = w;
  stageHeight_ = h;
  sizeSet_ = true;
}

void Stage::windowResized(int width, int height) {
  if (!viewportSet_) viewport_ = {0, 0, double(width), double(height)};
  if (!sizeSet_) {
    stageWidth_ = width;
    stageHeight_ = height;
  }
}

Point Stage::windowToStage(Point p) const {
  return stageToWindow().inverted().transform(p);
}

Matrix Stage::stageToWindow() const {
  // With a viewport 400 wide at x = 100 and a stage 800 wide, sx is 0.5 and stage x = 200 lands at
  // window x = 200. A zero size gives scale 1 instead of a division by zero.
  const double sx = stageWidth_ > 0 ? viewport_.width / stageWidth_ : 1;
  const double sy = stageHeight_ > 0 ? viewport_.height / stageHeight_ : 1;
  return {sx, 0, 0, sy, viewport_.x, viewport_.y};
}

std::shared_ptr<DisplayObject> Stage::hitTest(Point p) const {
  if (!shown_) return nullptr;
  if (!Rectangle{0, 0, stageWidth_, stageHeight_}.contains(p.x, p.y)) return nullptr;
  return hitIn(root_, Matrix{}, p);
}

void Stage::pointer(const PointerInput& in, int pointerId) {
  const Point p = windowToStage({in.x, in.y});
  touches_.process(PointerInput{in.kind, p.x, p.y}, pointerId);
}

bool Stage::readback(Bitmap& out) const {
  if (!readback_) {
    rt::trace("[Stage.readback] no renderer is drawing the GPU stage");
    return false;
  }
  return readback_(*this, out);
}

void Stage::dispose() {
  touches_.reset();
  root_->dispose();
}

}  // namespace rt::gpu
