#pragma once
// SoundMinigame: the ending's sound-order puzzle. Eight description cards
// stand in eight slots down the left of the screen; a card dragged up or
// down and dropped on a slot swaps places with the card there. Eight
// buttons play the film's sounds. When card n lies in slot n - 1 for every
// n, the win page opens, and leaving it pops the puzzle so that the ending
// goes on. Every entry starts afresh; nothing is recorded.
//
// Sections of the class: constants; the life cycle; the hooks; the helpers;
// the fields.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"
#include "runtime/core/tween.h"

class SoundMinigame : public MinigameScreen {
 public:
  // ---- Constants.
  static constexpr const char* kCardPrefix = "desc";
  static constexpr int kCards = 8;
  // Slot s is centred at y = s × kSlotStep + kFirstSlotY; a card stands at x
  // = kCardX whenever it is grabbed, moved or released.
  static constexpr double kSlotStep = 64;
  static constexpr double kFirstSlotY = -228.65;
  static constexpr double kCardX = -129.2;
  static constexpr double kSlideSeconds = 0.3;
  static constexpr double kWinDelayMs = 1000;
  static constexpr std::uint32_t kWinPage = 6;
  // The slot of card n at index n - 1 on entry.
  static constexpr std::array<int, kCards> kStartSlots{7, 5, 3, 4, 1, 0, 2, 6};
  // The menu bar's case-file button, kept where the art puts it.
  static constexpr const char* kCaseFilesButton = "caseFiles";
  static const std::vector<std::uint32_t>& startPages();

  static std::string cardPath(int n) { return kCardPrefix + std::to_string(n); }
  static double posToY(int slot);
  // The slot nearest to y (halves upward), within 0 to 7.
  static int yToPos(double y);

  // ---- The life cycle.
  // The base's entry; the cards registered in their start slots, the sound
  // buttons listened to, the case-file button unmoved.
  void enterStart(const Ptr& oldScreen) override;
  // The base's arrival, then pages 1 to 5.
  void enterFinish(const Ptr& oldScreen) override;
  // The base's departure; the cards and the button listeners dropped.
  void exitStart(const Ptr& newScreen) override;
  // No new snapshot: the one already taken (the darkened dock, during the
  // ending) shows behind what covers the puzzle.
  void drawToBackground(bool flag = false) override;

  // The card in each slot and the slot of each card.
  const std::array<std::string, kCards>& descPositions() const { return _descPositions; }
  int slotOf(const std::string& card) const;

 protected:
  // ---- The hooks.
  // The hint flags; leaving page 6 pops the puzzle.
  void handleExamine(std::uint32_t page) override;
  // The base's grab; the slides of the last drop end at once; x is held.
  void onDraggableMouseDown(const std::string& path, const rt::gpu::Touch& touch) override;
  // The base's drag; x is held, so the card moves up and down only.
  void onDraggableMouseMove(const std::string& path, const rt::gpu::Touch& touch) override;
  // The base's release, then the swap and the win check.
  void onDraggableMouseUp(const std::string& path, const rt::gpu::Touch& touch) override;

  // ---- The helpers.
  void onClickSound(const std::string& button);
  void winGame();
  void showWin();

  // ---- Fields.
  std::array<std::string, kCards> _descPositions;
  PathMap<int> _descPosLookup;
  // The slide of the dropped card and of the card it displaced.
  rt::TweenHandle _descTween1, _descTween2;

 private:
  void holdX(const std::string& card);
  void putInSlot(const std::string& card, int slot);
  bool solved() const;
  void finishSlides();
};
