/*
 * Keeps the tree of display objects: placement, bounds, hit tests, events and redraw marks.
 * Setters store a value only if it is usable and then call invalidate, which reports the area last
 * drawn and flags the path up to the root. Points and bounds are mapped by chaining local
 * transforms through parent_. Containers own their children, while children point back with a
 * plain pointer for walking up and a weak one for getting an owner. Adding and removing run
 * listeners in the middle of the change, so the code looks up its state again after each dispatch.
 */
#include "runtime/display/display_object.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <stdexcept>

#include "runtime/display/stage.h"

namespace rt::display {
namespace {

constexpr double DEG = std::numbers::pi / 180.0;

// These types are registered with the frame phases when a listener is added, and their listeners
// are kept as non-capturing ones.
bool isBroadcast(EventType t) {
  return t == EventType::EnterFrame || t == EventType::ExitFrame ||
         t == EventType::FrameConstructed;
}

// Focal length of the perspective drawing: a 55° field of view over a stage
// 1024 pixels wide.
const double FOCAL = 512.0 / std::tan(27.5 * DEG);

}  // namespace

// One set holds the listeners for one pair of type and capture flag. Sets live behind pointers, so
// a set in the middle of a dispatch stays put when a listener adds another type and the list
// grows.
struct DisplayObject::ListenerSet {
  EventType type;
  bool capture;
  Signal<Event&> signal;
};

DisplayObject::DisplayObject(Kind k) : kind_(k) {}
// Defined here because destroying the listener list needs the full ListenerSet type.
DisplayObject::~DisplayObject() = default;

// ---- transform ----

void DisplayObject::setPart(double& part, double v) {
  // NaN and infinity are dropped, since one such part would spoil the transforms of the whole
  // subtree. An equal value causes no redraw.
  if (v == part || !std::isfinite(v)) return;
  part = v;
  invalidate();
}

void DisplayObject::setX(double v) { setPart(x_, v); }
void DisplayObject::setY(double v) { setPart(y_, v); }
void DisplayObject::setScaleX(double v) { setPart(scaleX_, v); }
void DisplayObject::setScaleY(double v) { setPart(scaleY_, v); }

// Wraps the stored angle into (-180, 180]: 270 reads back as -90, and 180 stays 180.
double DisplayObject::rotation() const {
  double r = skewY_ / DEG;
  r = std::fmod(r, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

// Turns both axes by the same amount, so an existing skew is kept: with skewY 0° and skewX 10°, a
// rotation of 90 gives 90° and 100°. The stored angles are not wrapped; rotation() does that on
// reading.
void DisplayObject::setRotation(double degrees) {
  if (!std::isfinite(degrees)) return;
  const double delta = degrees * DEG - skewY_;
  if (delta == 0) return;
  skewY_ += delta;
  skewX_ += delta;
  invalidate();
}

// Stores degrees, unlike the skews, which are radians. 190 becomes -170; both -180 and 180 are
// kept as given.
void DisplayObject::setRotationY(double degrees) {
  if (!std::isfinite(degrees)) return;
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  if (r == rotationY_) return;
  rotationY_ = r;
  invalidate();
}

// skewY_ turns the x axis and skewX_ the y axis; with both equal this is a plain rotation. Scale 2
// and an angle of 90° give a = 0 and b = 2.
Matrix DisplayObject::matrix() const {
  return {scaleX_ * std::cos(skewY_), scaleX_ * std::sin(skewY_), -scaleY_ * std::sin(skewX_),
          scaleY_ * std::cos(skewX_), x_,
          y_};
}

void DisplayObject::setMatrix(const Matrix& m) {
  // One infinite or NaN part makes the whole sum non-finite, so a single test covers all six.
  if (!std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty)) return;
  x_ = m.tx;
  y_ = m.ty;
  // Splits the matrix so that matrix() gives it back. The scales come from lengths and are not
  // negative; a mirror goes into the angles instead, so a = -1, b = 0 is stored as scaleX 1 with
  // skewY 180°.
  skewY_ = std::atan2(m.b, m.a);
  skewX_ = std::atan2(-m.c, m.d);
  scaleX_ = std::hypot(m.a, m.b);
  scaleY_ = std::hypot(m.c, m.d);
  invalidate();
}

// Stays a plain affine transform while rotationY_ is 0, and needs the perspective only once the
// object is turned.
Homography DisplayObject::localTransform() const {
  if (rotationY_ == 0) return Homography::fromMatrix(matrix());
  // Scale, turn about the vertical axis and project (the vanishing point is
  // the object's origin), then the plane rotation and the translation.
  const double t = rotationY_ * DEG, cs = std::cos(t), sn = std::sin(t);
  Homography scale{{scaleX_, 0, 0, 0, scaleY_, 0, 0, 0, 1}};
  // The bottom row makes the divisor sn × x + FOCAL, so points turned away shrink. At 60° the
  // point (100, 100) is divided by about 983.5 + 86.6 and lands near (46, 92) instead of (50,
  // 100).
  Homography project{{FOCAL * cs, 0, 0, 0, FOCAL, 0, sn, 0, FOCAL}};
  const double r = skewY_;
  Matrix rest{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), x_, y_};
  return scale.then(project).then(Homography::fromMatrix(rest));
}

// Applies the object's own transform first and the root's last, so the result leads out of the
// root's own space as well. For a tree that is not on a stage it ends at its topmost object.
Homography DisplayObject::concatenatedTransform() const {
  Homography h = localTransform();
  for (const DisplayObject* p = parent_; p; p = p->parent_) h = h.then(p->localTransform());
  return h;
}

// ---- colour, visibility, filters ----

void DisplayObject::setAlpha(double a) {
  // The value is not limited to 0 to 1 here; limiting is left to painting.
  if (!std::isfinite(a) || a == colorTransform_.alphaMultiplier) return;
  colorTransform_.alphaMultiplier = a;
  invalidate();
}

void DisplayObject::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  invalidate();
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
  if (ct == colorTransform_) return;
  colorTransform_ = ct;
  invalidate();
}

// Redraws without comparing, even when the new list equals the old one.
void DisplayObject::setFilters(std::vector<Filter> f) {
  filters_ = std::move(f);
  invalidate();
}

// ---- size and bounds ----

double DisplayObject::width() const { return getBounds(parent_).width; }
// Measured in the parent's space, so scale and rotation count. Without a parent, the null target
// means the space outside the object, which also includes its own transform.
double DisplayObject::height() const { return getBounds(parent_).height; }

void DisplayObject::setWidth(double w) {
  // Bounds in the object's own space leave out its current scale, so w / width is the scale wanted
  // and earlier calls do not add up. An object without width cannot be scaled to one.
  const Rectangle b = getBounds(this);
  if (b.width <= 0 || !std::isfinite(w)) return;
  // Keeps a mirrored object mirrored: content 50 wide with scaleX -1, set to 100, gets scaleX -2.
  // A scale of 0 has no direction to keep and counts as positive.
  setScaleX(std::copysign(w / b.width, scaleX_ == 0 ? 1.0 : scaleX_));
}

void DisplayObject::setHeight(double h) {
  const Rectangle b = getBounds(this);
  if (b.height <= 0 || !std::isfinite(h)) return;
  setScaleY(std::copysign(h / b.height, scaleY_ == 0 ? 1.0 : scaleY_));
}

namespace {

// Bounds of obj's subtree mapped by `toTarget` (obj's space to the target's).
Rectangle subtreeBounds(const DisplayObject& obj, const Homography& toTarget) {
  Rectangle r = toTarget.mapRect(obj.contentBounds());
  // These kinds have no children; anything else is cast to a container. A new kind without
  // children has to be added here and in hitTestPoint, or the cast is wrong.
  if (obj.kind() == DisplayObject::Kind::Shape || obj.kind() == DisplayObject::Kind::Bitmap ||
      obj.kind() == DisplayObject::Kind::Text)
    return r;
  const auto& c = static_cast<const DisplayObjectContainer&>(obj);
  for (const auto& child : c.children()) {
    r = r.united(subtreeBounds(*child, child->localTransform().then(toTarget)));
  }
  return r;
}

}  // namespace

// A null target gives bounds in the space outside the root. The target must hang under the same
// root for the two transforms to meet.
Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Homography toTarget;
  // For its own space the transform stays the identity. No inverse is taken, so setWidth and
  // setHeight can still measure an object whose scale is 0.
  if (targetSpace != this) {
    // Up to the common root, then down into the target.
    toTarget = concatenatedTransform();
    if (targetSpace) toTarget = toTarget.then(targetSpace->concatenatedTransform().inverted());
  }
  const Rectangle own = subtreeBounds(*this, toTarget);
  if (own.isEmpty()) {
    // An empty object still has a position.
    const Point o = toTarget.apply({0, 0});
    return {o.x, o.y, 0, 0};
  }
  return own;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedTransform().apply(p); }

Point DisplayObject::globalToLocal(Point p) const {
  return concatenatedTransform().inverted().apply(p);
}

Point DisplayObject::localFrom(const DisplayObject& other, Point p) const {
  return globalToLocal(other.localToGlobal(p));
}

// The plain test is the content's box, whatever the flag; kinds with drawn shapes override it.
bool DisplayObject::hitContent(Point local, bool) const { return contentBounds().contains(local.x, local.y); }

// Without shapeFlag the whole subtree's box is tested, edges included, and hidden children widen
// it. With the flag, the content is tested first and then the visible children. The object's own
// visible() is not looked at in either case.
bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  if (!shapeFlag) {
    const Rectangle b = getBounds(nullptr);
    // Bounds in the root's space: the stage's when on a stage.
    return stageX >= b.x && stageX <= b.right() && stageY >= b.y && stageY <= b.bottom();
  }
  const Point local = globalToLocal({stageX, stageY});
  if (hitContent(local, true)) return true;
  if (kind_ == Kind::Shape || kind_ == Kind::Bitmap || kind_ == Kind::Text) return false;
  for (const auto& child : static_cast<const DisplayObjectContainer*>(this)->children()) {
    // Stage coordinates are passed on, and each child maps them into its own space.
    if (child->visible() && child->hitTestPoint(stageX, stageY, true)) return true;
  }
  return false;
}

// Gives 0 while the object is not on a stage, since there is no pointer to ask about.
double DisplayObject::mouseX() const {
  const Stage* s = stage();
  return s ? globalToLocal(s->pointerPosition()).x : 0;
}

double DisplayObject::mouseY() const {
  const Stage* s = stage();
  return s ? globalToLocal(s->pointerPosition()).y : 0;
}

// ---- hierarchy ----

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentShared() const {
  return parentWeak_.lock();
}

const DisplayObject* DisplayObject::root() const {
  const DisplayObject* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

// An object counts as on a stage only if its topmost ancestor is one, so moving a branch changes
// the answer for its whole subtree at once.
Stage* DisplayObject::stage() const {
  const DisplayObject* r = root();
  return r->kind_ == Kind::Stage ? const_cast<Stage*>(static_cast<const Stage*>(r)) : nullptr;
}

bool DisplayObject::interactive() const {
  return kind_ != Kind::Shape && kind_ != Kind::Bitmap;
}

// ---- redraw bookkeeping ----

void DisplayObject::markAncestors() {
  for (DisplayObject* p = parent_; p && !p->draw_.subtreeChanged; p = p->parent_)
    p->draw_.subtreeChanged = true;
}

// Only the first change since the flag was last cleared adds damage. The area added is where the
// object was last drawn, which must be repainted even if the object has moved away.
void DisplayObject::invalidate() {
  if (!draw_.changed) {
    draw_.changed = true;
    if (Stage* s = stage()) s->addDamage(draw_.drawn);
  }
  draw_.subtreeChanged = true;
  markAncestors();
}

// ---- events ----

DisplayObject::ListenerSet* DisplayObject::listeners(EventType type, bool capture, bool create) {
  for (auto& l : listeners_)
    if (l->type == type && l->capture == capture) return l.get();
  if (!create) return nullptr;
  auto set = std::make_unique<ListenerSet>();
  set->type = type;
  set->capture = capture;
  listeners_.push_back(std::move(set));
  return listeners_.back().get();
}

void DisplayObject::addEventListener(EventType type, const void* key, Listener fn,
                                     bool useCapture) {
  addEventListener(type, makeSlotKey(key), std::move(fn), useCapture);
}

// For listeners without a key of their own. The counter is shared by all objects, so each call
// gets a new key; pass it to removeEventListener with the same type and capture flag.
SlotKey DisplayObject::addEventListener(EventType type, Listener fn, bool useCapture) {
  static std::uintptr_t next = 0;
  SlotKey key;
  key.method[0] = ++next;
  key.method[1] = 0xD15;  // marks keys made here
  addEventListener(type, key, std::move(fn), useCapture);
  return key;
}

void DisplayObject::addEventListener(EventType type, const SlotKey& key, Listener fn,
                                     bool useCapture) {
  if (!fn) return;
  // removeEventListener changes the flag in the same way, so both look in the same set.
  if (isBroadcast(type)) useCapture = false;
  ListenerSet* set = listeners(type, useCapture, true);
  // stopImmediatePropagation ends the dispatch for the listeners after it.
  set->signal.add(key, [fn = std::move(fn)](Event& e) {
    if (!e.immediateStopped()) fn(e);
  });
  // Only a weak pointer is registered, so the registration does not keep the object alive. The
  // object must already be held by a shared pointer, or the pointer registered is empty.
  if (isBroadcast(type)) framePhases().registerBroadcast(type, weak_from_this());
}

void DisplayObject::removeEventListener(EventType type, const void* key, bool useCapture) {
  removeEventListener(type, makeSlotKey(key), useCapture);
}

void DisplayObject::removeEventListener(EventType type, const SlotKey& key, bool useCapture) {
  if (isBroadcast(type)) useCapture = false;
  // Only the slot goes. The set stays, even when empty, so a dispatch running through it keeps a
  // valid pointer.
  if (ListenerSet* set = listeners(type, useCapture, false)) set->signal.remove(key);
}

// Looks at capturing and other listeners alike, and skips sets emptied by earlier removals.
bool DisplayObject::hasEventListener(EventType type) const {
  for (const auto& l : listeners_)
    if (l->type == type && !l->signal.empty()) return true;
  return false;
}

void DisplayObject::removeAllEventListeners() {
  for (auto& l : listeners_) l->signal.removeAll();
}

// Runs one object's listeners for one flag and returns without touching currentTarget when there
// are none.
void DisplayObject::notifyListeners(Event& e, bool capturePhase) {
  ListenerSet* set = listeners(e.type, capturePhase, false);
  if (!set || set->signal.empty()) return;
  // The object must outlive its own listeners' calls.
  auto keep = weak_from_this().lock();
  e.currentTarget = this;
  set->signal.dispatch(e);
}

namespace {

// Event paths, one per nesting depth (a listener may dispatch another event),
// kept between dispatches so that a steady stream of pointer moves allocates
// nothing. A deque keeps the outer paths in place while a nested one is added.
class PathLease {
 public:
  PathLease() {
    static thread_local std::deque<std::vector<DisplayObjectPtr>> paths;
    static thread_local std::size_t depth = 0;
    // The list grows only when the nesting is deeper than before on this thread; otherwise an
    // earlier vector is used again with its capacity.
    if (paths.size() == depth) paths.emplace_back();
    path_ = &paths[depth++];
    depth_ = &depth;
  }
  // The references go with the dispatch; the room stays.
  ~PathLease() {
    // Dropping the references may destroy objects. The depth is lowered afterwards, so a dispatch
    // started by such a destructor would take the next vector and not the one being cleared.
    path_->clear();
    --*depth_;
  }
  PathLease(const PathLease&) = delete;
  PathLease& operator=(const PathLease&) = delete;
  std::vector<DisplayObjectPtr>& path() { return *path_; }

 private:
  std::vector<DisplayObjectPtr>* path_;
  std::size_t* depth_;
};

}  // namespace

// For a target B in A on the stage, the path is [A, stage]: stage and A capture, B is notified,
// then A and the stage bubble. Listeners that move objects do not change the path, and its
// references keep the ancestors alive.
void DisplayObject::dispatchEvent(Event& e) {
  auto keep = weak_from_this().lock();
  e.target = this;
  // The path is fixed when the dispatch starts: ancestors from the root down.
  PathLease lease;
  std::vector<DisplayObjectPtr>& path = lease.path();
  // Stored from the parent up, so capturing walks it backwards and bubbling forwards. An ancestor
  // that no shared pointer holds is left out.
  for (DisplayObject* p = parent_; p; p = p->parent_) {
    auto sp = p->weak_from_this().lock();
    if (sp) path.push_back(std::move(sp));
  }
  e.phase = EventPhase::Capturing;
  for (auto it = path.rbegin(); it != path.rend() && !e.propagationStopped(); ++it)
    (*it)->notifyListeners(e, true);
  if (!e.propagationStopped()) {
    e.phase = EventPhase::AtTarget;
    notifyListeners(e, true);
    // Stopping propagation in a capturing listener of the target still lets its other listeners
    // run; only an immediate stop skips them.
    if (!e.immediateStopped()) notifyListeners(e, false);
  }
  if (e.bubbles) {
    e.phase = EventPhase::Bubbling;
    for (auto& p : path) {
      if (e.propagationStopped()) break;
      p->notifyListeners(e, false);
    }
  }
  e.currentTarget = nullptr;
}

// The event goes straight to this object's listeners, so no ancestor sees it. stageChanged then
// hands the news down to children.
void DisplayObject::notifyStageChange(Stage* now) {
  // The object first, then what it holds.
  Event ev(now ? EventType::AddedToStage : EventType::RemovedFromStage, false);
  ev.target = this;
  ev.phase = EventPhase::AtTarget;
  notifyListeners(ev, false);
  stageChanged(now);
}

// ---- containers ----

DisplayObjectContainer::DisplayObjectContainer(Kind k) : DisplayObject(k) {}

DisplayObjectContainer::~DisplayObjectContainer() {
  // A child someone else still holds (a target in the middle of a dispatch,
  // an object kept for later) must not walk up to a container that is gone.
  for (auto& c : children_) {
    c->parent_ = nullptr;
    c->parentWeak_.reset();
  }
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
  if (!child) throw std::invalid_argument("addChild: no child");
  // A child already in this list frees its own place first: with three children the last index is
  // then 2, not 3.
  const int n = numChildren() - (child->parent_ == this ? 1 : 0);
  return addChildAt(std::move(child), n);
}

// The checks come before the first change, so a refused call leaves both trees as they were. For a
// child already here, index is its place after the move and no events are sent.
DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
  if (!child) throw std::invalid_argument("addChildAt: no child");
  if (child.get() == this) throw std::invalid_argument("addChild: an object cannot hold itself");
  if (child->kind() == Kind::Stage) throw std::invalid_argument("addChild: the stage has no parent");
  // Taking in an ancestor would close a loop, and the walks along parent_ would not end.
  for (const DisplayObject* p = this; p; p = p->parent_)
    if (p == child.get()) throw std::invalid_argument("addChild: an object cannot hold its ancestor");
  const int limit = numChildren() - (child->parent_ == this ? 1 : 0);
  if (index < 0 || index > limit) throw std::out_of_range("addChildAt: index outside the list");
  if (child->parent_ == this) {
    setChildIndex(child.get(), index);
    return child;
  }
  // Leaving the old parent sends Removed, and RemovedFromStage if it was on a stage, before the
  // new parent sends its own events.
  if (auto old = child->parentShared()) old->removeChild(child);
  attach(child, index);
  return child;
}

void DisplayObjectContainer::attach(const DisplayObjectPtr& child, int index) {
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  // shared_from_this throws unless the container is already held by a shared pointer, so children
  // cannot be added in its constructor.
  child->parentWeak_ = std::static_pointer_cast<DisplayObjectContainer>(shared_from_this());
  child->draw_.changed = true;
  child->draw_.subtreeChanged = true;
  child->markAncestors();
  // Sent after the links are set, so Added reaches the new ancestors.
  Event added(EventType::Added, true);
  child->dispatchEvent(added);
  // An Added listener may have moved the child on; its new parent has then told it about the
  // stage, and doing so here would be wrong.
  if (Stage* s = stage(); s && child->parent_ == this) child->notifyStageChange(s);
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
  return removeChild(child.get());
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
  const int i = getChildIndex(child);
  return i < 0 ? nullptr : detach(i);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  return detach(index);
}

DisplayObjectPtr DisplayObjectContainer::detach(int index) {
  DisplayObjectPtr child = children_[static_cast<std::size_t>(index)];
  Event removed(EventType::Removed, true);
  // Sent while the child is still linked, so Removed bubbles through the ancestors it is about to
  // leave.
  child->dispatchEvent(removed);
  // A listener may have moved the child already.
  index = getChildIndex(child.get());
  if (index < 0) return child;
  // Taken before the links are cut, but the notice goes out after them, so listeners of
  // RemovedFromStage find stage() null.
  Stage* s = stage();
  if (s) s->addDamage(child->draw_.drawn);
  children_.erase(children_.begin() + index);
  child->parent_ = nullptr;
  child->parentWeak_.reset();
  // Its pixels were reported as damage above; forgetting the area keeps them from being reported
  // again on a later stage.
  child->draw_.drawn = {};
  child->draw_.changed = true;
  child->draw_.subtreeChanged = true;
  draw_.subtreeChanged = true;
  markAncestors();
  if (s) child->notifyStageChange(nullptr);
  return child;
}

// Works from the end so that the others need not shift. The list is read anew each time, so
// children added by a Removed listener go as well.
void DisplayObjectContainer::removeChildren() {
  while (!children_.empty()) detach(numChildren() - 1);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Gives the first match in list order and looks at direct children only.
DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

// Compares addresses in a linear search; null or a stranger gives -1.
int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  const int from = getChildIndex(child);
  if (from < 0) throw std::invalid_argument("setChildIndex: not a child");
  if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: index outside the list");
  if (from == index) return;
  DisplayObjectPtr c = children_[static_cast<std::size_t>(from)];
  children_.erase(children_.begin() + from);
  // The index counts after the removal: moving A to 2 in [A, B, C] leaves [B, C] and then gives
  // [B, C, A]. The local pointer keeps the child alive in between.
  children_.insert(children_.begin() + index, c);
  c->invalidate();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
  const int ia = getChildIndex(a), ib = getChildIndex(b);
  if (ia < 0 || ib < 0) throw std::invalid_argument("swapChildren: not a child");
  std::swap(children_[static_cast<std::size_t>(ia)], children_[static_cast<std::size_t>(ib)]);
  // Both areas are drawn again, since what covers what may have changed there.
  children_[static_cast<std::size_t>(ia)]->invalidate();
  children_[static_cast<std::size_t>(ib)]->invalidate();
}

// True for the container itself, and false for null.
bool DisplayObjectContainer::contains(const DisplayObject* other) const {
  for (const DisplayObject* p = other; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

// Covers the container's own drawing only; subtreeBounds adds the children.
Rectangle DisplayObjectContainer::contentBounds() const {
  return graphics_ ? graphics_->bounds() : Rectangle{};
}

bool DisplayObjectContainer::hitContent(Point local, bool shapeFlag) const {
  if (!graphics_) return false;
  return shapeFlag ? graphics_->hit(local) : graphics_->bounds().contains(local.x, local.y);
}

void DisplayObjectContainer::stageChanged(Stage* now) {
  // Children first learn of it too; copies, since listeners may edit the list.
  const auto kids = children_;
  // A child that a listener has taken out was told by detach already, so it is skipped.
  for (const auto& c : kids)
    if (c->parent_ == this) c->notifyStageChange(now);
}

void DisplayObjectContainer::paint(cairo_t* cr, const ColorTransform& ct, bool coverage) const {
  if (graphics_) graphics_->replay(cr, ct, coverage);
}

void Shape::paint(cairo_t* cr, const ColorTransform& ct, bool coverage) const {
  graphics_.replay(cr, ct, coverage);
}

// Makes the drawing on first use, so a sprite that only holds children carries none, and the null
// tests in the container's methods skip it.
Graphics& Sprite::graphics() {
  if (!graphics_) graphics_ = std::make_unique<Graphics>(this);
  return *graphics_;
}

Shape::Shape() : DisplayObject(Kind::Shape), graphics_(this) {}

// With the flag the drawn outline decides; without it, the box around it.
bool Shape::hitContent(Point local, bool shapeFlag) const {
  return shapeFlag ? graphics_.hit(local) : graphics_.bounds().contains(local.x, local.y);
}

}  // namespace rt::display
