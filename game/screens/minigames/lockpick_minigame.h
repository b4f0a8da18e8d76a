#pragma once
// LockpickMinigame: six weeds grow over the vines by the outside office;
// pulling the right one breaks the vines and the lock pick behind them is
// found (the result pages carry its fact). The wrong ones only tug.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"

class LockpickMinigame : public MinigameScreen {
 public:
  // The puzzle's sounds.
  static constexpr const char* kAudioPath = "audio/minigames/lockpick/";
  static constexpr const char* kTugSound = "ReedsTug.mp3";
  static constexpr const char* kSnapSound = "ReedsSnap.mp3";
  // The game layer's six Vrim buttons ("weed1" .. "weed6"), the right one,
  // and the vines' timeline: frame 1 whole, frame 2 broken.
  static constexpr int kWeeds = 6;
  static constexpr const char* kWeedPrefix = "weed";
  static constexpr const char* kRightWeed = "weed3";
  static constexpr const char* kVines = "vines";
  static constexpr std::int32_t kVinesWhole = 1;
  static constexpr std::int32_t kVinesBroken = 2;
  // The box's pages: the instructions, a wrong weed, the right one; the
  // vines break on leaving the first result page and the game ends on
  // leaving the second.
  inline static const std::vector<std::uint32_t> kIntroPages{1, 2};
  inline static const std::vector<std::uint32_t> kWrongPages{3, 4};
  inline static const std::vector<std::uint32_t> kRightPages{5, 6};
  static constexpr std::uint32_t kBreakPage = 5;
  static constexpr std::uint32_t kEndPage = 6;

  // "weed1" .. "weed6".
  static std::string weedPath(int n) { return kWeedPrefix + std::to_string(n); }

  // While the lock pick is unfound the weeds listen and the vines are whole;
  // once it is found the vines show broken and nothing reacts.
  void enterStart(const Ptr& oldScreen) override;
  // The instructions, while the lock pick is unfound.
  void enterFinish(const Ptr& oldScreen) override;
  // Every weed stops listening.
  void exitStart(const Ptr& newScreen) override;

 protected:
  // Leaving page 5 breaks the vines, leaving page 6 ends the game (the
  // base's hint pages are not used here).
  void handleExamine(std::uint32_t page) override;
  // Taps on the scenery do nothing.
  void onClickBackground(const std::string& path, const rt::gpu::Touch& touch) override;

 private:
  static bool pickFound();
  void onClickRight(const std::string& path);
  void onClickWrong(const std::string& path);

  const std::string _audioPath = kAudioPath;
};
