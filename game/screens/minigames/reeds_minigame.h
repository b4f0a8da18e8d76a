#pragma once
// ReedsMinigame: twelve reeds by the outside office hide the flippers; the
// player turns each reed aside by circling a finger round its foot. The
// layer is drawn once on arrival and never again while the puzzle shows, so
// every turn is made on the reed's drawn image and stays there.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"

class ReedsMinigame : public MinigameScreen {
 public:
  static constexpr const char* kAudioPath = "audio/minigames/reeds/";
  // The turning sound's stem: "reeds 1.mp3" .. "reeds 3.mp3".
  static constexpr const char* kMoveSound = "reeds";
  static constexpr int kReedCount = 12;
  static constexpr const char* kFlipper = "reeds.flipper";
  // A reed counts as aside once it is turned beyond this either way.
  static constexpr double kAsideAngle = 0.3;
  inline static const std::vector<std::uint32_t> kIntroPages{1};
  inline static const std::vector<std::uint32_t> kWinPages{2};
  static constexpr std::uint32_t kIntroPage = 1;
  static constexpr std::uint32_t kWinPage = 2;

  // "reeds.reed" + n.
  static std::string reedPath(int n) { return "reeds.reed" + std::to_string(n); }
  // The step between two angles brought into -pi .. pi.
  static double wrapStep(double step);
  // The move sound's volume for a step of that length.
  static double moveVolume(double speed) { return 0.1 + speed / 40; }

  // Everything drawn once; the flipper shows while the clue is unfound.
  void enterStart(const Ptr& oldScreen) override;
  // The reeds become draggables; the instructions while the clue is unfound.
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  // Nothing: no animation step, no drawing, no bounds.
  void update() override;

 protected:
  void handleExamine(std::uint32_t page) override;
  // The new area's screen replaces the puzzle at once, without a sound.
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;
  void onDraggableMouseDown(const std::string& path, const rt::gpu::Touch& touch) override;
  // The reed turns with the finger round its position; it does not move.
  void onDraggableMouseMove(const std::string& path, const rt::gpu::Touch& touch) override;
  void onDraggableMouseUp(const std::string& path, const rt::gpu::Touch& touch) override;
  void playMoveSound(double speed) override;

  // The finger's last angle round the held reed's position, in radians.
  double _angle = 0;

 private:
  static bool flippersFound();
  // The touch's angle round the held reed's position.
  double angleOf(const rt::gpu::Touch& touch) const;
  bool allAside() const;
  bool holding(const std::string& path) const {
    return _currentDraggable && _currentDraggablePath && *_currentDraggablePath == path;
  }
};
