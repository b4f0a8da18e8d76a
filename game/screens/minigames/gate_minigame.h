#pragma once
// GateMinigame: the gate at the entrance (docs/physics.md). A chain of seven
// links hangs between two latches whose sliders run along the walls of the
// layout "img/areas/gate/gatePhys.amf". Pulling one latch down and inwards
// far enough opens the gate: the gate video plays, then the crossroads.
//
// Sections: constants; the life cycle; the hooks; building the world; the
// fields.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/area/area_physics_data.h"
#include "framework/screens/minigames/minigame_screen.h"
#include "runtime/gpu/display.h"
#include "runtime/gpu/touch.h"
#include "runtime/physics/physics.h"

class GateMinigame : public MinigameScreen {
 public:
  // ---- Constants.
  static constexpr const char* kLayoutPath = "img/areas/gate/gatePhys.amf";
  static constexpr const char* kLayoutGroup = "gateLayout";
  // The images of the game layer: the latches and "gameplay.link1" to
  // "gameplay.link7".
  static constexpr const char* kLinkLeftImage = "gameplay.linkLeft";
  static constexpr const char* kLinkRightImage = "gameplay.linkRight";
  static constexpr const char* kLinkImagePrefix = "gameplay.link";
  static constexpr int kLinks = 7;
  // "latch 1.mp3" to "latch 3.mp3", one played with this chance a start.
  static constexpr const char* kAudioPath = "audio/minigames/gate/";
  static constexpr const char* kLatchSound = "latch";
  static constexpr double kSoundChance = 0.3;

  static constexpr rt::physics::Vec kGravity{0, 2000};
  static constexpr double kLinearDrag = 0.4, kAngularDrag = 0.5;
  static constexpr rt::physics::Material kHeavy{0, 0.02, 0.02, 10, 0.01};
  static constexpr rt::physics::Material kLight{0, 0.2, 0.2, 0.01, 0.01};
  static constexpr rt::physics::Filter kLatchFilter{1, 0};
  static constexpr rt::physics::Filter kEvenLinkFilter{2, 2};
  static constexpr rt::physics::Filter kOddLinkFilter{4, 4};
  static constexpr rt::physics::Filter kWallFilter{8, 8};
  // A latch: a large circle beside its origin (−60 for the left one, +60
  // for the right); its slider lies 55 outwards.
  static constexpr double kLatchRadius = 75, kLatchCircleOffset = 60;
  static constexpr double kSliderOffset = 55, kSliderRadius = 8;
  // Link boxes (x from −hw to hw, y from top to bottom) and where the next
  // link hangs on each, along its own +y.
  static constexpr double kOddHalfWidth = 5, kOddTop = -5, kOddBottom = 60, kOddNext = 48;
  static constexpr double kEvenHalfWidth = 10, kEvenTop = -20, kEvenBottom = 45, kEvenNext = 33;
  static constexpr rt::physics::Softness kTouch{0.1, 100, 10000};
  static constexpr int kVelocityIterations = 100, kPositionIterations = 200;
  // The back and game layers are shown this much larger, moved down; the
  // menu layer to the left.
  static constexpr double kLayerScale = 1.34, kLayerY = 45, kMenuX = -380;
  static constexpr std::uint32_t kIntroLastPage = 4, kWinPage = 5;

  GateMinigame();

  // Whether the latch origins (game-layer units) open the gate.
  static bool isOpen(rt::physics::Vec left, rt::physics::Vec right);

  // ---- The life cycle.
  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;
  // One step of the world, the pictures from the bodies, the win test and
  // the move sound; no animation step or layer render.
  void update() override;
  // The new area's screen replaces this one, with no transition or sound.
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  // ---- The hooks.
  // Leaving page 4 makes the screen touchable; leaving page 5 plays the
  // gate video (ZMVideos::GATE), which hands over to the crossroads.
  void handleExamine(std::uint32_t page) override;
  void playMoveSound(double speed) override;
  void onMouseDown(rt::Point at);
  void onMouseMove(rt::Point at);
  void onMouseUp();

  // ---- Building the world.
  void buildWorld();
  void buildLatches();
  void buildLinks(const std::vector<std::shared_ptr<rt::gpu::Image>>& images);
  void buildWalls();
  // A body placed as the image is drawn, entered in the lookup with the
  // half turn its picture is drawn with.
  rt::physics::Body bodyAt(const std::shared_ptr<rt::gpu::Image>& image, double turn, double drawnTurn);
  // Moves each drawn image to its body.
  void drawBodies();

  // ---- Fields.
  struct DrawnBody {
    std::shared_ptr<rt::gpu::Image> image;
    rt::physics::Body body;
    // Added to the body's angle when drawn.
    double turn = 0;
  };

  std::unique_ptr<rt::physics::World> _space;
  rt::physics::Body _linkLeft, _linkLeftSlider, _linkRight, _linkRightSlider, _wallBody;
  rt::physics::Joint _touchJoint;
  std::shared_ptr<AreaPhysicsData> _physicsData;
  // Read once per screen: later entries keep the layout (or its absence).
  bool layoutRead_ = false;
  std::vector<DrawnBody> _graphicBodyLookup;
  std::vector<rt::physics::Body> links_;

 private:
  void onTouch(rt::gpu::TouchEvent& event);
  rt::physics::Body sliderOf(rt::physics::Body body) const;
  void win();
};
