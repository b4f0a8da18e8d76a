// SentenceSelector. Sections: the shared format and row places; setup (the
// mask, the window, the strip of rows); the option and the scroll position;
// pressing, the drag step and the release with its snap; ending.
#include "framework/screens/minds/sentence_selector.h"

#include <algorithm>
#include <cmath>

#include "framework/audio/sfx.h"
#include "library/audio/audio.h"
#include "runtime/core/clock.h"
#include "runtime/core/trace.h"
#include "runtime/display/stage.h"

using rt::display::BitmapData;
using rt::display::DisplayObjectContainer;
using rt::display::Event;
using rt::display::EventType;
using rt::display::MovieClip;
using rt::display::TextField;

namespace {

// Wraps a scroll position into -cycle to 0, as adding or subtracting the
// cycle as often as needed would (so -cycle stays -cycle and 0 stays 0).
double wrapScroll(double value, double cycle) {
  if (value > 0) {
    value = std::fmod(value, cycle);
    if (value > 0) value -= cycle;
  } else if (value < -cycle) {
    value = std::fmod(value, cycle);
    if (value == 0) value = -cycle;
  }
  return value;
}

}  // namespace

// ---- the shared format and row places ----

const rt::display::TextFormat& SentenceSelector::textFormat() {
  static const rt::display::TextFormat format = [] {
    rt::display::TextFormat f;
    f.letterSpacing = -1;
    return f;
  }();
  return format;
}

SentenceSelector::RowLayout SentenceSelector::layoutFor(int lines) {
  // The places assume the deduction movie's template: a field as tall as
  // three lines, moved down and cut shorter for fewer.
  if (lines >= 3) return {lines, 0.5, 91.6};
  if (lines == 2) return {2, 12, 70};
  return {lines, 24, 54};
}

// ---- setup ----

SentenceSelector::SentenceSelector(std::shared_ptr<MovieClip> reelClip, std::vector<std::string> phrases)
    : reel_(std::move(reelClip)) {
  inert_ = !build(std::move(phrases));
  if (inert_) {
    // Keeps the option arithmetic whole: one unit a phrase, nothing drawn.
    optionHeight_ = 1;
    cycleLength_ = std::max(1, numOptions());
    centreOffset_ = 0;
  }
  setOption(1);
  if (inert_) return;
  reel_->addEventListener(EventType::MouseDown, this, [this, alive = life_.token()](Event& e) {
    if (!alive.expired()) press(reelY(e.stageX, e.stageY));
  });
}

SentenceSelector::~SentenceSelector() { destroy(); }

bool SentenceSelector::build(std::vector<std::string> phrases) {
  phrases_ = std::move(phrases);
  const std::string name = reel_ ? reel_->name() : std::string();
  if (!reel_) {
    rt::trace("[SentenceSelector.SentenceSelector] no reel clip");
    return false;
  }
  if (phrases_.empty()) {
    rt::trace("[SentenceSelector.SentenceSelector] no phrases for", name);
    return false;
  }
  for (const char* arrow : {"arrowUp", "arrowDown"}) {
    if (auto clip = reel_->child<MovieClip>(arrow))
      clip->gotoAndStop(1);
    else
      rt::trace("[SentenceSelector.SentenceSelector] no", arrow, "in", name);
  }
  const auto shape = reel_->getChildByName("alphaShape");
  const auto joiner = reel_->child<DisplayObjectContainer>("joiner");
  const auto text = joiner ? joiner->child<TextField>("text") : nullptr;
  if (!shape || !text) {
    rt::trace("[SentenceSelector.SentenceSelector] the reel clip lacks",
              !shape ? "alphaShape" : "joiner.text", "in", name);
    return false;
  }
  // The mask's bounds in the reel clip fix the window's size and place.
  const rt::Rectangle bounds = shape->getBounds(reel_.get());
  windowWidth_ = static_cast<int>(bounds.width);
  windowHeight_ = static_cast<int>(bounds.height);
  const double templateHeight = joiner->height();
  optionHeight_ = static_cast<int>(templateHeight * kRowSpacing);
  if (windowWidth_ <= 0 || windowHeight_ <= 0 || optionHeight_ <= 0) {
    rt::trace("[SentenceSelector.SentenceSelector] empty mask or template in", name, windowWidth_,
              windowHeight_, templateHeight);
    return false;
  }
  const int n = numOptions();
  cycleLength_ = n * optionHeight_;
  centreOffset_ = static_cast<int>((windowHeight_ - templateHeight) * 0.5 - kWindowDrop);

  window_ = BitmapData::create(windowWidth_, windowHeight_);
  mask_ = BitmapData::create(windowWidth_, windowHeight_);
  strip_ = BitmapData::create(windowWidth_, (n + 2) * optionHeight_);
  if (strip_->width() == 0 || window_->width() == 0) {
    rt::trace("[SentenceSelector.SentenceSelector] the strip is too large for", name, n, optionHeight_);
    strip_ = window_ = mask_ = nullptr;
    return false;
  }
  rt::Matrix toMask = shape->matrix();
  toMask.translate(-bounds.x, -bounds.y);
  mask_->draw(*shape, toMask);
  windowRect_ = {0, 0, double(windowWidth_), double(windowHeight_)};
  drawRows(*joiner, *text);

  windowBitmap_ = rt::display::Bitmap::create(window_, true);
  windowBitmap_->setX(bounds.x);
  windowBitmap_->setY(bounds.y + kWindowDrop);
  reel_->addChildAt(windowBitmap_, std::min(1, reel_->numChildren()));
  reel_->removeChild(shape);
  reel_->removeChild(joiner);
  return true;
}

void SentenceSelector::drawRows(DisplayObjectContainer& joiner, TextField& text) {
  const int n = numOptions();
  rows_.clear();
  for (int i = 0; i < n + 2; ++i) {
    // The two extra rows repeat the first phrases, so the wrap shows no gap.
    text.setHtmlText(phrases_[static_cast<std::size_t>(i % n)]);
    text.setTextFormat(textFormat());
    const RowLayout row = layoutFor(text.numLines());
    text.setY(row.y);
    text.setHeight(row.height);
    text.setTextFormat(textFormat());
    rows_.push_back(row);
    // Right-aligned in the strip, at the template's own scale.
    rt::Matrix at = joiner.matrix();
    at.tx = windowWidth_ - joiner.width();
    at.ty = double(i) * optionHeight_;
    strip_->draw(joiner, at);
  }
}

// ---- the option and the scroll position ----

int SentenceSelector::option() const {
  const int n = numOptions();
  if (n == 0) return 0;
  double p = optionsY();
  if (p - centreOffset_ <= -cycleLength_) p += cycleLength_;
  // The nearest whole number, a half going upward.
  long k = -static_cast<long>(std::floor((p - centreOffset_) / optionHeight_ + 0.5));
  k %= n;
  if (k < 0) k += n;
  return static_cast<int>(k);
}

void SentenceSelector::setOption(int value) { setOptionsY(centreOffset_ - double(optionHeight_) * value); }

double SentenceSelector::optionsY() const { return -windowRect_.y; }

void SentenceSelector::setOptionsY(double value) {
  if (destroyed_ || phrases_.empty()) return;
  if (!std::isfinite(value)) {
    rt::trace("[SentenceSelector.optionsY] not a finite position; kept", optionsY());
    return;
  }
  windowRect_.y = -wrapScroll(value, cycleLength_);
  if (!window_) return;
  window_->fillRect(window_->rect(), 0);
  window_->copyPixels(*strip_, windowRect_, {0, 0}, mask_.get(), {0, 0});
}

// ---- pressing, the drag step and the release ----

double SentenceSelector::reelY(double stageX, double stageY) const {
  return reel_->globalToLocal({stageX, stageY}).y;
}

int SentenceSelector::zoneOf(double y) const {
  if (y < -kTapZone * windowHeight_) return -1;
  if (y > kTapZone * windowHeight_) return 1;
  return 0;
}

void SentenceSelector::press(double y) {
  auto* stage = reel_->stage();
  if (!stage) return;
  lastY_ = y;
  pressMs_ = rt::clock().nowMs();
  snap_.stop();
  // The hold lasts until the pointer is released anywhere on the stage.
  detachStage();
  held_ = true;
  holdStage_ = stage->weak_from_this();
  const rt::LifeToken alive = life_.token();
  stage->addEventListener(EventType::EnterFrame, this, [this, alive](Event&) {
    if (!alive.expired()) dragStep();
  });
  stage->addEventListener(EventType::MouseUp, this, [this, alive](Event& e) {
    if (!alive.expired()) release(reelY(e.stageX, e.stageY));
  });
  pressZone_ = zoneOf(y);
  tapCandidate_ = pressZone_ != 0;
}

void SentenceSelector::dragStep() {
  if (!held_ || !reel_->stage()) return;
  const double y = reel_->mouseY();
  const double moved = y - lastY_;
  lastY_ = y;
  if (moved == 0) return;
  const int before = option();
  setOptionsY(optionsY() + moved);
  if (option() != before && Audio::sfx) Audio::sfx->playShortAudioID(Sfx::MIND_TURN);
}

void SentenceSelector::release(double y) {
  if (!held_) return;
  endHold();
  const double from = optionsY();
  const int current = option();
  const bool step = tapCandidate_ && rt::clock().nowMs() - pressMs_ < kTapMs && zoneOf(y) == pressZone_;
  // A step in the top zone brings the phrase above to the centre.
  setOption(step ? current + pressZone_ : current);
  double to = optionsY();
  setOptionsY(from);
  // The shorter way around the cycle.
  if (to - from > optionHeight_)
    to -= cycleLength_;
  else if (to - from < -optionHeight_)
    to += cycleLength_;
  snap_.stop();
  const rt::TweenTarget scroll{[this] { return optionsY(); }, [this](double v) { setOptionsY(v); }, {}};
  snap_ =
      rt::tweens().fromTo({scroll}, {from}, {to}, kSnapSeconds, rt::Ease::QuadInOut, {.life = life_.token()});
}

// ---- ending ----

void SentenceSelector::detachStage() {
  if (auto stage = holdStage_.lock()) {
    stage->removeEventListener(EventType::EnterFrame, this);
    stage->removeEventListener(EventType::MouseUp, this);
  }
  holdStage_.reset();
}

void SentenceSelector::endHold() {
  held_ = false;
  detachStage();
}

void SentenceSelector::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (reel_) reel_->removeEventListener(EventType::MouseDown, this);
  endHold();
  snap_.stop();
  life_.end();
  for (const auto* data : {&strip_, &window_, &mask_})
    if (*data) (*data)->dispose();
}
