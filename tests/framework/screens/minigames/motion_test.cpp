// How parts move: the pull back into the bounds, the move-sound hysteresis
// and the direction-change test.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/framework/screens/minigames/minigame_fixture.h"

namespace zmtest {
namespace {

using Motion = MinigameTest;
using rt::Point;

// Left -300, top -200, right 300, bottom 200.
constexpr rt::Rectangle kBounds{-300, -200, 600, 400};

TEST_F(Motion, aStrayPartGoesHalfWayBackIntoTheBoundsEachFrame) {
  struct Case {
    const char* name;
    std::optional<rt::Rectangle> bounds;
    Point start, afterOne, afterTwo;
  };
  // The distance past an edge halves each frame: 340 is 40 past 300, so it becomes 320 and then
  // 310. The two axes are pulled separately: at (380, -280) both are 80 out, then 40, then 20.
  const Case cases[] = {
      {"40 past the right", kBounds, {340, 0}, {320, 0}, {310, 0}},
      {"40 past the left", kBounds, {-340, 50}, {-320, 50}, {-310, 50}},
      {"40 above the top", kBounds, {10, -240}, {10, -220}, {10, -210}},
      {"40 below the bottom", kBounds, {10, 240}, {10, 220}, {10, 210}},
      {"past a corner", kBounds, {380, -280}, {340, -240}, {320, -220}},
      {"on the left and top edges: inside", kBounds, {-300, -200}, {-300, -200}, {-300, -200}},
      {"no bounds: no pull", std::nullopt, {340, 0}, {340, 0}, {340, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game = gameFor(kPuzzle);
    game->_bounds = c.bounds;
    showGame(bothParts);
    *game->position("part") = c.start;
    runFrames(1);
    // Exact comparison works here because these halves have exact binary values.
    EXPECT_EQ(*game->position("part"), c.afterOne);
    runFrames(1);
    EXPECT_EQ(*game->position("part"), c.afterTwo);
    EXPECT_EQ(*game->position("gear"), (Point{-200, 100})) << "a part inside stays";
    manager().clear();
  }
}

TEST_F(Motion, theHeldPartIsNeverPulledAndIsOnceDropped) {
  game->_bounds = kBounds;
  showGame(bothParts);
  press(100, 0);
  // This is 100 past the right edge, so a single pull would already show as 350.
  moveTo(400, 0);
  *game->position("gear") = {-340, 100};
  runFrames(2);
  EXPECT_EQ(*game->position("part"), (Point{400, 0})) << "held: left alone";
  EXPECT_EQ(*game->position("gear"), (Point{-310, 100})) << "the pull runs meanwhile";

  release(400, 0);  // no targets: it stays where it was dropped, then the pull takes it
  EXPECT_EQ(game->events, std::vector<std::string>{"release part"});
  // The release runs one frame, which holds both the drop and the first pull: 100 past the edge
  // becomes 50, and 25 in the frame after.
  EXPECT_EQ(*game->position("part"), (Point{350, 0}));
  runFrames(1);
  EXPECT_EQ(*game->position("part"), (Point{325, 0}));
}

// Two limits on the squared step keep a part near one of them from sounding again and again. Above
// 16 a still part starts to move and sounds; below 4 it is still again; between them it keeps its
// state. So (2, 0), squared 4, does not stop it, while (1, 1), squared 2, does.
TEST_F(Motion, theMoveSoundStartsAboveTheUpperBoundAndWaitsForAStopBelowTheLowerOne) {
  struct Case {
    const char* name;
    std::vector<Point> steps;
    std::vector<double> sounds;
    bool movingAfter;
  };
  const double r17 = std::sqrt(17.0);
  const Case cases[] = {
      {"squared step 16 is silent", {{4, 0}}, {}, false},
      {"17 sounds with the step's length", {{4, 1}}, {r17}, true},
      {"a part moving on sounds once", {{4, 1}, {4, 1}, {10, 10}}, {r17}, true},
      {"a step of 4 still counts as moving", {{4, 1}, {2, 0}, {4, 1}}, {r17}, true},
      {"below 4 the part is still and sounds again", {{4, 1}, {1, 1}, {0, 5}}, {r17, 5}, true},
      {"still after slowing", {{0, -5}, {0, 1.9}}, {5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The game is not shown: the check needs just the step and the moving flag kept from the step
    // before.
    TestGame g;
    for (const Point& step : c.steps) g.checkForMove(step.x, step.y);
    EXPECT_EQ(g.sounds, c.sounds);
    EXPECT_EQ(g._isMoving, c.movingAfter);
  }
}

TEST_F(Motion, draggingAPartSoundsWhenItStartsToMove) {
  showGame(bothParts);
  press(100, 0);
  // Steps of (4, 1) then a slow one of (1, 0), then (4, 1) again.
  for (const Point& at : {Point{104, 1}, Point{108, 2}, Point{112, 3}, Point{113, 3}, Point{117, 4}})
    moveTo(at.x, at.y);
  // The first step sounds, the next two find the part already moving, (1, 0) stops it with a
  // squared length of 1, and the fifth sounds again.
  EXPECT_EQ(game->sounds, (std::vector<double>{std::sqrt(17.0), std::sqrt(17.0)}));
  release(117, 4);
  // A new grab starts still.
  press(117, 4);
  // The last drag step was (4, 1), which set the flag, so it must have been cleared by the time
  // the part is held again.
  EXPECT_FALSE(game->_isMoving);
  release(117, 4);
}

TEST_F(Motion, aStepTurnsBackWhenItOpposesTheMeanOfTheLastTenSteps) {
  struct Case {
    const char* name;
    std::vector<Point> history;
    Point step;
    bool turns;
  };
  const std::vector<Point> right(10, Point{1, 0});
  // The limit on the dot product lies between -0.29 and -0.31. In the last case the mean points
  // along (1, 0.2), which gives about -0.98 against (-1, 0), a turn; the last step alone would
  // give +0.98 and none.
  const Case cases[] = {
      {"no steps yet: no direction", {}, {-1, 0}, false},
      {"straight back", right, {-1, 0}, true},
      {"back and aside", right, {-1, 0.5}, true},
      {"a right angle", right, {0, 1}, false},
      {"dot -0.29", right, {-0.29, std::sqrt(1 - 0.29 * 0.29)}, false},
      {"dot -0.31", right, {-0.31, std::sqrt(1 - 0.31 * 0.31)}, true},
      {"a zero step has no direction", right, {0, 0}, false},
      {"the mean, not the last step", {{1, 0}, {1, 0}, {-1, 0.2}}, {-1, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g;
    // These calls just fill the history, so their answers are dropped.
    for (const Point& s : c.history) g.moveChangingDirection(s.x, s.y);
    EXPECT_EQ(g.moveChangingDirection(c.step.x, c.step.y), c.turns);
  }

  // Only the last ten steps count: after ten steps right, five steps back
  // each turn; by the sixth the kept steps are five and five, and the
  // mean has no direction any more.
  TestGame g;
  for (const Point& s : right) g.moveChangingDirection(s.x, s.y);
  std::vector<bool> turns;
  for (int i = 0; i < 7; ++i) turns.push_back(g.moveChangingDirection(-1, 0));
  // A step is compared before it joins the list. The fifth meets six steps right and four back, a
  // mean of (0.2, 0), and still turns, so the mean's direction counts and not its length. The
  // seventh meets four right and six back: the mean now points its own way.
  EXPECT_EQ(turns, (std::vector<bool>{true, true, true, true, true, false, false}));
  EXPECT_EQ(g._moveXList.size(), 10u);
}

}  // namespace
}  // namespace zmtest
