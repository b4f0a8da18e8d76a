// The gear puzzle's screen on a headless stage: the board made from the
// game layer, a spare seated on a pin, one released away from the pins or
// over another cog sliding home, two spares sliding when the screen
// leaves, the handle's turn and rattle, and the open door leading into the
// treehouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "game/screens/minigames/cogs/cogs_minigame.h"
#include "game/zm_areas.h"
#include "tests/framework/data/case_tables.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/recording_mixer.h"
#include "tests/support/test_support.h"
#include "tests/support/vrim_fixtures.h"

namespace zmtest {
namespace {

using rt::Point;

// The board of the tests: the handle at the origin drives a small cog that
// drives the latch (two meshes); a second small cog stands far off. Pin 3
// (154.9, -55.75) is free for the spares.
struct Placed {
  const char* path;
  Point at;
  double side;  // the picture's size, centred on its place
};
const Placed kBoard[] = {
    {"cog1", {-400, 250}, 176},    {"cog2", {133.5, -300}, 107},
    {"cog3", {-250, 250}, 107},    {"cog4", {338.35, -75.65}, 107},
    {"spare1", {-400, -250}, 107}, {"spare2", {-250, -250}, 107},
    {"spare3", {-400, 60}, 176},   {"spare4", {-200, 60}, 176},
    {"handleCog", {0, -300}, 176}, {"latchCog", {133.5 + 85.5, -300}, 80},
};

class TestCogs : public CogsMinigame {
 public:
  using CogsMinigame::_cogs;
  using CogsMinigame::_handleCog;
  using CogsMinigame::_latchClockwise;
  using CogsMinigame::_latchCog;
  using CogsMinigame::_moveBackTweens;
  using CogsMinigame::_pins;
  using CogsMinigame::checkForPin;
  using CogsMinigame::handleExamine;

  Cog* cog(const std::string& path) const {
    for (Cog* c : _cogs)
      if (c->graphic && c->graphic == _gamePlayer->getImage(path)) return c;
    return nullptr;
  }
};

class Cogs : public CoreFixture {
 protected:
  static constexpr std::uint32_t kBridge = ZMAreas::ID_AREA_H_Bridge, kPuzzle = ZMAreas::ID_MINIGAME_Cogs,
                                 kTreehouse = ZMAreas::ID_AREA_K_Treehouse;

  Cogs() {
    resetAreaStatics();
    AssetManager::setAssetSource(files);
    stage = std::make_unique<AreaStage>(1024, 683, clock);
    areas->main(kBridge);
    areas->main(kTreehouse);
    areas->minigame(kPuzzle, kBridge);
    GameData::areaList = areas;
    game = std::make_shared<TestCogs>();  // registers the aliases the files need
    writeArea("area" + std::to_string(kBridge), false);
    writeArea("area" + std::to_string(kTreehouse), false);
    writeArea("game" + std::to_string(kPuzzle), true);
    for (const char* name :
         {"COGS TURNING.mp3", "cog put down 1.mp3", "cog put down 2.mp3", "cog put down 3.mp3",
          "treehouse doorhandle 1.mp3", "treehouse doorhandle 2.mp3", "treehouse doorhandle 3.mp3"}) {
      const std::string path = std::string(CogsMinigame::kAudioPath) + name;
      files->files[path] = path;
    }
    bridge = std::make_shared<AreaScreen>();
    treehouse = std::make_shared<AreaScreen>();
    areas->setScreen(kBridge, bridge, AreaScreen::TYPE_ALL_IN_ONE);
    areas->setScreen(kTreehouse, treehouse, AreaScreen::TYPE_ALL_IN_ONE);
    areas->setScreen(kPuzzle, game, AreaScreen::TYPE_ALL_IN_ONE);
  }
  ~Cogs() override {
    game.reset();
    bridge.reset();
    treehouse.reset();
    stage.reset();
    resetAreaStatics();
  }

  void writeArea(const std::string& name, bool withBoard) {
    using namespace vrimtest;
    AreaVrimData data;
    data.back = clipOf({timelineOf({frame({image(1, "scene", rt::Matrix{16, 0, 0, 12, -512, -384})})}, 1)});
    std::vector<AtlasTexture> textures{{"b1", 0, 0, 64, 64}};
    if (withBoard) {
      // Image ids are ranks in the atlas's numbered textures: f0 is id 0.
      std::vector<LayerPtr> layers;
      int id = 0;
      for (const Placed& p : kBoard) {
        layers.push_back(image(id, p.path, rt::Matrix::translation(p.at.x, p.at.y), p.side / 2, p.side / 2));
        textures.push_back(
            {"f" + std::to_string(id), 0, 0, static_cast<int>(p.side), static_cast<int>(p.side)});
        ++id;
      }
      data.game = clipOf({timelineOf({frame(layers)}, static_cast<std::int32_t>(layers.size()))});
    }
    const std::string stem = "img/areas/" + name + "/" + name;
    addVrimFile(*files, stem + "Vrim.amf", data);
    addAtlas(*files, stem + "Back", 0xFF406080, 256, textures);
  }

  void settle() {
    for (int i = 0; i < 10 && manager().currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
  }
  void showGame() {
    manager().pushScreen(game);
    settle();
    ASSERT_TRUE(game->isRunning);
    ASSERT_EQ(game->_cogs.size(), std::size(CogsMinigame::kCogs));
  }
  void press(Point p) {
    stage->driver.pointerDown(p.x, p.y);
    runFrames(1);
  }
  void moveTo(Point p) {
    stage->driver.pointerMove(p.x, p.y);
    runFrames(1);
  }
  void release(Point p) {
    stage->driver.pointerUp(p.x, p.y);
    runFrames(1);
  }
  void drag(Point from, Point to) {
    press(from);
    moveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
    moveTo(to);
    release(to);
  }
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& play : sound.mixer->plays) out.push_back(play->soundText());
    return out;
  }
  static std::string cogsSound(const char* name) { return std::string(CogsMinigame::kAudioPath) + name; }

  ScreenManager& manager() { return *stage->manager; }

  FakeSoundService sound;
  std::shared_ptr<MemoryAssetSource> files = std::make_shared<MemoryAssetSource>();
  std::shared_ptr<TestAreas> areas = std::make_shared<TestAreas>();
  std::unique_ptr<AreaStage> stage;
  std::shared_ptr<AreaScreen> bridge, treehouse;
  std::shared_ptr<TestCogs> game;
};

const Point kPin3{154.9, -55.75};

TEST_F(Cogs, entryBuildsTheBoardFromTheArtWithThePinsShiftedAndFree) {
  showGame();
  ASSERT_EQ(game->_pins.size(), 7u);
  EXPECT_DOUBLE_EQ(game->_pins[0]->x, 214.15);
  EXPECT_DOUBLE_EQ(game->_pins[0]->y, -130.65);
  EXPECT_DOUBLE_EQ(game->_pins[6]->x, 411);
  EXPECT_DOUBLE_EQ(game->_pins[6]->y, 33.35);
  for (const auto& pin : game->_pins) EXPECT_FALSE(pin->occupied);
  Cog* spare = game->cog("spare3");
  ASSERT_TRUE(spare);
  EXPECT_EQ(spare->radius, CogsMinigame::LARGE);
  EXPECT_EQ(spare->x, -400);
  EXPECT_EQ(spare->y, 60);
  EXPECT_EQ(game->_cogs[8], game->_handleCog) << "the table's order";
  EXPECT_EQ(game->_handleCog->maxAngle, CogsMinigame::kHandleMax);
  EXPECT_EQ(game->_latchCog->minAngle, -0.1);
}

TEST_F(Cogs, aSpareDroppedNearAFreePinIsSeatedAndSounds) {
  showGame();
  drag({-250, -250}, {kPin3.x + 20, kPin3.y + 10});
  Cog* spare = game->cog("spare2");
  EXPECT_EQ(spare->x, kPin3.x);
  EXPECT_EQ(spare->y, kPin3.y);
  EXPECT_EQ(spare->graphic->x(), kPin3.x);
  ASSERT_TRUE(spare->pin);
  EXPECT_TRUE(spare->pin->occupied);
  EXPECT_EQ(spare->pin, game->_pins[2]);
  ASSERT_FALSE(sounds().empty());
  EXPECT_TRUE(sounds().back().starts_with(cogsSound("cog put down "))) << sounds().back();

  // Picked up again, the pin is free for the next spare.
  press(kPin3);
  EXPECT_FALSE(game->_pins[2]->occupied);
  release(kPin3);
  EXPECT_TRUE(game->_pins[2]->occupied);
}

TEST_F(Cogs, aSpareLetGoAwayFromThePinsOrOverAnotherCogSlidesHomeUntouchable) {
  struct Case {
    const char* what;
    Point dropAt;
  };
  const Case cases[] = {
      {"away from every pin", {0, 100}},
      {"on pin 4 but over a fixed cog", {308.35, -75.65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    showGame();
    Cog* spare = game->cog("spare1");
    drag({-400, -250}, c.dropAt);
    EXPECT_FALSE(spare->pin);
    EXPECT_EQ(spare->x, -400) << "the cog is home at once";
    EXPECT_EQ(spare->y, -250);
    EXPECT_FALSE(spare->graphic->touchable()) << "while it slides";
    EXPECT_NE(spare->graphic->x(), -400) << "the picture slides";
    runFrames(10);
    EXPECT_EQ(spare->graphic->x(), -400);
    EXPECT_EQ(spare->graphic->y(), -250);
    EXPECT_TRUE(spare->graphic->touchable());
    EXPECT_TRUE(game->_moveBackTweens.empty());
    for (const auto& pin : game->_pins) EXPECT_FALSE(pin->occupied);
    // Back to the bridge: popped once the bridge lies below.
    if (manager().stackLength() > 1)
      manager().popScreen();
    else
      manager().replaceScreen(bridge);
    settle();
  }
}

TEST_F(Cogs, theNearerOfTwoFreePinsWinsAndATieGoesToTheFirstListed) {
  showGame();
  Cog* spare = game->cog("spare3");  // large: pins 1, 3 and 4 are all in reach of its centre
  const Point pin1{214.15, -130.65};
  // Nearer pin 1 than pin 3.
  spare->x = pin1.x - 10, spare->y = pin1.y + 10;
  EXPECT_EQ(game->checkForPin(*spare), game->_pins[0]);
  // Half-way between pins 1 and 3: the first listed.
  spare->x = (pin1.x + kPin3.x) / 2, spare->y = (pin1.y + kPin3.y) / 2;
  EXPECT_EQ(game->checkForPin(*spare), game->_pins[0]);
  game->_pins[0]->occupied = true;
  EXPECT_EQ(game->checkForPin(*spare), game->_pins[2]) << "an occupied pin is passed over";
  // Exactly its radius from pin 3 and farther from every other: refused.
  spare->x = kPin3.x - CogsMinigame::LARGE, spare->y = kPin3.y;
  EXPECT_EQ(game->checkForPin(*spare), nullptr);
}

TEST_F(Cogs, twoSparesStillSlidingWhenTheScreenLeavesAreBothStopped) {
  showGame();
  drag({-400, -250}, {0, 100});
  drag({-250, -250}, {0, 150});
  ASSERT_EQ(game->_moveBackTweens.size(), 2u);
  auto first = game->cog("spare1")->graphic, second = game->cog("spare2")->graphic;
  manager().replaceScreen(bridge);
  settle();
  const double x1 = first->x(), x2 = second->x();
  runFrames(20);
  EXPECT_EQ(first->x(), x1) << "no slide goes on after the screen has left";
  EXPECT_EQ(second->x(), x2);
  EXPECT_FALSE(first->touchable());
  EXPECT_FALSE(second->touchable());
  EXPECT_TRUE(game->_moveBackTweens.empty());
  EXPECT_TRUE(game->_cogs.empty());
}

TEST_F(Cogs, theHandleTurnsTheTrainTowardsTheFingerAndRattlesAtItsLimit) {
  showGame();
  Cog* handle = game->_handleCog;
  Cog* latch = game->_latchCog;
  Cog* small = game->cog("cog2");
  // Grab the handle right of its centre, then move the finger a little
  // clockwise (down, since y points down).
  press({60, -300});
  moveTo({60, -300 + 60 * std::tan(0.2)});
  EXPECT_NEAR(handle->angle, 0.2, 1e-9);
  EXPECT_NEAR(small->angle, -0.2 * CogsMinigame::LARGE / CogsMinigame::SMALL, 1e-9);
  EXPECT_NEAR(latch->angle, 0.2 * CogsMinigame::LARGE / CogsMinigame::LATCH, 1e-9);
  EXPECT_NEAR(latch->graphic->rotation(), latch->angle, 1e-9);
  EXPECT_EQ(game->cog("cog3")->angle, 0) << "a cog that meshes with nothing stays";

  // Below 0: the train turns back to the handle's limit, and the failed
  // turn rattles anticlockwise.
  sound.mixer->plays.clear();
  moveTo({60, -300 - 60 * std::tan(0.3)});
  EXPECT_EQ(handle->angle, 0);
  EXPECT_NEAR(latch->angle, 0, 1e-12);
  EXPECT_TRUE(game->_latchClockwise);
  EXPECT_NEAR(std::cos(handle->graphic->rotation()), std::cos(-3.0), 1e-9) << "the picture jumps 3 radians";
  EXPECT_NEAR(std::sin(handle->graphic->rotation()), std::sin(-3.0), 1e-9);
  EXPECT_EQ(sounds(), (std::vector<std::string>{cogsSound("treehouse doorhandle 3.mp3")}));
  moveTo({60, -300 - 60 * std::tan(0.4)});
  EXPECT_EQ(sounds().size(), 1u) << "the same way again is silent";
  release({60, -300});
}

TEST_F(Cogs, turningTheLatchPastItsTriggerOpensTheDoorOnceAndLeavingPageFourGoesUpToTheTreehouse) {
  showGame();
  Cog* latch = game->_latchCog;
  press({60, -300});
  // The latch turns 2.2 times the handle: 0.42 of the handle passes 0.9.
  moveTo({60 * std::cos(0.2), -300 + 60 * std::sin(0.2)});
  moveTo({60 * std::cos(0.42), -300 + 60 * std::sin(0.42)});
  EXPECT_GT(latch->angle, 0.9);
  const auto heard = sounds();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), cogsSound("treehouse doorhandle 1.mp3")), 1);
  EXPECT_FALSE(latch->triggerCallback);
  moveTo({60 * std::cos(0.6), -300 + 60 * std::sin(0.6)});
  EXPECT_NEAR(game->_handleCog->angle, 0.42, 1e-9) << "the opening lets go of the handle";
  release({0, 0});
  // Grabbed again and turned further: the latch stops at 1.2, and the door
  // does not open twice.
  press({60, -300});
  moveTo({60 * std::cos(1.2), -300 + 60 * std::sin(1.2)});
  EXPECT_EQ(latch->angle, 1.2);
  release({0, 0});
  const auto after = sounds();
  EXPECT_EQ(std::count(after.begin(), after.end(), cogsSound("treehouse doorhandle 1.mp3")), 1);

  EXPECT_FALSE(areas->byID(kPuzzle)->hasSolved);
  game->handleExamine(CogsMinigame::kOpenPage);
  settle();
  EXPECT_TRUE(areas->byID(kPuzzle)->hasSolved);
  EXPECT_EQ(manager().currentScreen(), treehouse);
}

}  // namespace
}  // namespace zmtest
