// Pressing, dragging, tapping and snapping the reel, and ending it while it
// is held or snapping.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/testing/alloc_counter.h"
#include "tests/framework/screens/minds/reel_fixture.h"

namespace {

using rt::display::EventType;
using zmtest::ReelFixture;

class ReelInput : public ReelFixture {
 protected:
  // Moves the clock to a whole millisecond, so that held times add up exactly.
  void roundClock() { clock->set(std::ceil(clock->nowMs()) + 100); }
  // Holds the pointer still for `ms`, in frames, the last landing on it.
  void holdFor(double ms) {
    if (ms <= 0) return;
    const double end = clock->nowMs() + ms;
    while (clock->nowMs() + rt::FRAME_MS < end) runFrames(1);
    clock->set(end);
    rt::frameLoop().step();
  }
  // The distance the scroll travelled over the samples (from `start`),
  // following it across the wrap.
  static double travel(double start, const std::vector<Sample>& samples, double cycle) {
    double total = 0, last = start;
    for (const auto& s : samples) {
      double d = s.optionsY - last;
      if (d > cycle / 2) d -= cycle;
      if (d < -cycle / 2) d += cycle;
      total += std::abs(d);
      last = s.optionsY;
    }
    return total;
  }
  // A quick tap in the bottom zone, two frames into its snap; where the reel
  // stands then.
  double midSnap() {
    pressAt(80);
    releaseAt(80);
    runFrames(2);
    EXPECT_TRUE(selector->snapping());
    return selector->optionsY();
  }
  static std::set<int> optionsOf(const std::vector<Sample>& samples) {
    std::set<int> out;
    for (const auto& s : samples) out.insert(s.option);
    return out;
  }
};

// Presses in the fixture's zones: the top zone lies above y -59.94, the
// bottom zone below 59.94 (the arrows lie in them too).
TEST_F(ReelInput, quickTapsInTheZonesStepAndEverythingElseSnaps) {
  struct Case {
    const char* what;
    double from, to, heldMs;
    int start, end;
  };
  const Case cases[] = {
      {"a quick tap in the top zone", -80, -80, 100, 1, 0},
      {"a quick tap in the bottom zone", 80, 80, 100, 1, 2},
      {"a quick tap on the up arrow", -105, -105, 0, 1, 0},
      {"a quick tap on the down arrow", 100, 100, 0, 1, 2},
      {"a tap from the top zone to the bottom zone", -80, 80, 100, 1, 1},
      {"a tap from the bottom zone to the top zone", 80, -80, 100, 1, 1},
      {"a tap that leaves its zone", -80, -20, 100, 1, 1},
      {"a tap in the middle", 0, 0, 100, 1, 1},
      {"a tap held just under the limit", -80, -80, 499, 1, 0},
      {"a tap held for the limit", -80, -80, 500, 1, 1},
      {"a tap held long in the bottom zone", 80, 80, 900, 1, 1},
      {"a top tap on the first phrase", -80, -80, 100, 0, 3},
      {"a bottom tap on the last phrase", 80, 80, 100, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SentenceSelector& s = build();
    s.setOption(c.start);
    roundClock();
    pressAt(c.from);
    ASSERT_TRUE(s.held());
    holdFor(c.heldMs);
    releaseAt(c.to);
    EXPECT_FALSE(s.held());
    const auto samples = runSnap();
    EXPECT_FALSE(s.snapping());
    EXPECT_EQ(s.option(), c.end);
    EXPECT_DOUBLE_EQ(s.optionsY(), std::fmod(39.0 - 100 * c.end - 400, 400.0));
    // Only the two phrases concerned pass the centre line, and a step
    // makes no turn sound.
    for (int o : optionsOf(samples)) EXPECT_TRUE(o == c.start || o == c.end) << o;
    EXPECT_EQ(turnSounds(), 0);
  }
}

TEST_F(ReelInput, aSnapTakesTheShorterWayAroundTheCycle) {
  struct Case {
    const char* what;
    int start;
    double pressY, dragBy, releaseY;
    int end;
    double travelled;
  };
  const Case cases[] = {
      {"the last phrase to the first by a tap", 3, 80, 0, 80, 0, 100},
      {"the first phrase to the last by a tap", 0, -80, 0, -80, 3, 100},
      // From -361 a drag of -40 wraps to -1; phrase 0 is nearest, 40 away
      // across the wrap (the long way would spin through 3, 2 and 1).
      {"a drag released just past the wrap", 0, 0, -40, -40, 0, 40},
      {"a drag released on the near side of the wrap", 0, 0, 30, 30, 0, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SentenceSelector& s = build();
    s.setOption(c.start);
    pressAt(c.pressY);
    moveTo(c.pressY + c.dragBy);
    runFrames(1);
    const double from = s.optionsY();
    releaseAt(c.releaseY);
    const auto samples = runSnap();
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(s.option(), c.end);
    EXPECT_NEAR(travel(from, samples, 400), c.travelled, 1e-9);
    for (int o : optionsOf(samples)) EXPECT_TRUE(o == c.start || o == c.end) << o;
  }
}

TEST_F(ReelInput, theSnapEasesInAndOut) {
  SentenceSelector& s = build();
  pressAt(80);
  runFrames(1);
  releaseAt(80);
  const auto samples = runSnap();
  // From -61 to -161 over 0.2 s (six frames) with quadratic ease-in-out.
  ASSERT_GE(samples.size(), 6u);
  ASSERT_LE(samples.size(), 7u);
  EXPECT_DOUBLE_EQ(samples.back().optionsY, -161);
  for (std::size_t i = 0; i < 5; ++i) {
    const double t = std::min(1.0, (i + 1) * rt::FRAME_MS / 200.0);
    const double eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    EXPECT_NEAR(samples[i].optionsY, -61 - 100 * eased, 1e-6) << i;
  }
  EXPECT_EQ(s.option(), 2);
}

// A drag from option 1 (-61) by per-frame pointer moves: the turn effect
// plays on each frame whose step changes the option, and only then.
TEST_F(ReelInput, aDragPlaysTheTurnEffectOnlyWhenTheOptionChanges) {
  struct Case {
    const char* what;
    std::vector<double> pointer;  // the pointer's y after each frame
    int sounds, option;
  };
  const Case cases[] = {
      {"a short drag down", {30}, 0, 1},
      {"just short of half a row", {49}, 0, 1},
      {"exactly half a row (a half goes upward)", {50}, 1, 0},
      {"half a row up", {-50}, 0, 1},
      {"over half a row up", {-51}, 1, 2},
      {"down in small steps", {10, 20, 30, 40, 50, 60}, 1, 0},
      {"down and back", {60, 0}, 2, 1},
      {"down two rows in one frame", {160}, 1, 3},
      {"down two rows in two frames", {60, 160}, 2, 3},
      {"a full turn", {100, 200, 300, 400}, 4, 1},
      {"held still", {0, 0, 0}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = turnSounds();
    SentenceSelector& s = build();
    pressAt(0);
    for (double y : c.pointer) {
      moveTo(y);
      runFrames(1);
    }
    EXPECT_EQ(turnSounds() - before, c.sounds);
    EXPECT_EQ(s.option(), c.option);
    releaseAt(c.pointer.back());
    runSnap();
    EXPECT_EQ(s.option(), c.option);
    EXPECT_EQ(turnSounds() - before, c.sounds) << "the snap plays nothing";
  }
}

TEST_F(ReelInput, theDragFollowsThePointerInTheReelsOwnSpace) {
  reel->setScaleY(2);  // stage pixels are half a reel unit
  SentenceSelector& s = build();
  pressAt(0);
  moveTo(30);  // 30 stage pixels: 15 reel units
  runFrames(1);
  EXPECT_DOUBLE_EQ(s.optionsY(), -61 + 15);
  // A release anywhere on the stage ends the hold.
  stage->pointer({rt::PointerInput::Kind::Up, 5, 5});
  EXPECT_FALSE(s.held());
  moveTo(90);
  runSnap();
  EXPECT_DOUBLE_EQ(s.optionsY(), -61);
}

TEST_F(ReelInput, aPressDuringASnapStopsItWhereItStands) {
  SentenceSelector& s = build();
  const double stood = midSnap();
  ASSERT_LT(stood, -61);
  ASSERT_GT(stood, -161);
  pressAt(0);
  EXPECT_FALSE(s.snapping());
  runFrames(5);
  EXPECT_DOUBLE_EQ(s.optionsY(), stood);
  releaseAt(0);
  runSnap();
  EXPECT_EQ(s.option(), 1);  // the nearer phrase
}

TEST_F(ReelInput, aSteadyDragAllocatesNothing) {
  SentenceSelector& s = build();
  pressAt(0);
  moveTo(1);
  runFrames(2);
  rt::testing::AllocCounter allocs;
  for (int i = 0; i < 20; ++i) {
    moveTo(2 + (i % 10));
    runFrames(1);
  }
  EXPECT_EQ(allocs.count(), 0u);
  EXPECT_EQ(s.option(), 1);
}

// --- ending the reel ---

TEST_F(ReelInput, aHoldEndedByDestroyWritesNothingMore) {
  SentenceSelector& s = build();
  pressAt(0);
  moveTo(20);
  runFrames(1);
  ASSERT_DOUBLE_EQ(s.optionsY(), -41);
  s.destroy();
  EXPECT_FALSE(s.held());
  EXPECT_FALSE(stage->hasEventListener(EventType::EnterFrame));
  EXPECT_FALSE(stage->hasEventListener(EventType::MouseUp));
  EXPECT_EQ(s.window()->width(), 0);
  EXPECT_EQ(s.strip()->width(), 0);
  EXPECT_EQ(s.mask()->width(), 0);
  const auto version = s.window()->version();

  moveTo(90);
  runFrames(3);
  releaseAt(90);
  runFrames(10);
  EXPECT_EQ(s.window()->version(), version);
  EXPECT_DOUBLE_EQ(s.optionsY(), -41);
  EXPECT_EQ(s.option(), 1);
  EXPECT_FALSE(s.snapping());
  EXPECT_EQ(soundsPlayed(), 0u);
  // Nothing takes presses any more; the stage still draws.
  pressAt(-80);
  EXPECT_FALSE(s.held());
  releaseAt(-80);
  s.setOption(3);
  EXPECT_EQ(s.option(), 1);
  EXPECT_NE(stage->snapshot(), nullptr);
  s.destroy();
}

TEST_F(ReelInput, aReelDeletedDuringAHoldLeavesNoHandlerBehind) {
  build();
  pressAt(0);
  moveTo(20);
  runFrames(1);
  selector.reset();
  EXPECT_FALSE(stage->hasEventListener(EventType::EnterFrame));
  EXPECT_FALSE(stage->hasEventListener(EventType::MouseUp));
  EXPECT_FALSE(reel->hasEventListener(EventType::MouseDown));
  moveTo(80);
  runFrames(3);
  releaseAt(80);
  runFrames(10);
  pressAt(0);
  releaseAt(0);
  EXPECT_EQ(soundsPlayed(), 0u);
}

TEST_F(ReelInput, destroyStopsARunningSnap) {
  SentenceSelector& s = build();
  const double stood = midSnap();
  s.destroy();
  EXPECT_FALSE(s.snapping());
  runFrames(10);
  EXPECT_DOUBLE_EQ(s.optionsY(), stood);
}

TEST_F(ReelInput, aReelDeletedDuringASnapIsNotTouchedAgain) {
  build();
  midSnap();
  selector.reset();
  runFrames(1);
  EXPECT_EQ(rt::tweens().size(), 0u);
}

TEST_F(ReelInput, endingAHoldLeavesTheReelWhereItStands) {
  SentenceSelector& s = build();
  pressAt(0);
  moveTo(30);
  runFrames(1);
  s.endHold();
  EXPECT_FALSE(stage->hasEventListener(EventType::EnterFrame));
  moveTo(70);
  runFrames(2);
  releaseAt(70);
  EXPECT_FALSE(s.snapping());
  EXPECT_DOUBLE_EQ(s.optionsY(), -31);
  // It still takes presses.
  pressAt(80);
  releaseAt(80);
  runSnap();
  EXPECT_EQ(s.option(), 2);  // the phrase after the nearest (1)
}

}  // namespace
