/*
 * Keeps the display tree and answers where its objects lie. Placement is held twice, as a matrix
 * and as scale and skew values, and the setters keep the two in step. Mappings between spaces are
 * made by walking the weak parent links up to the top and, for a given target space, back down
 * through the inverse of that space's own global matrix. Container edits change the child list and
 * the child's parent link together, and bounds recurse through the children down to the images.
 */
#include "runtime/gpu/display.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/trace.h"

namespace rt::gpu {

// --- DisplayObject ----------------------------------------------------------

void DisplayObject::recompose() {
  // Writes only the linear part; tx and ty are set directly and stay. The separate fields are
  // needed because a scale of 0 wipes the angles from the matrix, yet a later scale must bring
  // them back.
  matrix_.a = scaleX_ * std::cos(skewY_);
  matrix_.b = scaleX_ * std::sin(skewY_);
  matrix_.c = -scaleY_ * std::sin(skewX_);
  matrix_.d = scaleY_ * std::cos(skewX_);
}

void DisplayObject::setScaleX(double v) {
  scaleX_ = v;
  recompose();
}

void DisplayObject::setScaleY(double v) {
  scaleY_ = v;
  recompose();
}

void DisplayObject::setScale(double v) {
  scaleX_ = scaleY_ = v;
  recompose();
}

void DisplayObject::setRotation(double radians) {
  // A skewed object keeps its skew: both angles turn by the same amount.
  skewX_ += radians - skewY_;
  // Set after skewX_, which needs the old value. With skewX 0.5 and skewY 0.2, a rotation of 1.0
  // gives 1.3 and 1.0, still 0.3 apart.
  skewY_ = radians;
  recompose();
}

void DisplayObject::setTransformationMatrix(const Matrix& m) {
  matrix_ = m;
  // hypot never gives a negative scale, so a mirrored matrix comes back as an angle: a = 1, d = -1
  // reads as scaleY 1 with skewX half a turn, which recompose() turns into d = -1 again.
  scaleX_ = std::hypot(m.a, m.b);
  scaleY_ = std::hypot(m.c, m.d);
  skewY_ = (m.a == 0 && m.b == 0) ? 0 : std::atan2(m.b, m.a);
  // An axis of zero length has no angle. It takes skewY_, so skewY_ must be set first, and the
  // object then counts as unskewed.
  skewX_ = (m.c == 0 && m.d == 0) ? skewY_ : std::atan2(-m.c, m.d);
}

// Shifts the origin so that the pivot lands on (x, y). With x 100, scale 2 and pivotX 10, tx is
// 100 - 20 = 80, and the pivot maps to 80 + 2 * 10 = 100.
Matrix DisplayObject::localMatrix() const {
  Matrix m = matrix_;
  m.tx -= matrix_.a * pivotX_ + matrix_.c * pivotY_;
  m.ty -= matrix_.b * pivotX_ + matrix_.d * pivotY_;
  return m;
}

void DisplayObject::setAlpha(double a) {
  // std::clamp would let NaN through, since its comparisons are all false for it.
  alpha_ = std::isnan(a) ? 0 : std::clamp(a, 0.0, 1.0);
}

const DisplayObject& DisplayObject::root() const {
  const DisplayObject* o = this;
  for (auto p = o->parent_.lock(); p; p = p->parent_.lock()) o = p.get();
  return *o;
}

// Walks up from `other`, so the cost is its depth and not the size of this subtree.
bool DisplayObject::isOrContains(const DisplayObject& other) const {
  if (&other == this) return true;
  for (auto p = other.parent_.lock(); p; p = p->parent_.lock())
    if (p.get() == this) return true;
  return false;
}

void DisplayObject::removeFromParent(bool dispose) {
  // The parent may own the last reference, so this object can be gone when removeChild returns;
  // touch no member after it.
  if (auto p = parent_.lock()) p->removeChild(*this, dispose);
  else if (dispose) this->dispose();
}

void DisplayObject::raiseToTop() {
  if (auto p = parent_.lock()) p->setChildIndex(*this, p->numChildren());
}

// Own matrix first, then each ancestor's outwards; the order matters, as matrix products don't
// commute.
Matrix DisplayObject::globalMatrix() const {
  Matrix m = localMatrix();
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) m.concat(p->localMatrix());
  return m;
}

Matrix DisplayObject::transformationMatrixTo(const DisplayObject* space) const {
  Matrix m = globalMatrix();
  if (space) m.concat(space->globalMatrix().inverted());
  return m;
}

Rectangle DisplayObject::boundsInParent() const {
  auto p = parent_.lock();
  if (p) return bounds(p.get());
  // Without a parent the parent's space is the global one.
  return bounds(nullptr);
}

// Only listeners go here. The parent link and placement stay, so the object remains in the tree
// unless it is also removed.
void DisplayObject::dispose() { onTouch.removeAll(); }

// --- Container --------------------------------------------------------------

std::shared_ptr<DisplayObject> Container::childByName(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int Container::childIndex(const DisplayObject& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return static_cast<int>(i);
  return -1;
}

void Container::addChild(std::shared_ptr<DisplayObject> child) {
  // One past the end is enough, as addChildAt clamps the index.
  addChildAt(std::move(child), children_.size() + 1);
}

void Container::addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index) {
  if (!child) return;
  // A cycle would make the walks up the parents and the recursion over children endless.
  if (child->isOrContains(*this)) {
    rt::trace("[Container.addChild] refused: a container cannot hold itself or an ancestor",
              child->name());
    return;
  }
  // Needs this container to be owned by a shared_ptr, else it throws. Being taken before the child
  // is detached, it then leaves the child where it was.
  auto self = std::static_pointer_cast<Container>(shared_from_this());
  if (auto old = child->parent_.lock()) {
    const int at = old->childIndex(*child);
    if (at >= 0) old->children_.erase(old->children_.begin() + at);
  }
  child->parent_ = self;
  // Clamped after the removal, which may have shortened this very list. Moving A to 2 in [A, B, C]
  // leaves [B, C], then gives [B, C, A].
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

bool Container::removeChild(const DisplayObject& child, bool dispose) {
  const int at = childIndex(child);
  if (at < 0) return false;
  // Holds the child through the erase, which may drop the last other reference, until its link is
  // cut and it is disposed.
  std::shared_ptr<DisplayObject> keep = children_[static_cast<std::size_t>(at)];
  children_.erase(children_.begin() + at);
  keep->parent_.reset();
  if (dispose) keep->dispose();
  return true;
}

void Container::removeChildren(bool dispose) {
  std::vector<std::shared_ptr<DisplayObject>> gone;
  // The list is emptied first, so this container already has no children while they are being
  // disposed.
  gone.swap(children_);
  for (auto& c : gone) {
    c->parent_.reset();
    if (dispose) c->dispose();
  }
}

// `index` is the final position, counted with the child already taken out. The parent link doesn't
// change.
void Container::setChildIndex(const DisplayObject& child, std::size_t index) {
  const int at = childIndex(child);
  if (at < 0) return;
  std::shared_ptr<DisplayObject> keep = std::move(children_[static_cast<std::size_t>(at)]);
  children_.erase(children_.begin() + at);
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
}

Rectangle Container::localBounds() const { return bounds(this); }

Rectangle Container::bounds(const DisplayObject* space) const {
  // Each child's content mapped straight into `space`, so that a rotated
  // child is bounded by its own corners, not by its parent's box.
  const Matrix toSpace = transformationMatrixTo(space);
  Rectangle r;
  bool any = false;
  for (const auto& c : children_) {
    const Rectangle cb = c->bounds(space);
    // An empty container reports a zero-size box at its origin, which must not stretch the union.
    // Images are not skipped, whatever their size.
    if (c->isContainer() && cb.isEmpty()) continue;
    r = any ? r.united(cb) : cb;
    any = true;
  }
  // With nothing to bound, the result is a zero-size box at this container's own origin, mapped
  // into `space`.
  if (!any) {
    const Point o = toSpace.transform({0, 0});
    return {o.x, o.y, 0, 0};
  }
  return r;
}

void Container::dispose() {
  removeChildren(true);
  DisplayObject::dispose();
}

// --- Image ------------------------------------------------------------------

Image::Image(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) { readjustSize(); }

void Image::readjustSize() {
  width_ = texture_ ? texture_->width() : 0;
  height_ = texture_ ? texture_->height() : 0;
}

// Maps the image's whole size, so the trimmed margins of a texture count although nothing is drawn
// there.
Rectangle Image::bounds(const DisplayObject* space) const {
  return transformationMatrixTo(space).transformRect(localBounds());
}

}  // namespace rt::gpu
