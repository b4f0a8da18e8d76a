// Grabbing, dragging and releasing parts of the game layer: the held look,
// targets and the return home, the touches that are passed over, and a part
// held or returning when it is removed or the screen leaves.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/framework/screens/minigames/minigame_fixture.h"

namespace zmtest {
namespace {

using rt::Point;

constexpr int kReturnFrames = 18;  // 0.6 s at 30 frames a second

class Drag : public MinigameTest {
 protected:
  // A return started in the release frame (its first step) has 0.6 s to
  // go: it is short of home 17 frames in, home after 18 (to the clock's
  // rounding of the frames' steps), and exactly home once it has ended.
  void expectHomeAfterTheRest(const std::string& path, Point home, int framesRun = 1) {
    runFrames(kReturnFrames - 1 - framesRun);
    const Point before = *game->position(path);
    EXPECT_GT(std::abs(before.x - home.x) + std::abs(before.y - home.y), 1e-3)
        << "short of home at 17 frames";
    runFrames(1);
    EXPECT_NEAR(game->position(path)->x, home.x, 1e-9);
    EXPECT_NEAR(game->position(path)->y, home.y, 1e-9);
    runFrames(1);
    EXPECT_EQ(*game->position(path), home);
    EXPECT_FALSE(game->_tweenLookup.contains(path)) << "the finished return is forgotten";
  }
};

TEST_F(Drag, aGrabEnlargesTintsAndRaisesThePartAndTheReleaseRestoresItsLook) {
  showGame([](TestGame& g) {
    g.addDraggable("part", std::nullopt, {}, true);
    g.addDraggable("gear");
  });
  const auto& layer = *game->_gamePlayer->graphic;
  auto part = game->image("part");
  ASSERT_TRUE(part);
  const int before = layer.childIndex(*part);
  ASSERT_LT(before, static_cast<int>(layer.numChildren()) - 1) << "the part starts below a sibling";

  press(100, 0);
  runFrames(2);  // the layer draws it again: the look lasts
  EXPECT_EQ(game->_currentDraggablePath, "part");
  EXPECT_DOUBLE_EQ(part->scaleX(), 1.04);
  EXPECT_DOUBLE_EQ(part->scaleY(), 1.04);
  EXPECT_EQ(part->color(), 0xD6D6D6u);
  EXPECT_EQ(layer.childIndex(*part), static_cast<int>(layer.numChildren()) - 1) << "raised to the top";

  release(100, 0);
  runFrames(1);
  EXPECT_FALSE(game->_currentDraggablePath);
  EXPECT_FALSE(game->_currentDraggable);
  EXPECT_DOUBLE_EQ(part->scaleX(), 1);
  EXPECT_DOUBLE_EQ(part->scaleY(), 1);
  EXPECT_EQ(part->color(), 0xFFFFFFu);

  // A part that does not move to the top keeps its place among its siblings.
  auto gear = game->image("gear");
  const int gearAt = layer.childIndex(*gear);
  press(-200, 100);
  EXPECT_EQ(layer.childIndex(*gear), gearAt);
  release(-200, 100);
}

TEST_F(Drag, thePartFollowsTheTouchByItsGrabOffsetAndIsDrawnThere) {
  showGame(bothParts);
  press(110, 20);  // 10 right of and 20 below the part's position
  moveTo(160, -30);
  EXPECT_EQ(*game->position("part"), (Point{150, -50}));
  moveTo(40, 70);
  EXPECT_EQ(*game->position("part"), (Point{30, 50}));
  EXPECT_EQ(game->image("part")->x(), 30) << "drawn at the live point";
  EXPECT_EQ(game->image("part")->y(), 50);
  release(40, 70);
  runFrames(3);
  EXPECT_EQ(*game->position("part"), (Point{30, 50})) << "no targets: it stays where it was dropped";
  EXPECT_EQ(game->events, std::vector<std::string>{"release part"});
  EXPECT_EQ(*game->position("gear"), (Point{-200, 100})) << "the other part stayed";
}

TEST_F(Drag, aReleaseDecidesByTheStrictRadiusAndTheFirstTargetInTheList) {
  struct Case {
    const char* name;
    std::vector<Point> targets;
    Point dropAt;
    std::string event;
  };
  const Case cases[] = {
      {"exactly 50 away misses", {{0, 0}}, {30, 40}, "miss part"},
      {"just inside 50 hits", {{0, 0}}, {30, 39.9}, "hit part 0,0"},
      {"within 50 of two: the first", {{-100, 0}, {-20, 0}, {-30, 10}}, {-25, 5}, "hit part -20,0"},
      {"an empty list misses", {}, {0, 0}, "miss part"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game = gameFor(kPuzzle);
    showGame([&](TestGame& g) { g.addDraggable("part", c.targets); });
    dragTo({100, 0}, c.dropAt);
    EXPECT_EQ(game->events, std::vector<std::string>{c.event});
    manager().clear();
  }
}

TEST_F(Drag, aMissedPartGoesHomeInSixTenthsOfASecondEasedInAndOut) {
  showGame([](TestGame& g) { g.addDraggable("part", std::vector<Point>{{0, 0}}); });
  dragTo({100, 0}, {30, 40});  // the release frame is the return's first
  ASSERT_EQ(game->events, std::vector<std::string>{"miss part"});
  const Point dropped{30, 40}, home{100, 0};
  // Quadratic in and out: slow at first, half-way at the half time.
  const Point first = *game->position("part");
  EXPECT_LT(first.x - dropped.x, (home.x - dropped.x) / kReturnFrames);
  runFrames(kReturnFrames / 2 - 1);
  EXPECT_NEAR(game->position("part")->x, 65, 1e-9);
  EXPECT_NEAR(game->position("part")->y, 20, 1e-9);
  expectHomeAfterTheRest("part", home, kReturnFrames / 2);
  runFrames(1);
  EXPECT_EQ(game->image("part")->x(), 100) << "drawn at home";
}

TEST_F(Drag, grabbingDuringTheReturnStopsItThereAndAReleaseAwayStartsAFreshReturn) {
  showGame([](TestGame& g) { g.addDraggable("part", std::vector<Point>{{-300, -200}}); });
  dragTo({100, 0}, {-100, 0});
  runFrames(5);
  const Point caught = *game->position("part");
  ASSERT_GT(caught.x, -100);
  ASSERT_LT(caught.x, 100);

  // The part is drawn where it was a frame ago: grab it there.
  const Point drawn{game->image("part")->x(), game->image("part")->y()};
  press(drawn.x, drawn.y);
  EXPECT_TRUE(game->_tweenLookup.empty());
  const Point held = *game->position("part");
  runFrames(10);
  EXPECT_EQ(held, caught) << "the return stopped where it was";
  EXPECT_EQ(*game->position("part"), held);

  // A release away from the target: a whole 0.6 s from the new place.
  moveTo(drawn.x, drawn.y + 100);
  release(drawn.x, drawn.y + 100);
  EXPECT_EQ(game->events, (std::vector<std::string>{"miss part", "miss part"}));
  expectHomeAfterTheRest("part", {100, 0});
  EXPECT_DOUBLE_EQ(game->image("part")->scaleX(), 1);
  EXPECT_EQ(game->image("part")->color(), 0xFFFFFFu);
}

TEST_F(Drag, touchesTheBaseDoesNotTakeArePassedOver) {
  struct Case {
    const char* name;
    Point pressAt;
    bool draggingEnabled;
  };
  const Case cases[] = {
      {"an image that is not registered", {0, -200}, true},
      {"a part while dragging is off", {100, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game = gameFor(kPuzzle);
    showGame(bothParts);
    game->_draggingEnabled = c.draggingEnabled;
    const Point plate{game->image("plate")->x(), game->image("plate")->y()};
    dragTo(c.pressAt, {c.pressAt.x + 80, c.pressAt.y + 60});
    EXPECT_FALSE(game->_currentDraggablePath);
    EXPECT_TRUE(game->events.empty());
    EXPECT_EQ(*game->position("part"), (Point{100, 0}));
    EXPECT_EQ(game->image("plate")->x(), plate.x);
    EXPECT_EQ(game->image("plate")->y(), plate.y);
    EXPECT_EQ(game->image("part")->color(), 0xFFFFFFu);
    manager().clear();
  }
}

TEST_F(Drag, aSecondGrabWhileAPartIsHeldIsIgnored) {
  showGame([](TestGame& g) {
    g.addDraggable("part", std::vector<Point>{{400, 300}});
    g.addDraggable("gear", std::vector<Point>{{400, 300}});
  });
  press(100, 0);
  moveTo(120, 10);
  // Another finger lands on the gear, moves and lifts.
  otherFinger("gear", rt::gpu::TouchPhase::Began, {-200, 100});
  otherFinger("gear", rt::gpu::TouchPhase::Moved, {-150, 150});
  runFrames(1);
  EXPECT_EQ(game->_currentDraggablePath, "part");
  EXPECT_EQ(*game->position("gear"), (Point{-200, 100})) << "the gear does not move";
  EXPECT_EQ(game->image("gear")->color(), 0xFFFFFFu);
  EXPECT_DOUBLE_EQ(game->image("gear")->scaleX(), 1);
  otherFinger("gear", rt::gpu::TouchPhase::Ended, {-150, 150});
  EXPECT_EQ(game->_currentDraggablePath, "part") << "the gear's lift does not drop the part";
  EXPECT_TRUE(game->events.empty());

  // The first part is dropped away from its target and goes home as usual.
  release(120, 10);
  EXPECT_EQ(game->events, std::vector<std::string>{"miss part"});
  EXPECT_EQ(game->image("part")->color(), 0xFFFFFFu);
  expectHomeAfterTheRest("part", {100, 0});
  EXPECT_DOUBLE_EQ(game->image("part")->scaleX(), 1);
}

TEST_F(Drag, aRemovedPartsReturnStopsAndNothingWritesIntoItsPointAgain) {
  showGame([](TestGame& g) { g.addDraggable("part", std::vector<Point>{{-300, -200}}); });
  dragTo({100, 0}, {-100, 0});
  runFrames(4);
  const auto point = game->_gamePlayer->getOverridePosition("part");
  ASSERT_TRUE(point);
  game->removeDraggable("part");
  const Point left = *point;
  runFrames(kReturnFrames);
  EXPECT_EQ(*point, left);
  EXPECT_EQ(game->image("part")->x(), left.x) << "the image stays where it was";
  EXPECT_FALSE(game->position("part"));
  EXPECT_TRUE(game->_tweenLookup.empty());

  // A press there now passes over the part.
  press(left.x, left.y);
  EXPECT_FALSE(game->_currentDraggablePath);
}

TEST_F(Drag, leavingStopsTheReturnsAndLetsGoOfTheHeldPart) {
  showGame([](TestGame& g) {
    g.addDraggable("part", std::vector<Point>{{-300, -200}});
    g.addDraggable("gear");
  });
  dragTo({100, 0}, {-100, 0});
  runFrames(3);
  const auto returning = game->position("part");
  press(-200, 100);  // the gear is held as the screen leaves
  manager().replaceScreen(dock);
  settle();
  ASSERT_EQ(manager().currentScreen(), dock);
  const Point left = *returning;
  runFrames(kReturnFrames);
  EXPECT_EQ(*returning, left) << "nothing moves the dropped point";
  EXPECT_FALSE(game->_currentDraggablePath);
  EXPECT_TRUE(game->_draggables.empty());
  EXPECT_TRUE(game->_positionLookup.empty());
  EXPECT_TRUE(game->_tweenLookup.empty());
  release(-200, 100);

  // The next visit registers the parts afresh and can grab at once.
  manager().replaceScreen(game);
  settle();
  ASSERT_TRUE(game->isRunning);
  press(-200, 100);
  EXPECT_EQ(game->_currentDraggablePath, "gear");
  release(-200, 100);
}

TEST_F(Drag, removingTheHeldPartLetsItGo) {
  showGame(bothParts);
  press(100, 0);
  runFrames(1);
  game->removeDraggable("part");
  EXPECT_FALSE(game->_currentDraggablePath);
  runFrames(1);
  EXPECT_DOUBLE_EQ(game->image("part")->scaleX(), 1);
  EXPECT_EQ(game->image("part")->color(), 0xFFFFFFu);
  moveTo(200, 50);
  release(200, 50);
  EXPECT_TRUE(game->events.empty());
  EXPECT_EQ(game->image("part")->x(), 100);
}

TEST_F(Drag, aPathTheLayerHasNotDrawnIsNotRegistered) {
  rt::TraceCapture traces;
  showGame([](TestGame& g) { g.addDraggable("nothing.here", std::vector<Point>{{0, 0}}); });
  EXPECT_TRUE(game->_draggables.empty());
  EXPECT_TRUE(
      traces.contains("[MinigameScreen.addDraggable] the game layer has drawn no image at nothing.here"));
}

}  // namespace
}  // namespace zmtest
