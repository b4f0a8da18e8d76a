#pragma once
// ChalBurleMinigame: Burle's photo, developed with a brush. The
// undeveloped cover lies as a bitmap on the vector display list over the
// GPU picture of the developed photo; brushing wears the cover away, and
// once most of it is gone the photo is uncovered and the game ends.
//
// The covered share is counted in the cover's pixels: the number of
// pixels whose alpha is below 0x99, against the buffer's width × height in
// pixels (the bitmap carries the cover's scales, so its size on the stage
// is no pixel count).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/chalgames/chal_minigame.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/display/movie_clip.h"

class ChalBurleMinigame : public ChalMinigame {
 public:
  // The movie in the vector-puzzle folder, loaded under this key.
  static constexpr const char* MOVIE_STEM = "chalBurle";
  static constexpr const char* MOVIE_KEY = "game";
  static constexpr const char* kFluidName = "fluid";
  static constexpr const char* kCoverName = "cover";
  inline static const std::vector<std::uint32_t> kIntroPages{1, 2, 3, 4, 5};
  // Leaving this page lets the brushing start.
  static constexpr std::uint32_t kLastIntroPage = 5;
  // The brush is drawn this far right of and below the pointer.
  static constexpr double kBrushOffset = 10;
  // Each stroke multiplies a covered pixel's alpha by (the brush's alpha +
  // this) / 255, at most 1.
  static constexpr double kBrushAlphaOffset = 200;
  // A pixel whose alpha is below this is worn away.
  static constexpr std::uint32_t kWornAlpha = 0x99;
  // The photo is uncovered once more than this share of pixels is worn.
  static constexpr double kUncoveredShare = 0.6;
  static constexpr double kFadeSeconds = 2;
  static constexpr double kEndDelayMs = 3000;

  ChalBurleMinigame() = default;
  ~ChalBurleMinigame() override;

  static std::string moviePath();

  // Queues the movie, then the area's own files.
  void load() override;
  // The base, then the cover drawn into its bitmap on the vector view layer.
  void enterStart(const Ptr& oldScreen) override;
  // The base, then the introduction.
  void enterFinish(const Ptr& oldScreen) override;
  // The base, then the stage is no longer followed.
  void exitStart(const Ptr& newScreen) override;
  // The base, then the bitmap off its parent and both buffers released.
  void exitFinish(const Ptr& newScreen) override;

  // The cover as shown; none while the game is not on show.
  const std::shared_ptr<rt::display::Bitmap>& coverBitmap() const { return coverBmp_; }
  // The share of the cover's pixels worn away, as last counted.
  double wornShare() const { return worn_; }
  bool uncovered() const { return uncovered_; }

  // One stroke of the brush at a point of the cover's pixels: the brush's
  // alpha, raised by kBrushAlphaOffset, multiplies the cover's alpha where
  // it draws. Then the worn pixels are counted into `counting`; the share
  // of worn pixels of the cover's whole buffer.
  static double brush(rt::display::BitmapData& cover, rt::display::BitmapData& counting,
                      const rt::display::DisplayObject& fluid, rt::Point at);
  // The share of the cover's pixels whose alpha is below kWornAlpha,
  // counted into `counting` (pixels that pass become 0 there).
  static double wornShareOf(const rt::display::BitmapData& cover, rt::display::BitmapData& counting);

 protected:
  // Leaving the last introduction page lets a press start brushing.
  void handleExamine(std::uint32_t page) override;

 private:
  void onPress();
  void onMove(const rt::display::Event& e);
  void onUncovered();
  void release();

  std::shared_ptr<rt::display::MovieClip> clip_;
  std::shared_ptr<rt::display::DisplayObject> fluid_;
  std::shared_ptr<rt::display::Bitmap> coverBmp_;
  std::shared_ptr<rt::display::BitmapData> cover_, counting_;
  double worn_ = 0;
  bool uncovered_ = false;
  rt::TweenHandle fade_;
};
