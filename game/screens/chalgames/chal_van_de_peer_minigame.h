#pragma once
// ChalVanDePeerMinigame: the detective draws Van De Peer's idea in his
// notebook. Four pictures; the money is right and ends the game once the
// detective's remark on it has been read; any other gets the wrong remark
// and the notebook is wiped for another try.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/chalgames/chal_minigame.h"

// What the drawing games (this one and Echo's) share: the detective's
// drawing arm, the notebook, its pop and the drawing sounds.
struct ChalDrawing {
  static constexpr const char* kQuorDraw = "quorDraw";
  static constexpr const char* kDrawing = "drawing";
  static constexpr std::int32_t kRestFrame = 1;
  static constexpr std::int32_t kDrawingFrame = 2;
  static constexpr std::int32_t kPopFrom = 1;
  static constexpr std::int32_t kPopAt = 5;
  static constexpr std::int32_t kPopStop = 20;
  static constexpr double kTargetRadius = 400;
  static constexpr const char* kAudioPath = "audio/minigames/drawing/";
  // From a drop to the drawing on the page, and to the arm at rest.
  static constexpr double kDrawnDelayMs = 1000;
  static constexpr double kRestDelayMs = 1800;
  // "drawing" + k + " quor.mp3", k = 1 to 4 by picture.
  static std::string soundPath(std::size_t picture) {
    return std::string(kAudioPath) + "drawing" + std::to_string(picture + 1) + " quor.mp3";
  }
};

class ChalVanDePeerMinigame : public ChalDropMinigame {
 public:
  static constexpr std::array<const char*, kPictureCount> kPictures{"flowers", "photo", "sword", "money"};
  static constexpr std::array<std::int32_t, kPictureCount> kFrames{2, 3, 4, 5};
  static constexpr const char* kRightPicture = "money";
  static constexpr const char* kPop = "drawing.pop";
  static constexpr rt::Point kTarget{-63, 33};
  inline static const std::vector<std::uint32_t> kIntroPages{1, 2, 3};
  static constexpr std::uint32_t kWrongPage = 4;
  static constexpr std::uint32_t kRightPage = 5;
  static constexpr double kOutcomeDelayMs = 2400;

  ChalVanDePeerMinigame();

  // The base, then the arm and the notebook at rest.
  void enterStart(const Ptr& oldScreen) override;

  // Drawings under way (a second drop may come before the first is done).
  int drawingsUnderWay() const { return drawings_; }

 protected:
  void onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                   rt::Point target) override;
  // Leaving the wrong remark wipes the notebook; leaving the right one
  // ends the game.
  void handleExamine(std::uint32_t page) override;

 private:
  void reset();
  int drawings_ = 0;
};
