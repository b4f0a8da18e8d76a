#pragma once
// HandsMinigame: the museum's display of six gloved hands, out of order. The
// player drags a hand to another of the six slots; it swaps places with the
// hand there. Sixteen orders are accepted: hands 3 and 4 in the middle pair
// of slots, hands 1 and 2 on one end pair, hands 5 and 6 on the other, either
// way round within a pair. Once the gloves clue is found (its marker is on
// the win pages) the display shows solved, with no pages.
//
// Sections: constants; the slots; the life cycle; the hooks; the steps; the
// fields.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"
#include "runtime/core/timers.h"
#include "runtime/core/tween.h"

class HandsMinigame : public MinigameScreen {
 public:
  // ---- Constants.
  static constexpr int HANDS = 6;
  // Hand n (from 1) is the game layer's image HAND_PREFIX + n.
  static constexpr const char* HAND_PREFIX = "hand";
  // The slots' x: slot × SLOT_STEP + SLOT_LEFT.
  static constexpr double SLOT_STEP = 144, SLOT_LEFT = -360;
  // Where a solved display draws its hands, and the y a slide ends on.
  static constexpr double SOLVED_Y = -2, SLIDE_Y = -1;
  static constexpr double SLIDE_SECONDS = 0.3;
  static constexpr double WIN_MS = 1000;
  // The slots of hands 1 to 6 at the start.
  static constexpr std::array<int, HANDS> START_SLOTS{5, 3, 4, 1, 0, 2};
  // The accepted orders: the slots of hands 1 to 6.
  static const std::array<const char*, 16> ACCEPTED_ORDERS;
  static const std::vector<std::uint32_t> INTRO_PAGES, WIN_PAGES;
  // Leaving it hides hands 3 and 4 (the pair the gloves clue takes).
  static constexpr std::uint32_t PAGE_TAKE_GLOVES = 3;
  static constexpr std::array<int, 2> TAKEN_HANDS{3, 4};
  static constexpr const char* AUDIO_PATH = "audio/minigames/hands/";
  // The release sound: SOUND_STEM + 1 to SOUND_VARIANTS + ".mp3".
  static constexpr const char* SOUND_STEM = "boggy claws ";
  static constexpr int SOUND_VARIANTS = 3;

  // The image path of hand n (1 to 6).
  static std::string handPath(int n) { return HAND_PREFIX + std::to_string(n); }
  static double posToX(int slot) { return slot * SLOT_STEP + SLOT_LEFT; }
  // The nearest slot (halves go right), held within 0 to 5.
  static int xToPos(double x);
  static bool isAccepted(const std::string& order);

  // ---- The life cycle.
  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  // Ends the slides and the pending win step; forgets the six hands.
  void exitStart(const Ptr& newScreen) override;
  void update() override;
  // The new area's screen replaces this one with no transition.
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

  // The slots of hands 1 to 6 ("534102" at the start).
  std::string order() const;

 protected:
  // ---- The hooks.
  void handleExamine(std::uint32_t page) override;
  // A grab lands the hands of a swap still sliding.
  void onDraggableMouseDown(const std::string& path, const rt::gpu::Touch& touch) override;
  void onReleaseDragable(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path) override;

  // Slot -> hand path, and hand path -> slot.
  std::map<int, std::string> _handPositions;
  std::map<std::string, int, std::less<>> _handPositionLookup;
  rt::TweenHandle _handTween1, _handTween2;
  double _startY = 0;

 private:
  // ---- The steps.
  void createHand(int n);
  void destroyHand(int n);
  void winGame();
  void showWin();
  // Slides the hand to the slot's x and SLIDE_Y.
  rt::TweenHandle slide(const std::string& path, int slot);
  static void land(rt::TweenHandle& tween);
  static bool gloves();

  rt::TimerHandle winStep_;
};
