#pragma once
// PadlockNumber: one number wheel of the padlock. The wheel clip's child
// "numbers", a horizontal strip of digits, is drawn once into a bitmap and
// taken out; a window of the wheel's width shows part of it. The player
// drags the strip sideways and, on release, it snaps to the nearest digit
// and the callback runs.
//
// Strip positions (`numbersX`, pixels of the wheel clip) are kept in
// [-689, 0]; the window's left edge in the strip is -numbersX. Digit d >= 1
// sits at 31 - 69 d, digit 0 at 31 - 689.
#include <functional>
#include <memory>

#include "runtime/core/geom.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/tween.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/display/movie_clip.h"

class PadlockNumber {
 public:
  static constexpr double kPitch = 69;
  static constexpr double kOffset = 31;
  static constexpr double kWrap = 689;
  static constexpr double kSnapSeconds = 0.1;
  // A snap longer than this goes the other way across the wrap.
  static constexpr double kShortWay = 100;
  static constexpr const char* kStripName = "numbers";
  static constexpr const char* kSwitchSound = "audio/minigames/padlock/PADLOCK NUMBER SWITCH.mp3";

  // Draws the wheel's strip and listens for presses on the wheel; a wheel
  // clip without a strip is traced and stays inert.
  PadlockNumber(std::shared_ptr<rt::display::MovieClip> graphic, std::function<void()> callback);
  ~PadlockNumber();
  PadlockNumber(const PadlockNumber&) = delete;
  PadlockNumber& operator=(const PadlockNumber&) = delete;

  // The digit under the window, 0 to 9; a half goes to the lower digit.
  int number() const;
  void setNumber(int value);
  double numbersX() const;
  // Wraps the value into [-689, 0] and shows the strip's window there.
  void setNumbersX(double value);
  // Stops the snap and every listener (the press, and the stage's frame
  // and release of a wheel still held), releases both bitmaps and drops the
  // clip. Nothing of the wheel runs afterwards.
  void destroy();

  // The wheel is held (from the press to the release).
  bool pressed() const { return held_; }
  const std::shared_ptr<rt::display::BitmapData>& shownNumbers() const { return _shownNumbers; }

 private:
  void onPress(rt::display::Event& e);
  void onFrame(rt::display::Event& e);
  void onRelease(rt::display::Event& e);
  void detachStage();

  std::shared_ptr<rt::display::MovieClip> _graphic;
  std::shared_ptr<rt::display::BitmapData> _numbers;
  rt::Rectangle _numberRect;
  rt::Point _numberPoint;
  std::shared_ptr<rt::display::BitmapData> _shownNumbers;
  double _lastX = 0;
  int _lastNumber = 0;
  rt::TweenHandle _tween;
  std::function<void()> _numberCallback;

  std::shared_ptr<rt::display::Bitmap> shown_;
  // The stage whose frame and release the held wheel listens to.
  std::weak_ptr<rt::display::DisplayObject> holdStage_;
  bool held_ = false;
  rt::Lifetime life_;
};
