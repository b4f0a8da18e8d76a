#pragma once
// BinMinigame: the costume designs lie under the rubbish of the cafe's bin.
// The player drags the thirteen pieces away from the middle, or taps the
// designs as soon as they show, and finds them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"

class BinMinigame : public MinigameScreen {
 public:
  static constexpr const char* kAudioPath = "audio/minigames/bin/";
  // The drag sound's stem: "trash move 1.mp3" .. " 3.mp3".
  static constexpr const char* kMoveSound = "trash move";
  static constexpr int kPieceCount = 13;
  static constexpr const char* kDesign = "costumeDesign";
  // A piece lying this far from the middle when the puzzle opens (its
  // position) is out of the way already; a dropped one is out of the way
  // when its middle (position plus half its size) lies this far out.
  static constexpr double kStartClearRadius = 300;
  static constexpr double kDropClearRadius = 200;
  // The designs rise this far when tapped, and this far (out of sight) once found.
  static constexpr double kDesignLift = 200;
  static constexpr double kDesignAway = 1500;
  static constexpr double kBoundsLeft = -450, kBoundsTop = -330, kBoundsWidth = 900, kBoundsHeight = 660;
  inline static const std::vector<std::uint32_t> kIntroPages{1};
  inline static const std::vector<std::uint32_t> kFoundPages{2, 3};
  static constexpr std::uint32_t kFoundPage = 3;

  // "trash.trash" + n.
  static std::string piecePath(int n) { return "trash.trash" + std::to_string(n); }
  // A piece's data record.
  struct PieceData {
    int id = 0;
  };

  BinMinigame();

  // The designs show while the clue is unfound; everything is drawn.
  void enterStart(const Ptr& oldScreen) override;
  // The pieces become draggables, each cleared when it starts far out; the
  // instructions while the clue is unfound.
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;

  // Per piece id 1 to 13 (index 0 unused): whether it is out of the way.
  const std::array<bool, kPieceCount + 1>& checkList() const { return _checkList; }

 protected:
  // A tap on the uncovered designs lifts them and opens the finding pages.
  void onTouchDraggable(const std::string& path, const rt::gpu::Touch& touch) override;
  // Every drop tells again whether the piece is out of the way.
  void onDraggableMouseUp(const std::string& path, const rt::gpu::Touch& touch) override;
  void playMoveSound(double speed) override;
  void handleExamine(std::uint32_t page) override;
  // The new area's screen replaces the puzzle at once, without a sound.
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

  std::array<bool, kPieceCount + 1> _checkList{};
  // What the check list must equal for the designs to be uncovered.
  std::array<bool, kPieceCount + 1> _trueList{};

 private:
  static bool designsFound();
  // Moves the designs up by that much from where the art puts them.
  void liftDesign(double by);
  int pieceID(const std::string& path) const;
  bool allCleared() const;

  const std::string _audioPath = kAudioPath;
};
