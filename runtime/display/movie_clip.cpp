/*
 * Makes display objects from symbol data and plays clips frame by frame. A symbol's instantiate()
 * builds a fresh object; for a clip that leads through create() to construct(1), which places the
 * first frame's children. Later moves, from advanceFrame() or a go-to, meet in enter(): it sets
 * current_, lets construct() match the children to the placements, applies stop frames, then deals
 * with event sounds, the stream and the frame script. Sound work depends on current_, playing_ and
 * being on a stage, so stageChanged() catches up on what waited. A button shows one look at a
 * time.
 */
#include "runtime/display/movie_clip.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/frame_loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"

namespace rt::display {

// ---- symbols ----

DisplayObjectPtr ShapeSymbol::instantiate() const {
  auto s = Shape::create();
  s->graphics().copyFrom(graphics);
  return s;
}

DisplayObjectPtr BitmapSymbol::instantiate() const { return Bitmap::create(data, smoothing); }

TextSymbol::TextSymbol() : format(std::make_unique<TextFormat>()) {}
TextSymbol::~TextSymbol() = default;

DisplayObjectPtr TextSymbol::instantiate() const {
  auto t = TextField::create(width, height);
  t->setDefaultTextFormat(*format);
  t->setWordWrap(wordWrap);
  if (html)
    t->setHtmlText(text);
  else
    t->setText(text);
  return t;
}

std::shared_ptr<sound::Sound> SoundSymbol::sound() const {
  // tried_ records the attempt rather than its success, so bytes that cannot be played cost one
  // makeSound() call and give null from then on.
  if (!tried_) {
    tried_ = true;
    sound_ = sound::makeSound(bytes, encoding);
  }
  return sound_;
}

DisplayObjectPtr ClipSymbol::instantiate() const {
  return MovieClip::create(std::static_pointer_cast<const ClipSymbol>(shared_from_this()));
}

bool ClipSymbol::isStopFrame(int frame) const {
  return std::find(stopFrames.begin(), stopFrames.end(), frame) != stopFrames.end();
}

namespace {

std::shared_ptr<Sprite> buildState(const std::vector<Placement>& placements) {
  if (placements.empty()) return nullptr;
  auto s = Sprite::create();
  std::vector<const Placement*> order;
  for (const Placement& p : placements) order.push_back(&p);
  // Children are added bottom first. The sort is stable, so placements of equal depth keep their
  // list order and the later one ends up on top.
  std::stable_sort(order.begin(), order.end(),
                   [](const Placement* a, const Placement* b) { return a->depth < b->depth; });
  for (const Placement* p : order) {
    if (!p->symbol) continue;
    auto o = p->symbol->instantiate();
    if (!o) continue;
    o->setName(p->name);
    o->setMatrix(p->matrix);
    o->setColorTransform(p->color);
    o->setVisible(p->visible);
    s->addChild(o);
  }
  return s;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

DisplayObjectPtr ButtonSymbol::instantiate() const {
  return SimpleButton::create(buildState(up), buildState(over), buildState(down), buildState(hit));
}

void Placement::transformAt(int frame, Matrix& m, ColorTransform& c) const {
  m = matrix;
  c = color;
  if (keys.empty()) return;
  // Finds the last key at or before the frame. A frame ahead of the first key also uses key 0, and
  // the test of a.frame below keeps it from tweening.
  std::size_t k = 0;
  while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
  const PlacementKey& a = keys[k];
  m = a.matrix;
  c = a.color;
  if (!a.tween || k + 1 >= keys.size() || frame <= a.frame) return;
  const PlacementKey& b = keys[k + 1];
  // The search stopped because b.frame > frame, and frame > a.frame here, so the divisor is
  // positive. Keys on frames 10 and 20 give frame 15 a t of 0.5, and a tx going from 0 to 100 is
  // then 50.
  const double t = std::clamp(double(frame - a.frame) / double(b.frame - a.frame), 0.0, 1.0);
  m = {lerp(a.matrix.a, b.matrix.a, t), lerp(a.matrix.b, b.matrix.b, t), lerp(a.matrix.c, b.matrix.c, t),
       lerp(a.matrix.d, b.matrix.d, t), lerp(a.matrix.tx, b.matrix.tx, t), lerp(a.matrix.ty, b.matrix.ty, t)};
  c.redMultiplier = lerp(a.color.redMultiplier, b.color.redMultiplier, t);
  c.greenMultiplier = lerp(a.color.greenMultiplier, b.color.greenMultiplier, t);
  c.blueMultiplier = lerp(a.color.blueMultiplier, b.color.blueMultiplier, t);
  c.alphaMultiplier = lerp(a.color.alphaMultiplier, b.color.alphaMultiplier, t);
  c.redOffset = lerp(a.color.redOffset, b.color.redOffset, t);
  c.greenOffset = lerp(a.color.greenOffset, b.color.greenOffset, t);
  c.blueOffset = lerp(a.color.blueOffset, b.color.blueOffset, t);
  c.alphaOffset = lerp(a.color.alphaOffset, b.color.alphaOffset, t);
}

// ---- MovieClip ----

MovieClip::MovieClip(std::shared_ptr<const ClipSymbol> symbol)
    : Sprite(Kind::MovieClip), symbol_(std::move(symbol)) {}

MovieClip::~MovieClip() {
  if (stream_) stream_->stop();
}

std::shared_ptr<MovieClip> MovieClip::create(std::shared_ptr<const ClipSymbol> symbol) {
  std::shared_ptr<MovieClip> c(new MovieClip(std::move(symbol)));
  // Being made counts as the move for this stage frame, so movedThisFrame() holds until the frame
  // count changes.
  c->movedInFrame_ = frameLoop().frameCount();
  c->construct(1);
  if (c->symbol_ && c->symbol_->isStopFrame(1)) c->playing_ = false;
  // construct() was called without enter(), so no sound has started yet. Frame 1's event sounds
  // wait for stageChanged(), which starts them if the clip is still playing on that frame.
  c->eventsPendingFrame_ = 1;
  return c;
}

int MovieClip::totalFrames() const { return symbol_ ? std::max(1, symbol_->totalFrames) : 1; }

const std::vector<FrameLabel>& MovieClip::currentLabels() const {
  static const std::vector<FrameLabel> none;
  return symbol_ ? symbol_->labels : none;
}

std::string MovieClip::currentLabel() const {
  std::string best;
  int bestFrame = 0;
  for (const FrameLabel& l : currentLabels())
    if (l.frame <= current_ && l.frame >= bestFrame) {
      best = l.name;
      bestFrame = l.frame;
    }
  return best;
}

std::string MovieClip::currentFrameLabel() const {
  for (const FrameLabel& l : currentLabels())
    if (l.frame == current_) return l.name;
  return {};
}

int MovieClip::frameOfLabel(std::string_view label) const {
  for (const FrameLabel& l : currentLabels())
    if (l.name == label) return l.frame;
  return 0;
}

bool MovieClip::movedThisFrame() const { return movedInFrame_ == frameLoop().frameCount(); }

void MovieClip::play() {
  if (playing_) return;
  movedInFrame_ = frameLoop().frameCount();
  playing_ = true;
  syncStream(false);
}

void MovieClip::stop() {
  if (!playing_) return;
  playing_ = false;
  syncStream(false);
}

void MovieClip::go(int frame, bool playing) {
  // The landing frame's script can drop the last reference to this clip, so one is held until the
  // go-to returns.
  auto keep = weak_from_this().lock();
  frame = std::clamp(frame, 1, totalFrames());
  playing_ = playing;
  movedInFrame_ = frameLoop().frameCount();
  // A go-to to the frame already shown does not enter it again: no script runs and no event sound
  // starts. Only the stream follows the new playing_ value.
  if (frame == current_) {
    syncStream(false);
    return;
  }
  enter(frame, true);
}

void MovieClip::go(std::string_view label, bool playing) {
  const int f = frameOfLabel(label);
  // Frames count from 1, so 0 can stand for a missing label. Returning here leaves playing_ and
  // the playhead untouched.
  if (f == 0) {
    trace(playing ? "[MovieClip.gotoAndPlay] no label" : "[MovieClip.gotoAndStop] no label", label, "in", name());
    return;
  }
  go(f, playing);
}

void MovieClip::nextFrame() { gotoAndStop(std::min(current_ + 1, totalFrames())); }
void MovieClip::prevFrame() { gotoAndStop(std::max(current_ - 1, 1)); }

void MovieClip::stopAll() {
  stop();
  for (const auto& c : children())
    if (c->kind() == Kind::MovieClip) static_cast<MovieClip&>(*c).stopAll();
}

void MovieClip::setFrameScript(int frame, std::function<void()> fn) {
  if (fn)
    scripts_[frame] = std::move(fn);
  else
    scripts_.erase(frame);
}

void MovieClip::advanceFrame() {
  if (!playing_) return;
  const int total = totalFrames();
  // A one-frame clip never re-enters its frame, so its script is not repeated on each advance.
  if (total <= 1) return;
  const int next = current_ >= total ? 1 : current_ + 1;
  // Wrapping from the last frame to 1 counts as a jump, which restarts a stream even when the same
  // cue covers both frames.
  enter(next, next == 1);
}

void MovieClip::enter(int frame, bool jumped) {
  current_ = frame;
  // Read before a stop frame can clear playing_, so playing into a stop frame still starts its
  // event sounds, while gotoAndStop() arrives with playing_ false and starts none.
  const bool playedInto = playing_;
  construct(frame);
  if (symbol_ && symbol_->isStopFrame(frame)) playing_ = false;
  if (playedInto) startEventSounds();
  syncStream(jumped);
  if (scripts_.count(frame)) {
    scriptPending_ = true;
    // The children exist by now, so the script can use them. While the frame phases defer scripts
    // it is queued; otherwise it runs before enter() returns.
    if (framePhases().deferScripts())
      framePhases().queueScript(std::static_pointer_cast<MovieClip>(shared_from_this()));
    else
      runPendingScript();
  }
}

void MovieClip::runPendingScript() {
  if (!scriptPending_) return;
  // Cleared before the call, so a clip queued twice runs once. The script is looked up by
  // current_: if the clip moved on after being queued, the frame it stands on now decides.
  scriptPending_ = false;
  auto it = scripts_.find(current_);
  if (it == scripts_.end()) return;
  auto keep = weak_from_this().lock();
  const std::function<void()> fn = it->second;  // the script may replace itself
  fn();
}

int MovieClip::depthOf(const DisplayObject* child) const {
  for (const Instance& i : instances_)
    if (i.object.get() == child) return symbol_->placements[i.placement].depth;
  return -1;
}

// Finds where a new timeline child goes among the present ones, passing over children that no
// placement made. With depths 1 and 5 shown, depth 3 gets index 1; an equal depth goes above the
// one already there.
int MovieClip::insertIndexFor(int depth) const {
  int idx = 0;
  const auto& kids = children();
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const int d = depthOf(kids[i].get());
    if (d < 0) continue;
    if (d > depth) return static_cast<int>(i);
    idx = static_cast<int>(i) + 1;
  }
  return idx;
}

void MovieClip::construct(int frame) {
  if (!symbol_) return;
  const auto& placements = symbol_->placements;
  // Placements that end before this frame (or start after it) take their
  // objects away.
  for (std::size_t i = instances_.size(); i-- > 0;) {
    // The size is tested again because removeChild() in the previous round may have led back into
    // this clip and shortened the list.
    if (i >= instances_.size()) continue;
    if (placements[instances_[i].placement].contains(frame)) continue;
    DisplayObjectPtr obj = std::move(instances_[i].object);
    instances_.erase(instances_.begin() + static_cast<std::ptrdiff_t>(i));
    // An object that has been moved to another parent is left there; the timeline only forgets it.
    if (obj->parent() == this) removeChild(obj);
  }
  for (std::size_t pi = 0; pi < placements.size(); ++pi) {
    const Placement& p = placements[pi];
    if (!p.contains(frame)) continue;
    // The placement's index is its identity: while its range lasts, the same object is kept and
    // not made anew.
    auto found = std::find_if(instances_.begin(), instances_.end(),
                              [pi](const Instance& i) { return i.placement == pi; });
    if (found != instances_.end()) {
      // Without keys the transform is left alone, so a position set from a script survives. With
      // keys it is written again on each frame entered.
      if (!p.keys.empty()) {
        Matrix m;
        ColorTransform c;
        p.transformAt(frame, m, c);
        if (m != found->object->matrix()) found->object->setMatrix(m);
        found->object->setColorTransform(c);
      }
      continue;
    }
    if (!p.symbol) continue;
    DisplayObjectPtr obj = p.symbol->instantiate();
    if (!obj) continue;
    obj->setName(p.name);
    Matrix m;
    ColorTransform c;
    p.transformAt(frame, m, c);
    obj->setMatrix(m);
    obj->setColorTransform(c);
    obj->setVisible(p.visible);
    // Listed before it is added, so a construct() reached from inside addChildAt() would find it
    // instead of making a second one.
    instances_.push_back({pi, obj});
    addChildAt(obj, insertIndexFor(p.depth));
  }
}

// ---- timeline sounds ----

namespace {

// The cue's own length comes first, then the sound's length rounded up to whole frames (2.5 times
// FRAME_MS gives 3), then the rest of the clip: a cue on frame 10 of 50 lasts 41 frames.
int streamFrames(const SoundCue& cue, int totalFrames) {
  if (cue.frames > 0) return cue.frames;
  if (auto s = cue.sound ? cue.sound->sound() : nullptr; s && s->lengthMs() > 0)
    return std::max(1, static_cast<int>(std::ceil(s->lengthMs() / FRAME_MS)));
  return totalFrames - cue.frame + 1;
}

}  // namespace

void MovieClip::syncStream(bool restart) {
  const SoundCue* cue = nullptr;
  if (symbol_ && playing_ && stage()) {
    for (const SoundCue& c : symbol_->sounds) {
      if (!c.stream || !c.sound || current_ < c.frame) continue;
      // The end is exclusive: a cue on frame 5 lasting 10 frames covers 5 to 14. The first cue
      // that fits is taken, so at most one stream plays per clip.
      if (current_ < c.frame + streamFrames(c, totalFrames())) {
        cue = &c;
        break;
      }
    }
  }
  // Plain playing from frame to frame ends here, leaving the running stream undisturbed. A jump
  // passes restart and starts it at the new offset: on frame 8, a cue from frame 5 starts 3 frames
  // in.
  if (cue == streamCue_ && !restart) return;
  if (stream_) {
    stream_->stop();
    stream_.reset();
  }
  streamCue_ = cue;
  if (!cue) return;
  if (auto s = cue->sound->sound())
    stream_ = sound::mixer().play(s, (current_ - cue->frame) * FRAME_MS, 1, effectiveSoundVolume(), 0);
}

void MovieClip::startEventSounds() {
  if (!symbol_) return;
  // Off the stage the frame is noted instead, and stageChanged() starts its sounds if the clip is
  // still there.
  if (!stage()) {
    eventsPendingFrame_ = current_;
    return;
  }
  eventsPendingFrame_ = 0;
  // Finished channels are dropped here, so events_ does not grow with each loop of the clip.
  std::erase_if(events_, [](const std::shared_ptr<sound::Channel>& c) { return !c || !c->playing(); });
  for (const SoundCue& c : symbol_->sounds) {
    if (c.stream || c.frame != current_ || !c.sound) continue;
    if (auto s = c.sound->sound())
      if (auto ch = sound::mixer().play(s, 0, std::max(1, c.loops), effectiveSoundVolume(), 0))
        events_.push_back(std::move(ch));
  }
}

// Multiplies the volumes of this clip and the clips above it, passing through other containers:
// 0.5 inside 0.5 gives 0.25. A negative product becomes silence.
double MovieClip::effectiveSoundVolume() const {
  double v = soundVolume_;
  for (const DisplayObject* p = parent(); p; p = p->parent())
    if (p->kind() == Kind::MovieClip) v *= static_cast<const MovieClip*>(p)->soundVolume_;
  return std::max(0.0, v);
}

void MovieClip::setSoundVolume(double v) {
  if (!std::isfinite(v)) return;
  soundVolume_ = v;
  refreshVolumes();
}

void MovieClip::refreshVolumes() {
  const double v = effectiveSoundVolume();
  if (stream_) stream_->setVolume(v);
  for (auto& e : events_)
    if (e) e->setVolume(v);
  for (const auto& c : children())
    if (c->kind() == Kind::MovieClip) static_cast<MovieClip&>(*c).refreshVolumes();
}

void MovieClip::stopSounds() {
  if (stream_) {
    stream_->stop();
    stream_.reset();
  }
  // streamCue_ stays set, so syncStream(false) on the same cue does not bring the stream back; a
  // jump or another cue does.
  for (auto& e : events_)
    if (e) e->stop();
  events_.clear();
  for (const auto& c : children())
    if (c->kind() == Kind::MovieClip) static_cast<MovieClip&>(*c).stopSounds();
}

void MovieClip::stageChanged(Stage* now) {
  Sprite::stageChanged(now);
  if (now && eventsPendingFrame_ == current_ && playing_) startEventSounds();
  // Without a stage no cue is wanted, so leaving stops the stream; coming back starts it at the
  // playhead's offset.
  syncStream(false);
}

// ---- SimpleButton ----

SimpleButton::SimpleButton() : DisplayObjectContainer(Kind::Button) { setMouseChildren(false); }

std::shared_ptr<SimpleButton> SimpleButton::create(DisplayObjectPtr up, DisplayObjectPtr over,
                                                   DisplayObjectPtr down, DisplayObjectPtr hit) {
  std::shared_ptr<SimpleButton> b(new SimpleButton());
  b->setStates(std::move(up), std::move(over), std::move(down), std::move(hit));
  return b;
}

void SimpleButton::setStates(DisplayObjectPtr up, DisplayObjectPtr over, DisplayObjectPtr down,
                             DisplayObjectPtr hit) {
  up_ = std::move(up);
  over_ = std::move(over);
  down_ = std::move(down);
  hit_ = std::move(hit);
  show(state_);
}

// A missing down look falls back to over and then up, a missing over look to up. If the wanted
// look is already the single child, only state_ changes and the child is not re-added.
void SimpleButton::show(State s) {
  const DisplayObjectPtr& want = s == State::Down ? (down_ ? down_ : (over_ ? over_ : up_))
                                 : s == State::Over ? (over_ ? over_ : up_)
                                                    : up_;
  const bool same = numChildren() == 1 && getChildAt(0) == want;
  state_ = s;
  if (same || (!want && numChildren() == 0)) return;
  removeChildren();
  if (want) addChild(want);
}

void SimpleButton::setEnabled(bool on) {
  enabled_ = on;
  if (!on) show(State::Up);
}

bool SimpleButton::hitArea(Point stagePoint) const {
  const DisplayObjectPtr& h = hit_ ? hit_ : up_;
  if (!h) return false;
  // A look on the display tests in stage space; one off the display (a hit
  // area of its own) lives in the button's space.
  if (h->parent()) return h->hitTestPoint(stagePoint.x, stagePoint.y, true);
  const Point local = globalToLocal(stagePoint);
  return h->hitTestPoint(local.x, local.y, true);
}

void SimpleButton::setPointer(bool over, bool down) {
  if (!enabled_) return show(State::Up);
  // Pressed but dragged off the button shows up; the down look needs both.
  show(over && down ? State::Down : over ? State::Over : State::Up);
}

}  // namespace rt::display
