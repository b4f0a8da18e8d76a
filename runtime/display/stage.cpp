/*
 * Carries the vector display list through each frame, from broadcast events, playhead moves and
 * queued frame scripts to repainting and pointer input. One shared FramePhases object is called
 * back by the frame loop and keeps raw pointers to the stages, which add themselves when made and
 * remove themselves when destroyed. Drawing compares change flags and stored drawn areas, gathers
 * a short list of damage rectangles and redraws the tree clipped to them. Pointer input finds the
 * topmost object that takes the pointer, moves the over state to it, then sends the mouse events
 * and sets the button states.
 */
#include "runtime/display/stage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/frame_loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/render.h"

namespace rt::display {
namespace {

// More damage rectangles than this are merged into their bounds.
constexpr std::size_t MAX_DAMAGE = 24;
// Frame scripts that keep entering frames with scripts stop after this many.
constexpr std::size_t MAX_SCRIPTS_PER_FRAME = 100000;

// Index into the listener lists of FramePhases. Any other type gives -1: registerBroadcast ignores
// it, and broadcast must not be called with it because it indexes without a check.
int broadcastSlot(EventType t) {
  switch (t) {
    case EventType::EnterFrame: return 0;
    case EventType::FrameConstructed: return 1;
    case EventType::ExitFrame: return 2;
    default: return -1;
  }
}

// Grows a rectangle to whole pixels plus one spare pixel on each side, which leaves room for
// antialiased edges. With x 10.2 and width 5 the left edge becomes 9 and the right edge 17, so the
// width is 8. An empty rectangle stays empty instead of growing to a few pixels.
Rectangle roundOut(const Rectangle& r) {
  if (r.isEmpty()) return {};
  const double l = std::floor(r.x) - 1, t = std::floor(r.y) - 1;
  return {l, t, std::ceil(r.right()) + 1 - l, std::ceil(r.bottom()) + 1 - t};
}

// Guards the casts to DisplayObjectContainer in the tree walks below, so a new kind without
// children has to be listed here.
bool holdsChildren(const DisplayObject& o) {
  return o.kind() != DisplayObject::Kind::Shape && o.kind() != DisplayObject::Kind::Bitmap &&
         o.kind() != DisplayObject::Kind::Text;
}

// How far the blurs of an object spread beyond its bounds, in device pixels. A blur of 4 by 4 at
// quality 1 reaches 2 pixels; drawn at scale 2 that gives 2 * 2 + 2 = 6. Several blurs add up, and
// a scale below 1 counts as 1, so the reach is never underestimated by shrinking.
double filterReach(const DisplayObject& o, const Homography& h) {
  double reach = 0;
  for (const Filter& f : o.filters())
    if (auto* b = std::get_if<BlurFilter>(&f))
      reach += std::ceil(std::max(b->blurX, b->blurY) / 2) * std::clamp(b->quality, 1, 15);
  if (reach == 0) return 0;
  // The mapped unit vectors give the scale of each axis, and the larger one is used for both
  // directions.
  const Point a = h.apply({0, 0}), bx = h.apply({1, 0}), by = h.apply({0, 1});
  const double s = std::max(std::hypot(bx.x - a.x, bx.y - a.y), std::hypot(by.x - a.x, by.y - a.y));
  return reach * std::max(s, 1.0) + 2;
}

// Lists a clip before the clips inside it. The shared pointers keep each clip alive while the
// advance step changes the child lists.
void collectClips(DisplayObject& obj, std::vector<std::shared_ptr<MovieClip>>& out) {
  if (!holdsChildren(obj)) return;
  if (obj.kind() == DisplayObject::Kind::MovieClip)
    out.push_back(std::static_pointer_cast<MovieClip>(obj.shared_from_this()));
  for (const auto& c : static_cast<DisplayObjectContainer&>(obj).children()) collectClips(*c, out);
}

std::shared_ptr<Stage>& currentStageSlot() {
  static std::shared_ptr<Stage> s;
  return s;
}

}  // namespace

// ---- FramePhases ----

FramePhases& framePhases() {
  static FramePhases p;
  return p;
}

void FramePhases::attach() {
  auto& loop = frameLoop();
  loop.enterFrame.add(this, &FramePhases::runEnterFrame);
  loop.advance.add(this, &FramePhases::runAdvance);
  loop.exitFrame.add(this, &FramePhases::runExitFrame);
}

void FramePhases::addStage(Stage* s) {
  if (std::find(stages_.begin(), stages_.end(), s) == stages_.end()) stages_.push_back(s);
}

void FramePhases::removeStage(Stage* s) { std::erase(stages_, s); }

// Holds at most one entry for an object in each list, so a second listener of the same type does
// not make broadcast visit it twice. The entries are weak and do not keep the object alive.
void FramePhases::registerBroadcast(EventType type, const std::weak_ptr<DisplayObject>& obj) {
  const int slot = broadcastSlot(type);
  if (slot < 0 || obj.expired()) return;
  auto& list = broadcast_[slot];
  const DisplayObject* raw = obj.lock().get();
  for (const auto& w : list)
    if (w.lock().get() == raw) return;
  list.push_back(obj);
}

void FramePhases::broadcast(EventType type) {
  auto& list = broadcast_[broadcastSlot(type)];
  // Objects registered during the dispatch wait for the next frame.
  const std::size_t n = list.size();
  bool stale = false;
  // Walks by index because a listener may register objects and reallocate the list, or clear it
  // through reset(). The second bound covers a list that got shorter.
  for (std::size_t i = 0; i < n && i < list.size(); ++i) {
    auto obj = list[i].lock();
    if (!obj || !obj->hasEventListener(type)) {
      stale = true;
      continue;
    }
    // Goes straight to the object's own listeners as a non-bubbling event.
    Event e(type, false);
    e.target = obj.get();
    e.phase = EventPhase::AtTarget;
    obj->notifyListeners(e, false);
  }
  // Dead entries are erased only after the loop, so that positions do not shift during the
  // dispatch.
  if (stale)
    std::erase_if(list, [type](const std::weak_ptr<DisplayObject>& w) {
      auto o = w.lock();
      return !o || !o->hasEventListener(type);
    });
}

void FramePhases::runEnterFrame() { broadcast(EventType::EnterFrame); }

void FramePhases::runAdvance() {
  // 1. Playheads of the clips on a stage, parents before children. Clips
  //    made by this step start on their frame 1 and move from the next
  //    frame; so do clips made, sent by a go-to or started earlier in this
  //    frame (input, timers, enter-frame): they show where they were sent.
  clips_.clear();
  for (Stage* s : stages_) collectClips(*s, clips_);
  // From here on, scripts of frames that are entered wait in scripts_ until every playhead has
  // moved and FrameConstructed has gone out.
  deferring_ = true;
  // The stage is checked again for each clip, since the step of an earlier clip may have taken
  // this one off the display.
  for (auto& c : clips_)
    if (c->stage() && c->isPlaying() && !c->movedThisFrame()) c->advanceFrame();
  deferring_ = false;
  clips_.clear();
  // 2. Frame constructed.
  broadcast(EventType::FrameConstructed);
  // 3. Frame scripts of the frames entered.
  runQueuedScripts();
}

void FramePhases::runExitFrame() { broadcast(EventType::ExitFrame); }

void FramePhases::queueScript(const std::weak_ptr<MovieClip>& clip) { scripts_.push_back(clip); }

void FramePhases::runQueuedScripts() {
  // The earlier value is put back at the end, so a call made while scripts are already deferred
  // does not switch that off.
  const bool was = deferring_;
  deferring_ = true;
  // A script can send clips to other frames and so append to scripts_ while it runs. The index
  // loop picks those up in the same pass, up to the limit, and whatever is left then is dropped
  // with a trace.
  std::size_t i = 0;
  for (; i < scripts_.size() && i < MAX_SCRIPTS_PER_FRAME; ++i)
    if (auto c = scripts_[i].lock()) c->runPendingScript();
  if (i < scripts_.size()) trace("[FramePhases.runQueuedScripts] frame scripts looped, dropped", scripts_.size() - i);
  scripts_.clear();
  deferring_ = was;
}

// Leaves stages_ alone, because live stages take themselves off in their destructor.
void FramePhases::reset() {
  for (auto& l : broadcast_) l.clear();
  clips_.clear();
  scripts_.clear();
  deferring_ = false;
}

std::shared_ptr<Stage> currentStage() { return currentStageSlot(); }
void setCurrentStage(std::shared_ptr<Stage> s) { currentStageSlot() = std::move(s); }

void resetDisplayServices() {
  framePhases().reset();
  currentStageSlot().reset();
}

// ---- Stage ----

Stage::Stage(int width, int height)
    : DisplayObjectContainer(Kind::Stage), width_(std::max(1, width)), height_(std::max(1, height)) {
  framePhases().attach();
  framePhases().addStage(this);
}

// The constructor is private, so make_shared cannot be used. The stage must be owned by a
// shared_ptr, as pointer() calls shared_from_this().
std::shared_ptr<Stage> Stage::create(int width, int height) {
  return std::shared_ptr<Stage>(new Stage(width, height));
}

Stage::~Stage() {
  framePhases().removeStage(this);
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Only records the size and asks for a full repaint. The cairo surface is replaced in draw(), when
// the application passes its buffer.
void Stage::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  fullRepaint_ = true;
}

// Clips the area to the stage and keeps the stored rectangles from overlapping. While a full
// repaint is pending nothing is stored, since the next draw covers the whole stage anyway.
void Stage::addDamage(const Rectangle& r) {
  const Rectangle c = roundOut(r).intersection({0, 0, double(width_), double(height_)});
  if (c.isEmpty() || fullRepaint_) return;
  Rectangle merged = c;
  // Fold overlapping rectangles together.
  for (bool again = true; again;) {
    // Each union can touch rectangles that were passed over before, so the scan starts again. With
    // spans 0 to 10 and 20 to 30 stored, adding 5 to 25 first gives 0 to 25 and then 0 to 30.
    again = false;
    for (std::size_t i = 0; i < damage_.size(); ++i) {
      if (!damage_[i].intersection(merged).isEmpty() || damage_[i] == merged) {
        merged = merged.united(damage_[i]);
        damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(i));
        again = true;
        break;
      }
    }
  }
  damage_.push_back(merged);
  if (damage_.size() > MAX_DAMAGE) {
    Rectangle all;
    for (const Rectangle& d : damage_) all = all.united(d);
    damage_.assign(1, all);
  }
}

// Recomputes the drawn area of a whole subtree and clears its change flags. Hidden objects are
// walked too, so that their flags are cleared and their stored areas become empty.
Rectangle Stage::computeDrawn(DisplayObject& obj, const Homography& parent, bool hidden) {
  auto& ds = obj.drawState();
  ds.changed = ds.subtreeChanged = false;
  hidden = hidden || !obj.visible();
  const Homography h = obj.localTransform().then(parent);
  Rectangle r = hidden ? Rectangle{} : h.mapRect(obj.contentBounds());
  if (holdsChildren(obj))
    for (const auto& c : static_cast<DisplayObjectContainer&>(obj).children())
      r = r.united(computeDrawn(*c, h, hidden));
  if (!r.isEmpty()) {
    // Applied after the children are joined in, since the filter spreads the object together with
    // its children.
    const double reach = filterReach(obj, h);
    r = {r.x - reach, r.y - reach, r.width + 2 * reach, r.height + 2 * reach};
  }
  ds.drawn = roundOut(r);
  return ds.drawn;
}

// Walks only the branches whose flags say that something changed; forced takes every object.
void Stage::collectDamage(DisplayObject& obj, const Homography& parent, bool hidden, bool forced) {
  auto& ds = obj.drawState();
  if (!forced && !ds.changed && !ds.subtreeChanged) return;
  // A change here can move everything below, so the whole subtree becomes one damage area and its
  // children are not visited separately.
  if (forced || ds.changed) {
    addDamage(computeDrawn(obj, parent, hidden));
    return;
  }
  // Only something deeper changed. The children add their own damage, and this object's area is
  // put together again from its content and the areas stored in the children, including those the
  // walk skipped.
  ds.subtreeChanged = false;
  hidden = hidden || !obj.visible();
  const Homography h = obj.localTransform().then(parent);
  if (holdsChildren(obj))
    for (const auto& c : static_cast<DisplayObjectContainer&>(obj).children())
      collectDamage(*c, h, hidden, false);
  // A parent's drawn area holds its children's.
  Rectangle r = hidden ? Rectangle{} : roundOut(h.mapRect(obj.contentBounds()));
  if (holdsChildren(obj))
    for (const auto& c : static_cast<DisplayObjectContainer&>(obj).children())
      r = r.united(c->drawState().drawn);
  ds.drawn = r;
}

// Paints into the application's buffer and returns true if pixels were repainted. The stride is in
// bytes and needs at least four for each pixel of the width.
bool Stage::draw(std::uint32_t* pixels, int width, int height, int stride) {
  if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return false;
  if (width != width_ || height != height_) resize(width, height);
  // The surface wraps the caller's memory without copying it, so it has to be made anew when the
  // buffer, size or stride differs. The new buffer may hold anything, hence the full repaint.
  if (pixels != surfacePixels_ || width != surfaceW_ || height != surfaceH_ || stride != surfaceStride_) {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    cr_ = cairo_create(surface_);
    surfacePixels_ = pixels;
    surfaceW_ = width;
    surfaceH_ = height;
    surfaceStride_ = stride;
    fullRepaint_ = true;
  }
  const Homography identity;
  const bool full = fullRepaint_;
  if (full) damage_.clear();
  // Must be cleared before the walk, because addDamage ignores everything while it is set.
  fullRepaint_ = false;
  auto& ds = drawState();
  if (full || ds.changed || ds.subtreeChanged) {
    ds.changed = ds.subtreeChanged = false;
    // A full repaint still walks the tree, to refresh the drawn areas that culling reads. The
    // damage found that way is then replaced by the whole stage.
    for (const auto& c : children()) collectDamage(*c, identity, false, full);
  }
  if (full) damage_.assign(1, Rectangle{0, 0, double(width_), double(height_)});
  // Emptied before the early return, so lastRepaint() reports nothing after a draw that had
  // nothing to do.
  repainted_.clear();
  if (damage_.empty()) return false;
  repainted_.swap(damage_);
  damage_.clear();

  cairo_surface_flush(surface_);
  cairo_save(cr_);
  Rectangle extent;
  for (const Rectangle& r : repainted_) {
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    extent = extent.united(r);
  }
  cairo_clip(cr_);
  // Makes the damaged pixels transparent first; otherwise translucent objects would blend over
  // their own earlier image.
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  // Culling uses the bounds of all damage as a cheap test, while the clip limits the painting to
  // the rectangles themselves.
  RenderContext ctx{cr_, false, &extent};
  const ColorTransform none;
  for (const auto& c : children()) renderChild(ctx, *c, identity, none);
  cairo_restore(cr_);
  cairo_surface_flush(surface_);
  return true;
}

// Draws everything without culling and without touching the damage list or the application's
// surface.
std::shared_ptr<BitmapData> Stage::snapshot() {
  auto out = BitmapData::create(width_, height_);
  const ColorTransform none;
  cairo_t* cr = cairo_create(out->surface());
  RenderContext ctx{cr, false, nullptr};
  for (const auto& c : children()) renderChild(ctx, *c, Homography{}, none);
  cairo_destroy(cr);
  out->markChanged();
  return out;
}

// ---- pointer input ----

namespace {

// The object that takes the pointer at a stage point below `obj`, or nullptr.
DisplayObject* findIn(DisplayObject& obj, Point p) {
  if (!obj.visible()) return nullptr;
  switch (obj.kind()) {
    // A shape or bitmap is never the target itself; the loop below gives the hit to its container.
    case DisplayObject::Kind::Shape:
    case DisplayObject::Kind::Bitmap: return nullptr;
    case DisplayObject::Kind::Text:
      return obj.mouseEnabled() && obj.hitTestPoint(p.x, p.y, true) ? &obj : nullptr;
    case DisplayObject::Kind::Button:
      return obj.mouseEnabled() && static_cast<SimpleButton&>(obj).hitArea(p) ? &obj : nullptr;
    default: break;
  }
  auto& c = static_cast<DisplayObjectContainer&>(obj);
  // With mouseChildren off the container answers for everything inside it.
  if (!c.mouseChildren()) return c.mouseEnabled() && c.hitTestPoint(p.x, p.y, true) ? &obj : nullptr;
  const auto& kids = c.children();
  // Children are drawn first to last, so the reverse order meets the topmost one first.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    DisplayObject& k = **it;
    if (k.interactive()) {
      if (DisplayObject* t = findIn(k, p)) return t;
    } else if (c.mouseEnabled() && k.visible() && k.hitTestPoint(p.x, p.y, true)) {
      return &obj;  // a shape or bitmap of this container
    }
  }
  if (c.mouseEnabled() && c.ownGraphics() && c.hitContent(c.globalToLocal(p), true)) return &obj;
  return nullptr;
}

SimpleButton* buttonIn(DisplayObject* o) {
  for (; o; o = o->parent())
    if (o->kind() == DisplayObject::Kind::Button) return static_cast<SimpleButton*>(o);
  return nullptr;
}

}  // namespace

// Never returns nullptr: a point that hits nothing belongs to the stage. A visible shape or bitmap
// placed directly on the stage also gives the stage and ends the search, so it covers what lies
// beneath.
DisplayObject* Stage::findTarget(Point p) const {
  auto& self = const_cast<Stage&>(*this);
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    DisplayObject& k = **it;
    if (k.interactive()) {
      if (DisplayObject* t = findIn(k, p)) return t;
    } else if (k.visible() && k.hitTestPoint(p.x, p.y, true)) {
      return &self;
    }
  }
  return &self;
}

void Stage::dispatchMouse(DisplayObject* target, EventType type, Point p) {
  if (!target) return;
  // Keeps the target alive if a listener removes it from the display.
  auto keep = target->weak_from_this().lock();
  // Roll events go only to the one object, since updateOver sends them separately to each ancestor
  // concerned.
  const bool bubbles = type != EventType::RollOver && type != EventType::RollOut;
  Event e(type, bubbles);
  e.stageX = p.x;
  e.stageY = p.y;
  e.buttonDown = pressed_ != nullptr;
  if (bubbles) {
    target->dispatchEvent(e);
  } else {
    e.target = target;
    e.phase = EventPhase::AtTarget;
    target->notifyListeners(e, false);
  }
}

// Moves the over state and sends the out events before the over events. Going from A to its
// sibling B, both get roll events, while their common parent is in both chains and gets none.
void Stage::updateOver(DisplayObject* target, Point p) {
  auto old = over_.lock();
  if (old.get() == target) return;
  // Ancestors of each side, the object first.
  std::vector<DisplayObjectPtr> oldChain, newChain;
  for (DisplayObject* o = old.get(); o; o = o->parent())
    if (auto s = o->weak_from_this().lock()) oldChain.push_back(s);
  for (DisplayObject* o = target; o; o = o->parent())
    if (auto s = o->weak_from_this().lock()) newChain.push_back(s);
  auto inChain = [](const std::vector<DisplayObjectPtr>& chain, const DisplayObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const DisplayObjectPtr& c) { return c.get() == o; });
  };
  // Set before the dispatch, so that listeners already see the new state.
  over_ = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>{};
  if (old && old->stage() == this) {
    dispatchMouse(old.get(), EventType::MouseOut, p);
    for (auto& o : oldChain)
      if (!inChain(newChain, o.get())) dispatchMouse(o.get(), EventType::RollOut, p);
  }
  if (target) {
    dispatchMouse(target, EventType::MouseOver, p);
    // RollOver runs from the outermost ancestor inwards, the reverse of RollOut.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
      if (!inChain(oldChain, it->get())) dispatchMouse(it->get(), EventType::RollOver, p);
  }
  // Resets the button that was left. If the new target is in the same button, pointer() sets its
  // state again at the end.
  if (SimpleButton* b = buttonIn(old.get())) b->setPointer(false, false);
}

bool Stage::pointer(const PointerInput& in) {
  const Point p{in.x, in.y};
  pointer_ = p;
  // Holds the stage for the length of the call, in case a listener drops the last other reference.
  auto self = std::static_pointer_cast<Stage>(shared_from_this());
  if (in.kind == PointerInput::Kind::Leave) {
    updateOver(nullptr, p);
    return false;
  }
  DisplayObject* target = findTarget(p);
  auto keepTarget = target->weak_from_this().lock();
  // A touch that lands is over its target before it presses it.
  updateOver(target, p);
  bool took = target != this;
  switch (in.kind) {
    case PointerInput::Kind::Move:
      dispatchMouse(target, EventType::MouseMove, p);
      break;
    case PointerInput::Kind::Down:
      pressed_ = target;
      pressedWeak_ = target->weak_from_this();
      dispatchMouse(target, EventType::MouseDown, p);
      break;
    case PointerInput::Kind::Up: {
      auto pressed = pressedWeak_.lock();
      // A release also counts as taken when the press began on an object, even if the pointer has
      // since moved off it.
      took = took || (pressed && pressed.get() != this);
      dispatchMouse(target, EventType::MouseUp, p);
      // Cleared after MouseUp and before Click, so buttonDown is still true in the first and false
      // in the second.
      pressed_ = nullptr;
      pressedWeak_.reset();
      if (pressed && pressed.get() == target && target->stage() == this)
        dispatchMouse(target, EventType::Click, p);
      // A button that was pressed but released elsewhere would otherwise stay in its pressed
      // state.
      if (SimpleButton* b = buttonIn(pressed.get()); b && b != buttonIn(target)) b->setPointer(false, false);
      break;
    }
    case PointerInput::Kind::Leave: break;
  }
  // A button shows as down only if the press began inside that same button.
  if (SimpleButton* b = buttonIn(over_.lock().get()))
    b->setPointer(true, pressed_ != nullptr && buttonIn(pressedWeak_.lock().get()) == b);
  return took;
}

}  // namespace rt::display
