#pragma once
// CogsMinigame: the gear puzzle below the treehouse door. The player seats
// four spare cogs on seven pins and turns the handle cog; every cog that
// meshes turns with it, and once the small latch cog passes its trigger
// angle the door opens and the puzzle leads into the treehouse.
//
// The puzzle replaces the area screen's per-frame work: its layers are
// drawn once on entry and the cog pictures then change only through
// Cog::updateGraphic, as touches arrive.
//
// Sections of the class: constants; the life cycle; the handle; the spares;
// the door; the fields.
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"
#include "game/screens/minigames/cogs/cog.h"
#include "game/screens/minigames/cogs/pin.h"
#include "runtime/core/tween.h"

class CogsMinigame : public MinigameScreen {
 public:
  // ---- Constants.

  // Radii of the small and large cogs and of the latch.
  static constexpr double SMALL = 53.5;
  static constexpr double LARGE = 88;
  static constexpr double LATCH = 40;

  // One cog of the board: its picture's path in the game layer, its radius,
  // whether the player drags it.
  struct CogRow {
    const char* path;
    double radius;
    bool spare;
  };
  // The cogs in the order made, which is the order a spin works through.
  static constexpr CogRow kCogs[] = {
      {"cog1", LARGE, false},     {"cog2", SMALL, false},  {"cog3", SMALL, false},
      {"cog4", SMALL, false},     {"spare1", SMALL, true}, {"spare2", SMALL, true},
      {"spare3", LARGE, true},    {"spare4", LARGE, true}, {"handleCog", LARGE, false},
      {"latchCog", LATCH, false},
  };
  static constexpr const char* kHandlePath = "handleCog";
  static constexpr const char* kLatchPath = "latchCog";
  // The pins as the board lists them, then the shift that moves every one.
  static constexpr rt::Point kPinsListed[] = {{185.15, -95.65}, {292.15, -168.05}, {125.9, -20.75},
                                              {279.35, -40.65}, {378.1, -65.6},    {219.8, 74},
                                              {382, 68.35}};
  static constexpr rt::Point kPinShift{29, -35};
  // The handle's and the latch's limits, and the latch angle that opens the door.
  static constexpr double kHandleMin = 0, kHandleMax = std::numbers::pi / 2;
  static constexpr double kLatchMin = -0.1, kLatchMax = 1.2, kLatchTrigger = 0.9;
  // A turn that goes through sounds when a random number is above this.
  static constexpr double kTurnSoundChance = 0.7;
  // A jammed handle's picture jumps by this many radians.
  static constexpr double kRattleRadians = 3;
  // A rejected spare slides home over this, quadratic ease in and out.
  static constexpr double kMoveBackSeconds = 0.3;
  // The pages shown on entry, and the page of the open door.
  static constexpr std::uint32_t kIntroPages[] = {1, 2, 3};
  static constexpr std::uint32_t kOpenPage = 4;

  // Sounds, in _audioPath.
  static constexpr const char* kAudioPath = "audio/minigames/cogs/";
  static constexpr const char* kTurningSound = "COGS TURNING.mp3";
  static constexpr const char* kPutDownSounds[] = {"cog put down 1.mp3", "cog put down 2.mp3",
                                                   "cog put down 3.mp3"};
  static constexpr const char* kDoorhandleOpen = "treehouse doorhandle 1.mp3";
  static constexpr const char* kDoorhandleForward = "treehouse doorhandle 2.mp3";
  static constexpr const char* kDoorhandleBack = "treehouse doorhandle 3.mp3";

  CogsMinigame() = default;
  ~CogsMinigame() override;

  // ---- The life cycle.

  // The base, the game layer touchable, every layer drawn once; then the
  // pins, the cogs, the limits and the listeners.
  void enterStart(const Ptr& oldScreen) override;
  // The base, then the intro pages.
  void enterFinish(const Ptr& oldScreen) override;
  // The base, then every listener off, the board forgotten and every
  // return slide stopped.
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;
  // Nothing: the pictures change only as touches arrive.
  void update() override;
  // This screen is replaced by the new area's, with no transition.
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  // Leaving the open door's page marks the puzzle solved and goes up into
  // the treehouse.
  void handleExamine(std::uint32_t page) override;

  // ---- The handle.
  // The handle points at the finger: the whole train turns, or it rattles.
  void onHandleMove(const rt::gpu::Touch& touch);
  void rattle(double a);

  // ---- The spares.
  void onCogMouseDown(Cog& cog);
  void onCogMove(const rt::gpu::Touch& touch);
  void onCogMouseUp();
  // The free pin nearest the spare's centre, closer than the spare's own
  // radius; the earlier pin on a tie; none.
  std::shared_ptr<Pin> checkForPin(const Cog& cog) const;
  void moveBack(Cog& cog);

  // ---- The door.
  void onOpenLatch();

  // ---- Fields.
  Cog::List _cogs;
  std::vector<std::shared_ptr<Pin>> _pins;
  std::map<const rt::gpu::DisplayObject*, Cog*> _imageCogLookup;
  Cog* _handleCog = nullptr;
  Cog* _latchCog = nullptr;
  Cog* _movingCog = nullptr;
  bool _touchingHandle = false;
  bool _latchClockwise = false;
  // The return slide of each spare on its way home.
  std::map<const Cog*, rt::TweenHandle> _moveBackTweens;
  std::string _audioPath = kAudioPath;

 private:
  void addCog(const CogRow& row);
  void onScreenTouch(rt::gpu::TouchEvent& e);
  void playSound(const std::string& name) const;
  void stopMoveBacks();
  void dropBoard();

  // The cogs _cogs points at.
  std::vector<std::unique_ptr<Cog>> cogStore_;
  // The cogs still to turn of the spin under way (kept for its capacity).
  Cog::List unspun_;
};
