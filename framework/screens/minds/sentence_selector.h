#pragma once
// SentenceSelector: a reel of short phrases inside a clip of the deduction
// movie. The player drags it up or down, or taps its upper or lower part;
// the phrase under the centre line is the reel's option.
//
//   auto reel = std::make_unique<SentenceSelector>(graphic->child<MovieClip>("joiner1"), phrases);
//   reel->setOption(2);
//   ... reel->option() ...
//   reel->destroy();   // when the screen has left
//
// The reel clip holds "alphaShape" (the window's size, place and alpha
// mask), "joiner" (the template a phrase is drawn with; its text field is
// "text") and the arrows "arrowUp" and "arrowDown" (held at frame 1). The
// phrases are drawn once, n + 2 rows into a strip (the last two rows repeat
// the first two, so the reel wraps without a gap); scrolling copies the
// strip's rows under the window through the mask and never lays out text.
// Geometry and formulas: docs/deduction.md.
//
// A hold runs a per-frame drag step on the stage until the pointer is
// released anywhere on it. destroy() ends a hold too, so no drag step, snap
// or release writes into the released buffers; every listener and the snap
// tween are bound to the reel's own lifetime.
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/geom.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/tween.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/text_field.h"

class SentenceSelector {
 public:
  // A press this far from the reel's centre line, as a share of the window's
  // height, is a tap candidate (above: the top zone, below: the bottom zone).
  static constexpr double kTapZone = 0.333;
  // A tap candidate held this long or longer is not a step.
  static constexpr double kTapMs = 500;
  static constexpr double kSnapSeconds = 0.2;
  // The window is shown this far below the mask's place, and a phrase's row
  // sits this far above the window's middle, so the two cancel on screen.
  static constexpr double kWindowDrop = 5;
  // The row pitch is the template's height times this, the fraction dropped.
  static constexpr double kRowSpacing = 1.1;

  // Where a phrase's text field sits within its row, by its number of lines
  // after wrapping (more than three lines use the three-line place).
  struct RowLayout {
    int lines = 1;
    double y = 0;
    double height = 0;
  };

  // The letter spacing shared by every reel's phrases (-1).
  static const rt::display::TextFormat& textFormat();
  // The field's place for a phrase of `lines` lines.
  static RowLayout layoutFor(int lines);

  // Builds the reel at once and starts on option 1. A reel clip without its
  // mask or template is traced and gives an inert reel: nothing is drawn and
  // it takes no presses, but its option still reads and writes. With no
  // phrases at all the option is always 0.
  SentenceSelector(std::shared_ptr<rt::display::MovieClip> reelClip, std::vector<std::string> phrases);
  ~SentenceSelector();
  SentenceSelector(const SentenceSelector&) = delete;
  SentenceSelector& operator=(const SentenceSelector&) = delete;

  // The index, 0 to n - 1, of the phrase nearest the centre line. Writing
  // scrolls to phrase `value`, wrapped into 0 to n - 1 (-1 is the last).
  int option() const;
  void setOption(int value);
  // The scroll position, within -L to 0 (L: the cycle length). Writing
  // wraps the value and redraws the window.
  double optionsY() const;
  void setOptionsY(double value);

  // Ends a hold where it stands: no more drag steps, no snap. The reel keeps
  // taking presses.
  void endHold();
  // Stops taking presses, ends a hold, stops a snap and releases the strip,
  // the window and the mask. Later writes change nothing; reads keep the last
  // option. Safe to call twice.
  void destroy();

  bool inert() const { return inert_; }
  bool destroyed() const { return destroyed_; }
  bool held() const { return held_; }
  bool snapping() const { return snap_.running(); }
  int numOptions() const { return static_cast<int>(phrases_.size()); }
  const std::vector<std::string>& phrases() const { return phrases_; }
  // S, the row pitch; L = n × S; C, the scroll position's offset from a
  // phrase's row top to the centre line.
  int optionHeight() const { return optionHeight_; }
  int cycleLength() const { return cycleLength_; }
  int centreOffset() const { return centreOffset_; }
  // The part of the strip the window shows (x 0, width W, height H, y the
  // negated scroll position).
  const rt::Rectangle& windowRect() const { return windowRect_; }
  // The field's place in each of the n + 2 rows, as they were drawn.
  const std::vector<RowLayout>& rowLayouts() const { return rows_; }

  const std::shared_ptr<rt::display::MovieClip>& reelClip() const { return reel_; }
  const std::shared_ptr<rt::display::BitmapData>& strip() const { return strip_; }
  const std::shared_ptr<rt::display::BitmapData>& window() const { return window_; }
  const std::shared_ptr<rt::display::BitmapData>& mask() const { return mask_; }
  // The display bitmap that shows the window (a child of the reel clip).
  const std::shared_ptr<rt::display::Bitmap>& windowBitmap() const { return windowBitmap_; }

 private:
  // Setup: the mask, the window and the geometry; false (traced) when the
  // clip lacks what the reel needs.
  bool build(std::vector<std::string> phrases);
  void drawRows(rt::display::DisplayObjectContainer& joiner, rt::display::TextField& text);
  // The pointer's y in the reel clip's space for a stage point.
  double reelY(double stageX, double stageY) const;
  void press(double y);
  void dragStep();
  void release(double y);
  // Which zone a reel y lies in: -1 top, 1 bottom, 0 neither.
  int zoneOf(double y) const;
  void detachStage();

  std::shared_ptr<rt::display::MovieClip> reel_;
  std::vector<std::string> phrases_;
  std::shared_ptr<rt::display::BitmapData> strip_, window_, mask_;
  std::shared_ptr<rt::display::Bitmap> windowBitmap_;
  std::vector<RowLayout> rows_;
  int windowWidth_ = 0, windowHeight_ = 0;
  int optionHeight_ = 1, cycleLength_ = 1, centreOffset_ = 0;
  rt::Rectangle windowRect_;

  // The drag state.
  bool held_ = false;
  double lastY_ = 0;
  double pressMs_ = 0;
  bool tapCandidate_ = false;
  int pressZone_ = 0;
  std::weak_ptr<rt::display::DisplayObject> holdStage_;

  rt::TweenHandle snap_;
  bool inert_ = false;
  bool destroyed_ = false;
  rt::Lifetime life_;
};
