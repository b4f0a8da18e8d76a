#pragma once
// ChalVanDePeerMinigame: the detective draws Van De Peer's idea in his
// notebook. Four pictures; the money is right and ends the game once the
// detective's remark on it has been read; any other gets the wrong remark
// and the notebook is wiped for another try.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/chalgames/chal_drawing_minigame.h"

class ChalVanDePeerMinigame : public ChalDrawingMinigame {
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

 protected:
  void onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                   rt::Point target) override;
  // Leaving the wrong remark wipes the notebook; leaving the right one
  // ends the game.
  void handleExamine(std::uint32_t page) override;

 private:
  void reset();
};
