#pragma once
// The minigame tests' fixture: a headless stage of the game's shape on the
// manual clock (1024 x 683 pixels, one design unit a pixel, (0, 0) at the
// centre), areas whose files lie in memory, and a game whose game layer
// holds three 64 x 64 images centred on their positions:
//
//   "part"  at (100, 0)
//   "gear"  at (-200, 100)
//   "plate" at (0, -200)     never registered
//
// The table holds the main area "dock" (0, a plain area screen), the game
// "puzzle" (201, parent: the dock), "loose" (202, no parent) and "orphan"
// (203, whose parent 5 has no screen). Touches go through the real pointer
// input: a press, moves and a release, each handled in the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/minigames/minigame_screen.h"
#include "runtime/core/number_format.h"
#include "tests/framework/data/case_tables.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/test_support.h"
#include "tests/support/vrim_fixtures.h"

namespace zmtest {

// A game that opens the base's fields and operations and notes its hooks.
class TestGame : public MinigameScreen {
 public:
  using MinigameScreen::_bounds;
  using MinigameScreen::_currentDraggable;
  using MinigameScreen::_currentDraggablePath;
  using MinigameScreen::_dataLookup;
  using MinigameScreen::_draggables;
  using MinigameScreen::_draggingEnabled;
  using MinigameScreen::_gamePlayer;
  using MinigameScreen::_isMoving;
  using MinigameScreen::_moveXList;
  using MinigameScreen::_positionLookup;
  using MinigameScreen::_startLookup;
  using MinigameScreen::_targetRadius;
  using MinigameScreen::_tweenLookup;
  using MinigameScreen::addDraggable;
  using MinigameScreen::checkForMove;
  using MinigameScreen::endMinigame;
  using MinigameScreen::moveChangingDirection;
  using MinigameScreen::onTouchDraggable;
  using MinigameScreen::removeDraggable;

  // As a puzzle does: the layer is drawn once the entry has prepared it,
  // and the parts are registered once the entry has finished.
  void enterStart(const Ptr& old) override {
    MinigameScreen::enterStart(old);
    renderAll();
  }
  void enterFinish(const Ptr& old) override {
    MinigameScreen::enterFinish(old);
    if (registerParts) registerParts(*this);
  }

  void exitStart(const Ptr& next) override {
    MinigameScreen::exitStart(next);
    if (afterExitStart) afterExitStart();
  }

  void onReleaseDragable(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path) override {
    events.push_back("release " + path);
    MinigameScreen::onReleaseDragable(image, path);
  }
  void onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                   rt::Point target) override {
    events.push_back("hit " + path + " " + rt::numberToString(target.x) + "," + rt::numberToString(target.y));
    MinigameScreen::onHitTarget(image, path, target);
    if (afterHit) afterHit(path);
  }
  void onMissTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path) override {
    events.push_back("miss " + path);
    MinigameScreen::onMissTarget(image, path);
  }
  void playMoveSound(double speed) override { sounds.push_back(speed); }

  // The live point of a part (null when it is not registered).
  std::shared_ptr<rt::Point> position(const std::string& path) const {
    auto it = _positionLookup.find(path);
    return it == _positionLookup.end() ? nullptr : it->second;
  }
  std::shared_ptr<rt::gpu::Image> image(const std::string& path) const {
    return _gamePlayer ? _gamePlayer->getImage(path) : nullptr;
  }

  std::function<void(TestGame&)> registerParts;
  std::function<void()> afterExitStart;
  std::function<void(const std::string& path)> afterHit;
  std::vector<std::string> events;
  std::vector<double> sounds;
};

// The game layer of the fixture game (see the top of this file).
inline std::shared_ptr<AreaVrimData> gameLayers() {
  using namespace vrimtest;
  using rt::Matrix;
  auto data = std::make_shared<AreaVrimData>();
  data->back = clipOf({timelineOf({frame({image(1, "scene", Matrix{16, 0, 0, 12, -512, -384})})}, 1)});
  data->game = clipOf({timelineOf({frame({image(1, "part", Matrix::translation(100, 0), 32, 32),
                                          image(2, "gear", Matrix::translation(-200, 100), 32, 32),
                                          image(3, "plate", Matrix::translation(0, -200), 32, 32)})},
                                  3)});
  return data;
}

class MinigameTest : public CoreFixture {
 protected:
  static constexpr std::uint32_t kDock = 0, kPuzzle = 201, kLoose = 202, kOrphan = 203, kNoScreen = 5;

  MinigameTest() {
    resetAreaStatics();
    AssetManager::setAssetSource(files);
    stage = std::make_unique<AreaStage>(1024, 683, clock);

    areas->addArea(kDock, "dock", std::nullopt, 0, {}, 0);
    areas->main(kNoScreen);
    areas->minigame(kPuzzle, kDock);
    areas->addArea(kLoose, "loose", std::nullopt, 0, {}, 0);
    areas->minigame(kOrphan, kNoScreen);
    GameData::areaList = areas;

    TestGame{};  // the first area screen registers the aliases the files need
    for (const char* name : {"dock", "game201", "loose", "game203"}) writeArea(name);
    dock = std::make_shared<AreaScreen>();
    areas->setScreen(kDock, dock, AreaScreen::TYPE_ALL_IN_ONE);
    game = gameFor(kPuzzle);
  }
  ~MinigameTest() override {
    game.reset();
    dock.reset();
    stage.reset();
    resetAreaStatics();
  }

  // The area's record file and its one atlas (b1 for the scene, f1 to f3
  // for the game layer).
  void writeArea(const std::string& name) {
    const std::string stem = "img/areas/" + name + "/" + name;
    addVrimFile(*files, stem + "Vrim.amf", *gameLayers());
    std::vector<AtlasTexture> textures{{"b1", 0, 0, 64, 64}};
    for (int i = 1; i <= 3; ++i) textures.push_back({"f" + std::to_string(i), 0, 0, 64, 64});
    addAtlas(*files, stem + "Back", 0xFF406080, 64, textures);
  }
  std::shared_ptr<TestGame> gameFor(std::uint32_t areaID) {
    auto screen = std::make_shared<TestGame>();
    areas->setScreen(areaID, screen, AreaScreen::TYPE_ALL_IN_ONE);
    return screen;
  }

  void settle() {
    for (int i = 0; i < 10 && manager().currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
  }
  void push(const std::shared_ptr<AbstractScreen>& screen) {
    manager().pushScreen(screen);
    settle();
  }
  // The game on show, with its parts registered by `parts`.
  void showGame(std::function<void(TestGame&)> parts) {
    game->registerParts = std::move(parts);
    push(game);
    ASSERT_TRUE(game->isRunning);
  }

  // Pointer input at design coordinates, each handled in the next frame.
  void press(double x, double y) {
    stage->driver.pointerDown(x, y);
    runFrames(1);
  }
  void moveTo(double x, double y) {
    stage->driver.pointerMove(x, y);
    runFrames(1);
  }
  void release(double x, double y) {
    stage->driver.pointerUp(x, y);
    runFrames(1);
  }
  // A press on the point, moves to the end point and a release there, one
  // frame each: the image is drawn at its last place before the release.
  void dragTo(rt::Point from, rt::Point to) {
    press(from.x, from.y);
    moveTo(to.x, to.y);
    release(to.x, to.y);
  }

  // A touch of another finger on a game-layer path, given straight to the
  // game as the layer would (the headless input has one pointer).
  void otherFinger(const std::string& path, rt::gpu::TouchPhase phase, rt::Point at) {
    rt::gpu::Touch touch;
    touch.id = 7;
    touch.phase = phase;
    touch.target = game->image(path);
    const rt::Point global = game->_gamePlayer->graphic->localToGlobal(at);
    touch.globalX = global.x;
    touch.globalY = global.y;
    game->onTouchDraggable(path, touch);
  }

  ScreenManager& manager() { return *stage->manager; }

  std::shared_ptr<MemoryAssetSource> files = std::make_shared<MemoryAssetSource>();
  std::shared_ptr<TestAreas> areas = std::make_shared<TestAreas>();
  std::unique_ptr<AreaStage> stage;
  std::shared_ptr<AreaScreen> dock;
  std::shared_ptr<TestGame> game;
};

// Registers "part" and "gear" without targets.
inline void bothParts(TestGame& g) {
  g.addDraggable("part");
  g.addDraggable("gear");
}

}  // namespace zmtest
