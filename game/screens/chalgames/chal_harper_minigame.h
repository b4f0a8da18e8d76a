#pragma once
// ChalHarperMinigame: Harper's hot dog. Four toppings; the one poured on
// the hot dog shows on it, and only the poison ends the game. Any other
// gets the detective's wrong remark, after which the hot dog is plain again
// and the player tries another.
#include <array>
#include <cstdint>

#include "game/screens/chalgames/chal_minigame.h"

class ChalHarperMinigame : public ChalDropMinigame {
 public:
  static constexpr std::array<const char*, kPictureCount> kPictures{"ketchup", "mustard", "jam", "poison"};
  static constexpr std::array<std::int32_t, kPictureCount> kFrames{2, 3, 4, 5};
  static constexpr const char* kRightPicture = "poison";
  static constexpr const char* kHotdog = "hotdog";
  static constexpr const char* kTopping = "hotdog.topping";
  static constexpr std::int32_t kToppingStopFrame = 30;
  static constexpr double kTargetRadius = 200;
  static constexpr rt::Point kTarget{138, 20};
  static constexpr std::uint32_t kQuestionPage = 1;
  static constexpr std::uint32_t kWrongPage = 2;
  static constexpr const char* kAudioPath = "audio/minigames/chal harper/";
  static constexpr std::array<const char*, kPictureCount> kSounds{"KETCHUP POUR.mp3", "MUSTARD POUR.mp3",
                                                                  "JAMPOUR.mp3", "POISONPOUR.mp3"};
  // A poured picture is put here while its copy fades.
  static constexpr rt::Point kPouredPoint{-400, 0};
  // From a drop to its outcome.
  static constexpr double kOutcomeDelayMs = 2400;

  ChalHarperMinigame();

  // The base, then the hot dog plain.
  void enterStart(const Ptr& oldScreen) override;

 protected:
  // The pour: its sound, the copy fading where the picture was let go, the
  // picture put aside, the hot dog with that topping, the layer deaf; the
  // outcome 2.4 s later.
  void onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                   rt::Point target) override;
  // Leaving the wrong remark resets the game.
  void handleExamine(std::uint32_t page) override;

 private:
  void outcome(std::size_t picture);
  void reset();
};
