#pragma once
// PadlockMinigame: the combination lock on the protest tent. An ordinary
// area screen for the hotspot pages of its examine grid, with a padlock of
// four number wheels drawn on the vector display list above the GPU layers.
// The padlock shows once page 6 has been left on this screen instance;
// after every snap of a wheel the four digits are compared with the
// combination, and the right code opens the tent close-up.
#include <array>
#include <cstdint>
#include <memory>

#include "framework/screens/minigames/minigame_screen.h"
#include "game/screens/minigames/padlock/padlock_number.h"
#include "runtime/display/movie_clip.h"

class PadlockMinigame : public MinigameScreen {
 public:
  // The padlock's movie in the vector-puzzle folder, loaded under this key.
  static constexpr const char* MOVIE_STEM = "padlock";
  static constexpr const char* MOVIE_KEY = "game";
  static constexpr const char* kCombinationName = "combination";
  static constexpr std::array<const char*, 4> kWheelNames{"num1", "num2", "num3", "num4"};
  // The digits every entry starts on, wheel 1 to 4.
  static constexpr std::array<int, 4> kStartDigits{9, 0, 1, 2};
  // The case's combination, wheel 1 to 4. Page 6 of the padlock's examine
  // box shows it.
  static constexpr std::array<int, 4> COMBINATION{3, 8, 5, 6};
  // Leaving this page shows the padlock.
  static constexpr std::uint32_t kPadlockPage = 6;
  static constexpr const char* kTentOpenSound = "audio/minigames/padlock/TENT OPENING SFX.mp3";

  PadlockMinigame() = default;
  ~PadlockMinigame() override;

  // The movie's path: the movie folder, the vector-puzzle folder, the stem.
  static std::string moviePath();

  // Queues the padlock's movie, then the area's own files.
  void load() override;
  // The base, then the padlock on the vector view layer with its wheels on
  // the start digits, hidden until page 6 has been left.
  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  // The base, then the wheels destroyed and the padlock given back to its
  // movie (which takes it off the vector view layer).
  void exitFinish(const Ptr& newScreen) override;
  // This screen is replaced by the new area's, with no transition.
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

  // The four digits shown, wheel 1 to 4 (0 for a wheel that is missing).
  std::array<int, 4> digits() const;

 protected:
  void handleExamine(std::uint32_t page) override;

  std::unique_ptr<PadlockNumber> _number1, _number2, _number3, _number4;
  std::shared_ptr<rt::display::MovieClip> padlock_;
  // Lives as long as the screen object; not saved.
  bool _showingPadlock = false;

 private:
  // The test after every snap: the right code opens the tent.
  void checkNumbers();
  std::array<std::unique_ptr<PadlockNumber>*, 4> wheels() {
    return {&_number1, &_number2, &_number3, &_number4};
  }
};
