#pragma once
// ChalWeybridgeMinigame: the missing page, turned over in 3D. The page is
// drawn on the vector display list, above the GPU layers; dragging sideways
// anywhere on the stage turns it about its vertical axis, and once it has
// turned far enough to show its back the detective reads what is written
// there and the game ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/chalgames/chal_minigame.h"
#include "runtime/display/movie_clip.h"

class ChalWeybridgeMinigame : public ChalMinigame {
 public:
  // The movie in the vector-puzzle folder, loaded under this key.
  static constexpr const char* MOVIE_STEM = "chalWeybridge";
  static constexpr const char* MOVIE_KEY = "game";
  static constexpr const char* kPageName = "page";
  static constexpr std::int32_t kFrontFrame = 1;
  static constexpr std::int32_t kBackFrame = 2;
  // The back shows below the first or above the second turn (degrees).
  static constexpr double kBackShowsBelow = -101, kBackShowsAbove = 79;
  // The back is found below the first or above the second turn.
  static constexpr double kFoundBelow = -160, kFoundAbove = 160;
  // Once found the page settles on -180 when below this, else on 180.
  static constexpr double kSettleSide = -140;
  static constexpr double kSettleSeconds = 1;
  static constexpr double kFindingDelayMs = 2000;
  static constexpr std::uint32_t kIntroPage = 1;
  inline static const std::vector<std::uint32_t> kFindingPages{2, 3};
  static constexpr std::uint32_t kLastPage = 3;

  ChalWeybridgeMinigame() = default;

  // The movie's path: the movie folder, the vector-puzzle folder, the stem.
  static std::string moviePath();

  // Queues the movie, then the area's own files.
  void load() override;
  // The base, then the page on the vector view layer at its front, and a
  // press anywhere starts a drag.
  void enterStart(const Ptr& oldScreen) override;
  // The base, then the introduction.
  void enterFinish(const Ptr& oldScreen) override;
  // The base, then the stage is no longer followed.
  void exitStart(const Ptr& newScreen) override;
  // The base, then the clip off the vector view layer, back to its movie.
  void exitFinish(const Ptr& newScreen) override;

  // The page's turn in degrees (0 without a page).
  double pageTurn() const;
  // The page's frame: its front or its back (0 without a page).
  std::int32_t pageFrame() const { return page_ ? page_->currentFrame() : 0; }
  bool backFound() const { return backFound_; }

 protected:
  // Leaving the last page of the finding ends the game.
  void handleExamine(std::uint32_t page) override;

 private:
  void onPress();
  void onMove();
  void onBackFound();

  std::shared_ptr<rt::display::MovieClip> clip_;
  std::shared_ptr<rt::display::MovieClip> page_;
  double lastX_ = 0;
  bool backFound_ = false;
  rt::TweenHandle settle_;
};
