// PadlockNumber. Sections: making the wheel; the digit and the strip
// position; the drag and the snap; ending.
#include "game/screens/minigames/padlock/padlock_number.h"

#include <cmath>

#include "library/audio/audio.h"
#include "runtime/core/trace.h"
#include "runtime/display/stage.h"

using rt::display::BitmapData;
using rt::display::Event;
using rt::display::EventType;

// ---- Making the wheel.

PadlockNumber::PadlockNumber(std::shared_ptr<rt::display::MovieClip> graphic, std::function<void()> callback)
    : _graphic(std::move(graphic)), _numberCallback(std::move(callback)) {
  // Without a clip or its strip the constructor stops here: no press listener is added and both
  // bitmaps stay null, which setNumbersX allows for.
  const auto strip = _graphic ? _graphic->getChildByName(kStripName) : nullptr;
  if (!strip) {
    rt::trace("[PadlockNumber.PadlockNumber] the wheel has no strip", kStripName,
              _graphic ? _graphic->name() : "");
    return;
  }
  const rt::Rectangle own = strip->getBounds(strip.get());
  _numbers = BitmapData::create(static_cast<int>(std::ceil(strip->width())),
                                static_cast<int>(std::ceil(strip->height())));
  rt::Matrix toPixels = strip->matrix();
  // The strip's own position is replaced by one that puts the top left corner of its bounds on
  // pixel (0, 0). With own.x = -10 and a scale of 2, tx is 20.
  toPixels.tx = -own.x * toPixels.a;
  toPixels.ty = -own.y * toPixels.d;
  _numbers->draw(*strip, toPixels);
  const double stripY = strip->y();
  // The strip has to leave the clip before the window is made, because the window takes its width
  // from what remains in the clip.
  _graphic->removeChild(strip);

  _shownNumbers = BitmapData::create(static_cast<int>(std::ceil(_graphic->width())), _numbers->height());
  shown_ = rt::display::Bitmap::create(_shownNumbers);
  shown_->setY(stripY);
  _graphic->addChild(shown_);
  _numberRect = {0, 0, double(_shownNumbers->width()), double(_shownNumbers->height())};
  setNumber(0);
  _lastNumber = 0;
  _graphic->addEventListener(EventType::MouseDown, this, [this, alive = life_.token()](Event& e) {
    if (!alive.expired()) onPress(e);
  });
}

PadlockNumber::~PadlockNumber() { destroy(); }

// ---- The digit and the strip position.

int PadlockNumber::number() const {
  // At -38 the quotient is (-38 - 31) / 69 = -1, so the digit is 1. At -658 the wrap gives p = 31,
  // the quotient is 0 and so is the digit.
  double p = numbersX();
  if (p - kOffset <= -kWrap) p += kWrap;
  int digit = -static_cast<int>(std::floor((p - kOffset) / kPitch + 0.5));
  while (digit < 0) digit += 10;
  while (digit > 9) digit -= 10;
  return digit;
}

void PadlockNumber::setNumber(int value) { setNumbersX(kOffset - kPitch * value); }

double PadlockNumber::numbersX() const { return -_numberRect.x; }

void PadlockNumber::setNumbersX(double value) {
  if (!std::isfinite(value)) return;
  // Cleared first, so that nothing of the previous position stays where the copy writes no pixels.
  if (_shownNumbers) _shownNumbers->fillRect(_shownNumbers->rect(), 0);
  // A value of 31, which setNumber(0) asks for, becomes 31 - 689 = -658; -700 becomes -11. Both 0
  // and -689 are left as they are.
  if (value > 0) value -= kWrap * std::ceil(value / kWrap);
  if (value < -kWrap) value += kWrap * std::ceil((-kWrap - value) / kWrap);
  _numberRect.x = -value;
  if (_shownNumbers && _numbers) _shownNumbers->copyPixels(*_numbers, _numberRect, _numberPoint);
}

// ---- The drag and the snap.

void PadlockNumber::onPress(Event& e) {
  e.stopPropagation();
  auto* stage = _graphic ? _graphic->stage() : nullptr;
  if (!stage) return;
  _lastX = _graphic->mouseX();
  // Drops the listeners of an earlier press that saw no release. It also clears held_ and
  // holdStage_, so it must come before they are set.
  detachStage();
  held_ = true;
  holdStage_ = stage->weak_from_this();
  const rt::LifeToken alive = life_.token();
  stage->addEventListener(EventType::EnterFrame, this, [this, alive](Event& ev) {
    if (!alive.expired()) onFrame(ev);
  });
  stage->addEventListener(EventType::MouseUp, this, [this, alive](Event& ev) {
    if (!alive.expired()) onRelease(ev);
  });
  _tween.stop();
}

void PadlockNumber::onFrame(Event& e) {
  e.stopPropagation();
  const double x = _graphic->mouseX();
  const double dx = x - _lastX;
  _lastX = x;
  // Only the mouse's step since the last frame is added, so a wrap inside setNumbersX doesn't
  // disturb the drag.
  setNumbersX(numbersX() + dx);
  const int now = number();
  if (now != _lastNumber) {
    _lastNumber = now;
    if (Audio::sfx) Audio::sfx->playShortAudioFile(kSwitchSound);
  }
}

void PadlockNumber::onRelease(Event& e) {
  e.stopPropagation();
  detachStage();
  const double from = numbersX();
  // Setting the digit and reading the position back yields the wrapped target; the strip is then
  // put back where the player left it.
  setNumber(number());
  double to = numbersX();
  setNumbersX(from);
  // Released at -2, the digit is 0 and the target -658, a step of -656. Adding 689 makes the
  // target 31, so the strip moves 33 pixels, and setNumbersX wraps the values above 0 on the way.
  if (to - from > kShortWay)
    to -= kWrap;
  else if (to - from < -kShortWay)
    to += kWrap;
  _tween.stop();
  const rt::TweenTarget strip{[this] { return numbersX(); }, [this](double v) { setNumbersX(v); }, {}};
  rt::TweenOptions options;
  options.life = life_.token();
  options.onComplete = [this] {
    if (_numberCallback) _numberCallback();
  };
  _tween = rt::tweens().fromTo({strip}, {from}, {to}, kSnapSeconds, rt::Ease::QuadInOut, options);
}

// ---- Ending.

void PadlockNumber::detachStage() {
  held_ = false;
  if (auto stage = holdStage_.lock()) {
    stage->removeEventListener(EventType::EnterFrame, this);
    stage->removeEventListener(EventType::MouseUp, this);
  }
  holdStage_.reset();
}

void PadlockNumber::destroy() {
  _tween.stop();
  // Ended before the listeners are removed, since they test this life's token before touching the
  // wheel.
  life_.end();
  detachStage();
  if (_graphic) {
    _graphic->removeEventListener(EventType::MouseDown, this);
    if (shown_) _graphic->removeChild(shown_);
  }
  if (_numbers) _numbers->dispose();
  if (_shownNumbers) _shownNumbers->dispose();
  // The destructor calls destroy again after an explicit call; the null pointers make that second
  // pass skip the clip and the bitmaps.
  _numbers = _shownNumbers = nullptr;
  shown_ = nullptr;
  _graphic = nullptr;
  _numberCallback = nullptr;
}
