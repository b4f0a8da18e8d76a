/*
 * Plays a clip's nested timelines and draws them into a pool of images under one container. update
 * advances the plain timelines, then walks the clip from the main timeline, marking or making a
 * state for the objects it meets by dotted path, and trims the states left unmarked. render goes
 * down the same tree, reads those states and hands out pool images in draw order. Walk and draw
 * share pathBuf_ and timelinesWalked_, so each resets both before it starts. The lists per kind
 * own the states; displayList_ holds bare pointers that must be nulled or replaced before a state
 * leaves its list.
 */
#include "library/vrim/player/vrim_player.h"

#include <algorithm>
#include <charconv>
#include <deque>

#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/core/trace.h"

namespace {

// A bad file could ask for any pool size; the packed export caps it at 16 bits.
constexpr std::int32_t kMaxPoolImages = 0xFFFF;

// A deque does not move its elements when it grows at the end, so the pointers in free and those
// already handed out stay valid. With a vector, the growth in getMatrix would leave them dangling.
struct MatrixPool {
  std::deque<rt::Matrix> storage;
  std::vector<rt::Matrix*> free;
  bool tracedEmpty = false;
  MatrixPool() {
    storage.resize(VrimPlayer::kMatrixPoolSize);
    free.reserve(VrimPlayer::kMatrixPoolSize * 2);
    for (auto& m : storage) free.push_back(&m);
  }
};

MatrixPool& matrices() {
  static MatrixPool pool;
  return pool;
}

// A pooled matrix for one scope.
class MatrixLease {
 public:
  MatrixLease() : m_(VrimPlayer::getMatrix()) {}
  ~MatrixLease() { VrimPlayer::returnMatrix(m_); }
  // A copy would return the same matrix twice, and two later leases would then write over each
  // other.
  MatrixLease(const MatrixLease&) = delete;
  MatrixLease& operator=(const MatrixLease&) = delete;
  rt::Matrix& operator*() { return *m_; }
  rt::Matrix* operator->() { return m_; }

 private:
  rt::Matrix* m_;
};

// The decimal text of an image id, without allocating.
struct IdText {
  // The longest id, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  char buf[16];
  std::size_t len;
  explicit IdText(std::int32_t id) {
    len = static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, id).ptr - buf);
  }
  std::string_view view() const { return {buf, len}; }
};

// Takes the smaller of the declared count and the layers really held: 5 declared with 3 held gives
// 3. A negative count must be caught before the cast, which would turn it into a huge size.
std::size_t layerCount(const VrimFrame& frame) {
  if (frame.layersNum <= 0) return 0;
  return std::min(static_cast<std::size_t>(frame.layersNum), frame.layers.size());
}

}  // namespace

// ---- Matrix pool.

rt::Matrix* VrimPlayer::getMatrix() {
  auto& p = matrices();
  if (p.free.empty()) {
    if (!p.tracedEmpty) {
      rt::trace("[VrimPlayer.getMatrix] the matrix pool is empty; growing it");
      p.tracedEmpty = true;
    }
    // The new matrix is not put on the free list here; it joins the list when its user returns it,
    // so the pool stays larger from then on.
    p.storage.emplace_back();
    return &p.storage.back();
  }
  // The matrix still holds its last user's values, so the caller must set it before reading it.
  rt::Matrix* m = p.free.back();
  p.free.pop_back();
  return m;
}

void VrimPlayer::returnMatrix(rt::Matrix* m) {
  if (m) matrices().free.push_back(m);
}

std::size_t VrimPlayer::matrixPoolSize() { return matrices().free.size(); }

// ---- Life.

VrimPlayer::VrimPlayer(std::shared_ptr<VrimClip> clip, std::shared_ptr<TextureCache> textureCache,
                       std::string prefix)
    : clip_(std::move(clip)), prefix_(std::move(prefix)) {
  containsButtons_ = clip_ && !clip_->buttonLibrary.empty();
  walk(false);
  VrimPlayerController::addPlayer(this);
  if (const VrimTimeline* main = clip_ ? clip_->mainTimeline() : nullptr) {
    // A count of -3 becomes 0 and 70000 becomes 65535. This has to be set before setTextureCache
    // below, which sizes the image pool by it.
    maxImages = std::clamp(main->maxImages, 0, kMaxPoolImages);
    if (main->maxImages > kMaxPoolImages) {
      rt::trace("[VrimPlayer] an image pool of", main->maxImages, "is cut to", kMaxPoolImages);
    }
  } else {
    rt::trace("[VrimPlayer] the clip has no main timeline");
  }
  // Must exist before setTextureCache, because building the pool first empties this container and
  // then adds the images to it.
  graphic = std::make_shared<rt::gpu::Container>();
  graphic->setTouchable(false);
  setTextureCache(std::move(textureCache));
}

VrimPlayer::~VrimPlayer() {
  if (!destroyed_) destroy();
}

void VrimPlayer::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // The handlers go first. Each is a bare pointer to its state, and the state may soon serve
  // another player out of the pool, so a handler left on an image would drive that player's
  // button.
  for (auto& s : buttonStates_) dropHandler(s->image, s.get(), false);
  for (auto& s : timelineButtonStates_) dropHandler(s->image, s.get(), false);
  VrimPlayerTimelineState::returnArrayToPool(timelineStates_);
  VrimPlayerImageState::returnArrayToPool(imageStates_);
  VrimPlayerButtonState::returnArrayToPool(buttonStates_);
  timelineButtonStates_.clear();
  clip_.reset();
  displayList_.clear();
  cache_.reset();
  pathToSlot_.clear();
  disableTouch();
  onTouch.removeAll();
  VrimPlayerController::removePlayer(this);
}

// ---- Textures and the image pool.

void VrimPlayer::setTextureCache(std::shared_ptr<TextureCache> cache, bool replace) {
  if (!replace && cache_) clearPool();
  cache_ = std::move(cache);
  // Makes the next render draw even when onlyRenderWhenDirty is set and nothing has changed.
  firstRenderDone_ = false;
  // Replacing keeps the images, their handlers and their paths, and only looks up a new texture
  // for the id each image has in its name. With a null cache the images keep the textures they
  // have. If there are no images yet, the pool is built as for a first cache.
  if (replace && !slots_.empty()) {
    if (!cache_) return;
    for (auto& slot : slots_) {
      std::int32_t id = 0;
      const std::string& name = slot.image->name();
      // An image named "" was built without a starting texture and has no id to look up.
      if (std::from_chars(name.data(), name.data() + name.size(), id).ec != std::errc{}) continue;
      slot.image->setTexture(cache_->getTexture(prefix_, id));
      slot.image->readjustSize();
    }
  } else if (cache_) {
    buildPool();
  }
}

// Starts each image with texture 1, or else 0, and names it after that id. The name is the record
// of the texture an image shows, and renderImage compares it to decide whether a new lookup is
// needed.
void VrimPlayer::buildPool() {
  clearPool();
  auto first = cache_->getTexture(prefix_, 1);
  std::string name = "1";
  if (!first) {
    first = cache_->getTexture(prefix_, 0);
    name = "0";
  }
  if (!first && maxImages > 0) {
    rt::trace("[VrimPlayer.setTextureCache] no texture", prefix_ + "1", "or", prefix_ + "0");
    // An empty name equals no id, so each image looks up its texture at its first draw.
    name.clear();
  }
  slots_.resize(static_cast<std::size_t>(maxImages));
  for (auto& slot : slots_) {
    slot.image = std::make_shared<rt::gpu::Image>(first);
    slot.image->setName(name);
    graphic->addChild(slot.image);
  }
}

// The buttons must let go of their images before the slots do, or a state would keep a removed
// image alive with its handler on it. pathToSlot_ holds indexes into slots_, so the two are
// cleared together.
void VrimPlayer::clearPool() {
  for (auto& s : buttonStates_) {
    dropHandler(s->image, s.get(), false);
    s->image.reset();
  }
  for (auto& s : timelineButtonStates_) {
    dropHandler(s->image, s.get(), false);
    s->image.reset();
  }
  graphic->removeChildren();
  slots_.clear();
  pathToSlot_.clear();
  cursor_ = 0;
}

std::shared_ptr<rt::gpu::Texture> VrimPlayer::textureFor(std::int32_t id) {
  auto t = cache_->getTexture(prefix_, id);
  if (!t) {
    // The list is kept sorted, so each missing id is traced once: with 3 and 9 known, a missing 5
    // goes between them and is silent the next time.
    auto it = std::lower_bound(missingTextures_.begin(), missingTextures_.end(), id);
    if (it == missingTextures_.end() || *it != id) {
      missingTextures_.insert(it, id);
      rt::trace("[VrimPlayer.render] no texture", prefix_ + std::string(IdText(id).view()));
    }
  }
  return t;
}

// ---- Paths and states.

VrimPlayerAbstractState* VrimPlayer::find(std::string_view path) const {
  // An unknown path and an entry nulled by forget give the same answer, null.
  auto it = displayList_.find(path);
  return it == displayList_.end() ? nullptr : it->second;
}

VrimPlayerTimelineState* VrimPlayer::timelineAt(std::string_view path) const {
  VrimPlayerAbstractState* s = find(path);
  return s && s->isTimeline() ? static_cast<VrimPlayerTimelineState*>(s) : nullptr;
}

void VrimPlayer::store(VrimPlayerAbstractState* state) {
  auto it = displayList_.find(state->path);
  if (it == displayList_.end()) {
    displayList_.emplace(state->path, state);
  } else {
    it->second = state;
  }
}

// Appends one name and returns the old length, which the caller hands to popPath after the child
// is done. With "a" in the buffer, "b" gives "a.b" and the mark 1. Layers with the same instance
// name under one parent get the same path, and so share one state.
std::size_t VrimPlayer::pushPath(std::string_view name) {
  const std::size_t mark = pathBuf_.size();
  // An unnamed object on the main timeline gets "." rather than the main
  // timeline's own path "".
  if (mark > 0 || name.empty()) pathBuf_ += '.';
  pathBuf_ += name;
  return mark;
}

void VrimPlayer::traceOnce(bool& flag, std::string_view head, std::string_view what) {
  if (flag) return;
  flag = true;
  rt::trace(head, what);
}

// ---- The walk.

void VrimPlayer::walk(bool trim) {
  if (!clip_) return;
  pathBuf_.clear();
  timelinesWalked_ = 0;
  updateTimelineState(clip_->mainTimelineLibraryID, true, 0);
  // Sweeping relies on the marks of the walk just made. A walk without a trim leaves its marks
  // standing, so a state marked by a jump survives the next trim even if that walk misses it, and
  // goes at the one after.
  if (trim) trimStates();
}

void VrimPlayer::updateTimelineState(std::int32_t id, bool referencable, int depth) {
  const VrimTimeline* tl = clip_->timelineAt(id);
  if (!tl) {
    traceOnce(tracedBadId_, "[VrimPlayer] a layer names no timeline, at", pathBuf_);
    return;
  }
  if (depth > kMaxDepth) {
    traceOnce(tracedDepth_, "[VrimPlayer] timelines nest too deep, at", pathBuf_);
    return;
  }
  // The depth bound alone does not limit the work, since one timeline can be placed many times:
  // with two child timelines in each frame, the tenth level down already has 1024.
  if (++timelinesWalked_ > kMaxTimelinesWalked) {
    traceOnce(tracedWide_, "[VrimPlayer] more than 65535 timelines are placed; the rest are not walked, from",
              pathBuf_);
    return;
  }
  VrimPlayerAbstractState* found = find(pathBuf_);
  VrimPlayerTimelineState* ts;
  // A leaf state found here is not reused. The new timeline state takes over its path, and the
  // leaf stays in its own list until a trim finds it unmarked.
  if (!found || !found->isTimeline()) {
    auto fresh = VrimPlayerTimelineState::getFromPool();
    ts = fresh.get();
    ts->libraryID = id;
    ts->path = pathBuf_;
    ts->currentFrame = 1;
    ts->totalFrames = tl->framesNum;
    ts->isPlaying = ts->totalFrames > 1;
    timelineStates_.push_back(std::move(fresh));
    store(ts);
  } else {
    ts = static_cast<VrimPlayerTimelineState*>(found);
    if (ts->libraryID != id) {
      // Another symbol now sits at this path.
      ts->libraryID = id;
      ts->totalFrames = tl->framesNum;
      // The test for less than one frame also keeps the modulo below from dividing by zero.
      if (resetTimelineOnSwitch || ts->totalFrames < 1) {
        ts->currentFrame = 1;
      } else if (ts->currentFrame > ts->totalFrames) {
        // Wraps the 1-based frame into the new length: frame 12 in a timeline of 5 frames gives 11
        // % 5 + 1 = 2.
        ts->currentFrame = (ts->currentFrame - 1) % ts->totalFrames + 1;
      }
    }
  }
  ts->isActive = true;

  const VrimFrame* frame = tl->frameAt(ts->currentFrame);
  if (!frame) return;
  const std::size_t n = layerCount(*frame);
  for (std::size_t i = 0; i < n; ++i) {
    const VrimLayer* layer = frame->layers[i].get();
    if (!layer) continue;
    // Once one layer on the way down is not referencable, nothing below it is. Images and buttons
    // there get no state and are drawn with defaults, while timelines still get one, since they
    // need a current frame.
    const bool r = referencable && layer->referencable;
    const std::size_t mark = pushPath(layer->instanceName);
    switch (layer->type) {
      case VrimLayer::IMAGE:
        if (r) updateLeafState(layer->libraryID, VrimPlayerAbstractState::Kind::Image, imageStates_);
        break;
      case VrimLayer::TIMELINE:
        updateTimelineState(layer->libraryID, r, depth + 1);
        break;
      case VrimLayer::BUTTON:
        if (r) updateLeafState(layer->libraryID, VrimPlayerAbstractState::Kind::Button, buttonStates_);
        break;
      default:
        break;
    }
    popPath(mark);
  }
}

template <class State>
void VrimPlayer::updateLeafState(std::int32_t id, VrimPlayerAbstractState::Kind kind,
                                 std::vector<std::unique_ptr<State>>& list) {
  VrimPlayerAbstractState* found = find(pathBuf_);
  // The state is kept even when another symbol of the same kind now sits at the path, so its
  // visibility and transform carry over. Drawing takes the library id from the layer, not from
  // this state.
  if (found && found->kind() == kind) {
    found->isActive = true;
    return;
  }
  auto fresh = State::getFromPool();
  fresh->libraryID = id;
  fresh->path = pathBuf_;
  store(fresh.get());
  list.push_back(std::move(fresh));
}

void VrimPlayer::forget(VrimPlayerAbstractState* state) {
  auto it = displayList_.find(state->path);
  // The entry may already belong to a newer state of another kind at the same path, so it is
  // nulled only if it still points to this one. The key stays, ready for store to fill if the path
  // comes back.
  if (it != displayList_.end() && it->second == state) it->second = nullptr;
}

namespace {
// Keeps the marked states (clearing the mark) and hands the others to `drop`.
template <class List, class Drop>
void sweep(List& list, Drop drop) {
  // Closes the gaps in place and keeps the order: of A, B and C with B unmarked, B is dropped, C
  // moves to index 1 and the list is cut to 2. Clearing the mark means a state must be met by a
  // new walk to survive the next sweep.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->isActive) {
      list[i]->isActive = false;
      if (kept != i) list[kept] = std::move(list[i]);
      ++kept;
    } else {
      drop(list[i]);
    }
  }
  list.resize(kept);
}
}  // namespace

void VrimPlayer::trimStates() {
  sweep(timelineStates_, [this](std::unique_ptr<VrimPlayerTimelineState>& s) {
    forget(s.get());
    VrimPlayerTimelineState::returnToPool(std::move(s));
  });
  sweep(imageStates_, [this](std::unique_ptr<VrimPlayerImageState>& s) {
    forget(s.get());
    VrimPlayerImageState::returnToPool(std::move(s));
  });
  sweep(buttonStates_, [this](std::unique_ptr<VrimPlayerButtonState>& s) {
    forget(s.get());
    // The image stays in the pool and will be drawn for other objects, so it must not keep a
    // handler that points to this state.
    dropHandler(s->image, s.get(), false);
    VrimPlayerButtonState::returnToPool(std::move(s));
  });
  sweep(timelineButtonStates_, [this](std::shared_ptr<VrimPlayerTimelineButtonState>& s) {
    forget(s.get());
    dropHandler(s->image, s.get(), false);
    // Gives up only the list's share; a timeline button in the middle of handling a touch holds
    // itself until that ends.
    s.reset();
  });
}

// ---- Timelines by path.

void VrimPlayer::play(std::string_view path) {
  if (auto* ts = timelineAt(path)) {
    // A timeline with a single frame stays stopped. Clearing the accumulator gives the current
    // frame its full length again.
    ts->isPlaying = ts->totalFrames > 1;
    ts->accumulator = 0;
  }
}

void VrimPlayer::stop(std::string_view path) {
  if (auto* ts = timelineAt(path)) {
    ts->isPlaying = false;
    ts->accumulator = 0;
  }
}

// Covers the plain timelines only. Timeline buttons are in a list of their own, which update does
// not advance either.
void VrimPlayer::stopAll() {
  for (auto& ts : timelineStates_) {
    ts->isPlaying = false;
    ts->accumulator = 0;
  }
}

bool VrimPlayer::frameJump(std::int32_t frame, std::string_view path, bool force, bool play) {
  auto* ts = timelineAt(path);
  if (!ts) return false;
  // Takes effect even when the jump is then skipped, so jumping to the frame already shown can
  // still start or stop the timeline.
  ts->isPlaying = play && ts->totalFrames > 1;
  if (frame == ts->currentFrame && !force) return false;
  ts->accumulator = 0;
  // Caps only the upper end: frame 9 of 5 becomes 5.
  ts->currentFrame = std::min(frame, ts->totalFrames);
  // Makes the states of the new frame at once, so that the caller can address its objects and
  // render can draw them. It must not trim: a frame listener may jump while update is still going
  // over timelineStates_.
  walk(false);
  dirty_ = true;
  return true;
}

bool VrimPlayer::labelJump(std::string_view label, std::string_view path, bool force, bool play) {
  auto* ts = timelineAt(path);
  if (!ts) return false;
  ts->isPlaying = play && ts->totalFrames > 1;
  // Compares with the last label jumped to, not with the frame now shown. Once the timeline has
  // played on from a label, the same jump without force changes only the play state.
  if (ts->currentFrameLabel && *ts->currentFrameLabel == label && !force) return false;
  ts->accumulator = 0;
  ts->currentFrameLabel = std::string(label);
  // An unknown label leaves the timeline on frame 0, and the jump still counts as made; if it is
  // playing, its next step takes it to frame 1.
  ts->currentFrame = 0;
  if (const VrimTimeline* tl = clip_->timelineAt(ts->libraryID)) {
    auto it = tl->frameLabels.find(label);
    if (it != tl->frameLabels.end()) ts->currentFrame = it->second;
  }
  walk(false);
  dirty_ = true;
  return true;
}

bool VrimPlayer::playFromFrame(std::int32_t frame, std::string_view path, bool force) {
  return frameJump(frame, path, force, true);
}
bool VrimPlayer::stopAtFrame(std::int32_t frame, std::string_view path, bool force) {
  return frameJump(frame, path, force, false);
}
bool VrimPlayer::playFromLabel(std::string_view label, std::string_view path, bool force) {
  return labelJump(label, path, force, true);
}
bool VrimPlayer::stopAtLabel(std::string_view label, std::string_view path, bool force) {
  return labelJump(label, path, force, false);
}

std::int32_t VrimPlayer::getCurrentFrame(std::string_view path) const {
  const auto* ts = timelineAt(path);
  return ts ? ts->currentFrame : -1;
}

// Gives the last label jumped to, even after the frame has moved on. An empty string stands both
// for no such timeline and for no label jump yet.
std::string VrimPlayer::getCurrentFrameLabel(std::string_view path) const {
  const auto* ts = timelineAt(path);
  return ts && ts->currentFrameLabel ? *ts->currentFrameLabel : std::string();
}

bool VrimPlayer::hasFrameLabel(std::string_view label, std::string_view path) const {
  const auto* ts = timelineAt(path);
  if (!ts) return false;
  const VrimTimeline* tl = clip_->timelineAt(ts->libraryID);
  return tl && tl->frameLabels.find(label) != tl->frameLabels.end();
}

void VrimPlayer::addFrameListener(Listener listener, std::int32_t frame, std::string_view path) {
  if (auto* ts = timelineAt(path)) ts->setFrameListener(frame, std::move(listener));
}

void VrimPlayer::setFramerate(double fps, std::string_view path) {
  // Turns a rate into milliseconds per frame: 25 gives 40.
  if (auto* ts = timelineAt(path)) ts->frameLength = 1000.0 / fps;
}

void VrimPlayer::setLooping(std::int32_t type, std::string_view path) {
  if (auto* ts = timelineAt(path)) ts->loopingType = type;
}

// ---- Any object by path.

bool VrimPlayer::contains(std::string_view path) const { return find(path) != nullptr; }

std::shared_ptr<rt::gpu::Image> VrimPlayer::getImage(std::string_view path) const {
  // Entries stay from draw to draw until the pool is cleared. For an object no longer drawn this
  // is the image it last had, which may by now show something else.
  auto it = pathToSlot_.find(path);
  if (it == pathToSlot_.end() || it->second >= slots_.size()) return nullptr;
  return slots_[it->second].image;
}

std::optional<std::vector<std::string>> VrimPlayer::getChildrenNames(std::string_view path) const {
  const auto* ts = timelineAt(path);
  // No timeline at the path gives nullopt; a timeline whose current frame does not exist gives an
  // empty list.
  if (!ts) return std::nullopt;
  std::vector<std::string> names;
  const VrimTimeline* tl = clip_->timelineAt(ts->libraryID);
  const VrimFrame* frame = tl ? tl->frameAt(ts->currentFrame) : nullptr;
  if (!frame) return names;
  const std::size_t n = layerCount(*frame);
  for (std::size_t i = 0; i < n; ++i) {
    if (frame->layers[i]) names.push_back(frame->layers[i]->instanceName);
  }
  return names;
}

VrimPlayerAbstractState* VrimPlayer::getState(std::string_view path) const { return find(path); }

void VrimPlayer::setTransform(std::shared_ptr<rt::Matrix> matrix, std::string_view path) {
  if (auto* s = find(path)) {
    s->transform = std::move(matrix);
    // Only the set itself marks the player dirty. A later change inside the shared matrix does
    // not, so with onlyRenderWhenDirty it waits until something else causes a draw.
    dirty_ = true;
  }
}

std::shared_ptr<rt::Matrix> VrimPlayer::getTransform(std::string_view path) const {
  const auto* s = find(path);
  return s ? s->transform : nullptr;
}

void VrimPlayer::setOverridePosition(std::shared_ptr<rt::Point> point, std::string_view path) {
  if (auto* s = find(path)) {
    s->overridePosition = std::move(point);
    dirty_ = true;
  }
}

std::shared_ptr<rt::Point> VrimPlayer::getOverridePosition(std::string_view path) const {
  const auto* s = find(path);
  return s ? s->overridePosition : nullptr;
}

void VrimPlayer::setVisible(bool visible, std::string_view path) {
  if (auto* s = find(path)) {
    s->visible = visible;
    dirty_ = true;
  }
}

// ---- Buttons and touch.

void VrimPlayer::enableTouch() {
  if (graphic) graphic->onTouch.add(this, [this](rt::gpu::TouchEvent& e) { onGraphicTouch(e); });
}

void VrimPlayer::disableTouch() {
  if (graphic) graphic->onTouch.remove(this);
}

void VrimPlayer::onGraphicTouch(rt::gpu::TouchEvent& e) {
  const rt::gpu::Touch* touch = e.getTouch(*graphic);
  if (!touch) return;
  const Slot* slot = slotOf(touch->target.get());
  if (!slot || !slot->drawn) return;
  // Held while the listeners run: one may destroy this player and drop it.
  auto keep = weak_from_this().lock();
  // Copied, because a listener that draws or changes the texture cache can rewrite or remove the
  // slot.
  const std::string path = slot->path;
  onTouch.dispatch(path, *touch);
}

void VrimPlayer::setButtonTouchListener(Listener listener, std::string_view path) {
  VrimPlayerAbstractState* s = find(path);
  // Only a plain button is accepted; a timeline button gets its listener in makeTimelineButton.
  // With no state at the path the listener is dropped, so it has to be set while the button is on
  // a current frame.
  if (s && s->kind() == VrimPlayerAbstractState::Kind::Button) {
    static_cast<VrimPlayerButtonState*>(s)->touchListener = std::move(listener);
  }
}

void VrimPlayer::makeTimelineButton(Listener listener, std::string imagePath, std::string_view path,
                                    std::int32_t up, std::int32_t over, std::int32_t down) {
  VrimPlayerAbstractState* s = find(path);
  if (!s || s->kind() != VrimPlayerAbstractState::Kind::Timeline) return;
  // update holds a bare pointer to the current timeline and an index into timelineStates_. The
  // erase below would shift that list under it and make it skip a timeline.
  if (updating_) {
    rt::trace("[VrimPlayer.makeTimelineButton] refused during update, at", path);
    return;
  }
  auto* old = static_cast<VrimPlayerTimelineState*>(s);
  auto tb = std::make_shared<VrimPlayerTimelineButtonState>();
  tb->libraryID = old->libraryID;
  tb->path = old->path;
  tb->visible = old->visible;
  tb->transform = old->transform;
  tb->isActive = old->isActive;
  tb->totalFrames = old->totalFrames;
  tb->frameLength = old->frameLength;
  tb->frameListeners = std::move(old->frameListeners);
  tb->touchListener = std::move(listener);
  tb->imagePath = std::move(imagePath);
  tb->stateFrameUp = up;
  tb->stateFrameOver = over;
  tb->stateFrameDown = down;
  tb->isPlaying = false;
  tb->state = VrimPlayerTimelineButtonState::STATE_UP;
  tb->currentFrame = up;
  // Replaces the old pointer in displayList_ before the old state goes back to the pool, so that
  // the path does not lead to a state another player may take.
  store(tb.get());
  timelineButtonStates_.push_back(tb);
  auto it = std::find_if(timelineStates_.begin(), timelineStates_.end(),
                         [old](const auto& p) { return p.get() == old; });
  if (it != timelineStates_.end()) {
    VrimPlayerTimelineState::returnToPool(std::move(*it));
    timelineStates_.erase(it);
  }
  // The clip's button library may be empty, and without this flag render would ignore the new
  // button.
  containsButtons_ = true;
}

VrimPlayer::Slot* VrimPlayer::slotOf(const rt::gpu::DisplayObject* image) {
  if (!image) return nullptr;
  for (auto& slot : slots_) {
    if (slot.image.get() == image) return &slot;
  }
  return nullptr;
}

// Called at each draw, so it leaves a signal alone that already has just this key. Otherwise it
// clears everything first, because pool images pass from object to object and may still carry
// another button's handler.
template <class Handler>
void VrimPlayer::keepHandler(rt::gpu::Image& image, const void* key, Handler&& handler) {
  auto& signal = image.onTouch;
  if (signal.count() == 1 && signal.has(key)) return;
  signal.removeAll();
  signal.add(key, std::forward<Handler>(handler));
}

void VrimPlayer::keepNoHandler(rt::gpu::Image& image) {
  if (!image.onTouch.empty()) image.onTouch.removeAll();
}

void VrimPlayer::dropHandler(const std::shared_ptr<rt::gpu::Image>& image, const void* key,
                             bool untouchable) {
  if (!image) return;
  image->onTouch.remove(key);
  if (untouchable) {
    image->setTouchable(false);
    // Kept equal to the image's own flag, so that noteTouchability does not take this change for
    // one made by a caller.
    if (Slot* slot = slotOf(image.get())) slot->touchable = false;
  }
}

// ---- Advancing.

void VrimPlayer::update(double ms) {
  if (!enabled || !clip_) return;
  updating_ = true;
  const std::size_t n = timelineStates_.size();
  // The count is fixed at the start, so timelines a listener adds are not advanced in this pass.
  // The second test ends the loop if a listener destroys the player, which empties the list.
  for (std::size_t i = 0; i < n && i < timelineStates_.size(); ++i) {
    VrimPlayerTimelineState* ts = timelineStates_[i].get();
    if (!ts->isPlaying) continue;
    ts->accumulator += ms;
    // At most one frame passes per call, and the rest is carried over: 100 ms at a frame length of
    // 40 moves one frame and leaves 60. A time exactly equal to the frame length does not advance
    // yet.
    if (ts->accumulator > ts->frameLength) {
      ts->accumulator -= ts->frameLength;
      ++ts->currentFrame;
      dirty_ = true;
      // For 5 frames the counter is now 6: LOOPING_LOOP plays on from 1, LOOPING_RESET stops on 1
      // and LOOPING_NONE stops on 5.
      if (ts->currentFrame > ts->totalFrames) {
        switch (ts->loopingType) {
          case LOOPING_LOOP:
            ts->currentFrame = 1;
            break;
          case LOOPING_RESET:
            ts->currentFrame = 1;
            ts->isPlaying = false;
            break;
          case LOOPING_NONE:
            ts->currentFrame = ts->totalFrames;
            ts->isPlaying = false;
            break;
          default:
            break;  // stays past the end: nothing is drawn there
        }
      }
      // Kept aside because the listener may jump to another frame, and the entry to clear
      // afterwards is that of the frame that fired.
      const std::int32_t frame = ts->currentFrame;
      if (VrimPlayerTimelineState::FrameListener* l = ts->frameListener(frame)) {
        // Moved out for the call: the listener may add listeners. Whatever
        // is set for this frame afterwards is cleared with it.
        VrimPlayerTimelineState::FrameListener call = std::move(*l);
        call(ts->path);
        ts->setFrameListener(frame, nullptr);
      }
    }
  }
  updating_ = false;
  // Walks after the loop, since trimming takes states out of the list the loop goes over. If a
  // listener destroyed the player, the clip is gone and the walk returns at once.
  walk(true);
}

// ---- Drawing.

void VrimPlayer::render() {
  if (!cache_ || !clip_) return;
  if (onlyRenderWhenDirty && !dirty_ && firstRenderDone_) return;
  firstRenderDone_ = true;
  // Has to run before any slot is given out again, while each slot still names the path it was
  // last drawn for.
  noteTouchability();
  cursor_ = 0;
  pathBuf_.clear();
  {
    MatrixLease root;
    root->setIdentity();
    timelinesWalked_ = 0;
    renderTimeline(clip_->mainTimelineLibraryID, *root, nullptr, 0);
  }
  // Hides the images this draw did not need: with 3 of 10 used, those at index 3 to 9.
  for (std::size_t i = cursor_; i < slots_.size(); ++i) slots_[i].image->setVisible(false);
  // Cleared here rather than in update, so a change made between a draw and
  // the next update is drawn too.
  dirty_ = false;
}

void VrimPlayer::renderTimeline(std::int32_t id, const rt::Matrix& parent,
                                VrimPlayerTimelineButtonState* enclosing, int depth) {
  // The walk made no states past either bound.
  if (depth > kMaxDepth || ++timelinesWalked_ > kMaxTimelinesWalked) return;
  VrimPlayerTimelineState* ts = timelineAt(pathBuf_);
  if (!ts) {
    // Frames a timeline button showed since the last update have no states yet.
    traceOnce(tracedNoState_, "[VrimPlayer.render] no timeline state at", pathBuf_);
    return;
  }
  if (!ts->visible) return;
  // The outermost timeline button wins; one nested inside it does not take over the images below.
  if (containsButtons_ && !enclosing && ts->kind() == VrimPlayerAbstractState::Kind::TimelineButton) {
    enclosing = static_cast<VrimPlayerTimelineButtonState*>(ts);
    if (enclosing->state == VrimPlayerTimelineButtonState::STATE_DOWN) {
      // Sets the down frame again in case a jump has moved the timeline since. Going from DOWN to
      // DOWN does not call the listener.
      enclosing->setState(VrimPlayerTimelineButtonState::STATE_DOWN);
    }
  }
  const VrimTimeline* tl = clip_->timelineAt(id);
  const VrimFrame* frame = tl ? tl->frameAt(ts->currentFrame) : nullptr;
  if (!frame) return;
  const std::size_t n = layerCount(*frame);
  for (std::size_t i = 0; i < n; ++i) {
    const VrimLayer* layer = frame->layers[i].get();
    if (!layer) continue;
    MatrixLease m;
    *m = layer->matrix;
    // The order matters: the layer's placement, then this timeline's extra matrix, then the
    // parent. With a move by 10, a scale by 2 and a parent move by 100, the origin goes to 10, 20
    // and then 120.
    if (ts->transform) m->concat(*ts->transform);
    m->concat(parent);
    const std::size_t mark = pushPath(layer->instanceName);
    switch (layer->type) {
      case VrimLayer::IMAGE:
        renderImage(layer->libraryID, *m, layer->pivotX, layer->pivotY, enclosing, false);
        break;
      case VrimLayer::TIMELINE:
        renderTimeline(layer->libraryID, *m, enclosing, depth + 1);
        break;
      case VrimLayer::BUTTON:
        renderButton(layer->libraryID, *m);
        break;
      default:
        break;
    }
    popPath(mark);
  }
}

void VrimPlayer::noteTouchability() {
  // Touchability follows the object drawn, not the pool slot: a change a
  // caller made to an image since the last draw belongs to the path it was
  // drawn for. Images under a timeline button are the button's business.
  for (auto& slot : slots_) {
    const bool now = slot.image->touchable();
    // slot.touchable is what the last draw set, so a difference here was made from outside since
    // then.
    if (!slot.drawn || slot.underButton || now == slot.touchable) continue;
    slot.touchable = now;
    auto it = touchableByPath_.find(slot.path);
    if (it == touchableByPath_.end()) {
      touchableByPath_.emplace(slot.path, now);
    } else {
      it->second = now;
    }
  }
}

bool VrimPlayer::touchableFor(const Slot& slot) const {
  if (touchableByPath_.empty()) return true;
  auto it = touchableByPath_.find(slot.path);
  return it == touchableByPath_.end() || it->second;
}

rt::gpu::Image* VrimPlayer::renderImage(std::int32_t id, rt::Matrix& m, double pivotX, double pivotY,
                                        VrimPlayerTimelineButtonState* enclosing, bool buttonImage) {
  if (VrimPlayerAbstractState* s = find(pathBuf_); s && s->kind() == VrimPlayerAbstractState::Kind::Image) {
    if (!s->visible) return nullptr;
    // The matrix already includes the parents, so an image's own transform acts in the container's
    // coordinates. The override then replaces only the translation and keeps scale and rotation.
    if (s->transform) m.concat(*s->transform);
    if (s->overridePosition) {
      m.tx = s->overridePosition->x;
      m.ty = s->overridePosition->y;
    }
  }
  if (cursor_ >= slots_.size()) {
    traceOnce(tracedPoolFull_, "[VrimPlayer.render] more images than maxImages, from", pathBuf_);
    return nullptr;
  }
  const std::size_t index = cursor_++;
  Slot& slot = slots_[index];
  rt::gpu::Image& img = *slot.image;
  const IdText idText(id);
  // An image that already shows this id skips the lookup and the resize. The name is set even when
  // the texture is missing, so the lookup is not repeated at each draw.
  if (img.name() != idText.view()) {
    auto texture = textureFor(id);
    img.setTexture(texture);
    img.setName(std::string(idText.view()));
    img.readjustSize();
  }

  slot.path = pathBuf_;
  slot.drawn = true;
  slot.underButton = enclosing != nullptr;
  bool touchable;
  if (enclosing) {
    // imagePath is compared as a full path from the main timeline, not relative to the button.
    touchable = pathBuf_ == enclosing->imagePath;
    if (touchable) {
      // Slots are given out by draw order, so the button's image can land in another one when
      // something before it appears or goes. The former image must then stop taking its touches.
      if (enclosing->image && enclosing->image.get() != &img) dropHandler(enclosing->image, enclosing, true);
      enclosing->image = slot.image;
      // The state drops this handler before it goes (trim, destroy), and holds
      // itself while it handles an event.
      keepHandler(img, enclosing, [tb = enclosing](rt::gpu::TouchEvent& e) { tb->handleTouch(e); });
    } else {
      keepNoHandler(img);
    }
  } else {
    touchable = touchableFor(slot);
    // A button's image gets its handler from renderButton.
    if (containsButtons_ && !buttonImage) keepNoHandler(img);
  }
  img.setTouchable(touchable);
  slot.touchable = touchable;

  img.setTransformationMatrix(m);
  img.setPivot(pivotX, pivotY);
  img.setVisible(img.texture() != nullptr);

  auto it = pathToSlot_.find(pathBuf_);
  if (it == pathToSlot_.end()) {
    pathToSlot_.emplace(pathBuf_, index);
  } else {
    // If two objects in one draw have the same path, the one drawn last is the one getImage finds.
    it->second = index;
  }
  return &img;
}

void VrimPlayer::renderButton(std::int32_t id, rt::Matrix& m) {
  VrimPlayerButtonState* bs = nullptr;
  if (VrimPlayerAbstractState* s = find(pathBuf_); s && s->kind() == VrimPlayerAbstractState::Kind::Button) {
    bs = static_cast<VrimPlayerButtonState*>(s);
    if (!bs->visible) return;
    if (bs->transform) m.concat(*bs->transform);
  }
  const VrimButton* button = clip_->buttonAt(id);
  if (!button) {
    traceOnce(tracedBadId_, "[VrimPlayer.render] a layer names no button, at", pathBuf_);
    return;
  }
  // A button without a state, as under a layer that is not referencable, shows its up layer.
  const VrimLayer* layer = button->upFrameLayer.get();
  if (bs && bs->state == VrimPlayerButtonState::STATE_OVER) layer = button->overFrameLayer.get();
  if (bs && bs->state == VrimPlayerButtonState::STATE_DOWN) layer = button->downFrameLayer.get();
  if (!layer) return;

  MatrixLease placed;
  *placed = layer->matrix;
  placed->concat(m);
  const std::size_t mark = pathBuf_.size();
  // The dot is added even to an empty path, unlike in pushPath. A layer "up" in the button
  // "menu.play" is drawn at "menu.play.up", while the button's listener still gets "menu.play".
  pathBuf_ += '.';
  pathBuf_ += layer->instanceName;
  // Outside any timeline button: its rules do not reach a Vrim button's image.
  rt::gpu::Image* img = renderImage(layer->libraryID, *placed, layer->pivotX, layer->pivotY, nullptr, true);
  popPath(mark);
  if (!img) return;
  if (bs) {
    // Another slot may hold the button now, so the handler moves along with it. The former image
    // keeps its touchable flag, which is set again whenever that image is drawn.
    if (bs->image && bs->image.get() != img) dropHandler(bs->image, bs, false);
    if (bs->image.get() != img) {
      if (Slot* slot = slotOf(img)) bs->image = slot->image;
    }
    keepHandler(*img, bs, [bs](rt::gpu::TouchEvent& e) { bs->handleTouch(e); });
  } else {
    keepNoHandler(*img);
  }
}
