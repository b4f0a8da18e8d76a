#pragma once
// DoorMinigame: the museum door on the path (docs/physics.md). Three handles
// turn on fixed pivots against three fixed bolts, all read from the layout
// "img/areas/door/doorPhys.amf". When all three stand past their goal
// angles at once, the detective walks into the museum.
//
// Sections: constants; the life cycle; the hooks; the builders; the fields.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/screens/area/area_physics_data.h"
#include "framework/screens/minigames/minigame_screen.h"
#include "runtime/gpu/touch.h"
#include "runtime/physics/physics.h"

class DoorMinigame : public MinigameScreen {
 public:
  // ---- Constants.
  static constexpr const char* kLayoutPath = "img/areas/door/doorPhys.amf";
  static constexpr std::array<const char*, 3> kBolts{"bolt1", "bolt2", "bolt3"};
  static constexpr std::array<const char*, 3> kHandles{"handle1", "handle2", "handle3"};
  // The handle pictures: kHandleImagePrefix + the handle's name.
  static constexpr const char* kHandleImagePrefix = "handles.";
  // "museum door 1.mp3" to "museum door 3.mp3", in _audioPath.
  static constexpr const char* kDoorSound = "museum door";
  // The goal angles, in degrees: handle 1 below, handle 2 below, handle 3
  // above.
  static constexpr double kHandle1Below = 100, kHandle2Below = -70, kHandle3Above = -120;

  static constexpr double kLinearDrag = 0.4, kAngularDrag = 2;
  static constexpr rt::physics::Softness kTouch{0.3, 500, 80000};
  static constexpr int kVelocityIterations = 16, kPositionIterations = 16;
  static constexpr std::uint32_t kIntroLastPage = 3, kWinPage = 5;

  DoorMinigame();

  // The folder of the door's sounds.
  const std::string& audioPath() const { return _audioPath; }

  // Whether the three handles' accumulated angles (radians) open the door.
  static bool isOpen(double handle1, double handle2, double handle3);

  // ---- The life cycle.
  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  // One step of the world, the handle pictures, the win test and the move
  // sound; no animation step or layer render.
  void update() override;

 protected:
  // ---- The hooks.
  // Leaving page 3 makes the screen touchable; leaving page 5 walks into
  // the museum.
  void handleExamine(std::uint32_t page) override;
  void playMoveSound(double speed) override;
  void onMouseDown(rt::Point at);
  void onMouseMove(rt::Point at);
  void onMouseUp();

  // ---- The builders.
  // A static body of the group.
  rt::physics::Body createBolt(const std::string& name);
  // A dynamic body of the group that only turns, pinned to the world at
  // its origin, kept in _handles under its name.
  rt::physics::Body createHandle(const std::string& name);
  // Places the body at the group's origin and angle and adds the group's
  // boxes (centred) and circles. A missing group leaves the body at the
  // origin without shapes (traced).
  void createPhysics(const std::string& name, rt::physics::Body body);
  void drawHandles();

  // ---- Fields.
  std::string _audioPath = "audio/minigames/door/";
  std::unique_ptr<rt::physics::World> _space;
  rt::physics::Joint _touchJoint;
  std::shared_ptr<AreaPhysicsData> _physicsData;
  bool layoutRead_ = false;
  std::map<std::string, rt::physics::Body, std::less<>> _handles;

 private:
  void onTouch(rt::gpu::TouchEvent& event);
  void win();
  void walkIntoMuseum();
};
