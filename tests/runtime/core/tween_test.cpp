/*
 * Advances tweens by hand, in seconds, and checks values, callbacks and handles at chosen moments.
 * A tween writes through fields or accessors that the caller supplies, so a target must outlive
 * its tween unless a lifetime or shared pointer guards it. Groups chain or overlap steps, and time
 * left over from one step carries into the next. The tests work on the runtime's shared tween
 * list, which finished tweens leave.
 */
#include "runtime/core/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

class Tweens : public zmtest::CoreFixture {
 protected:
  // Bypasses the frame loop and the clock, so the seconds passed in are what the tweens advance
  // by.
  void step(double seconds) { rt::tweens().advance(seconds); }
};

// Gives rt::prop a getter and a setter to drive.
struct Sprite {
  double x_ = 0;
  double x() const { return x_; }
  void setX(double v) { x_ = v; }
};

TEST_F(Tweens, StartValueAppliesAtOnceAndEndValueIsExact) {
  double v = 5;
  rt::tweens().fromTo({rt::field(v)}, {10}, {20.3}, 0.7);
  EXPECT_EQ(v, 10);
  // The tween is over after 0.7 s, and the remaining steps must not move the value. The end is
  // compared exactly, so rounding in thirty steps of 1/30 s must not show in it.
  for (int i = 0; i < 30; ++i) step(1.0 / 30);  // 1 s of 1/30 s steps
  EXPECT_EQ(v, 20.3);
  EXPECT_EQ(rt::tweens().size(), 0u);
}

// Expected values at a quarter and at half of the duration, for a tween from 0 to 100.
struct EaseCase {
  rt::Ease ease;
  double quarter, half;
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << "ease " << static_cast<int>(c.ease); }

class TweenEase : public Tweens, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEase, ValuesAtAQuarterAndHalfTime) {
  double v = 0;
  rt::tweens().to({rt::field(v)}, {100}, 2.0, GetParam().ease);
  step(0.5);
  EXPECT_NEAR(v, GetParam().quarter, 1e-9);
  step(0.5);
  EXPECT_NEAR(v, GetParam().half, 1e-9);
  step(1.0);
  EXPECT_EQ(v, 100);
}

// With p as the share of time passed, QuadIn is p² (0.25² gives 6.25), QuadOut is 1 - (1 - p)² (1
// - 0.5625 gives 43.75), and QuadInOut is 2p² in its first half (0.125 gives 12.5).
INSTANTIATE_TEST_SUITE_P(Table, TweenEase,
                         ::testing::Values(EaseCase{rt::Ease::None, 25, 50},
                                           EaseCase{rt::Ease::QuadIn, 6.25, 25},
                                           EaseCase{rt::Ease::QuadOut, 43.75, 75},
                                           EaseCase{rt::Ease::QuadInOut, 12.5, 50}));

TEST_F(Tweens, StopHoldsTheValueAndSkipsCompletion) {
  double v = 0;
  bool completed = false;
  auto t = rt::tweens().to({rt::field(v)}, {10}, 1.0, rt::Ease::None,
                           {.onComplete = [&] { completed = true; }});
  step(0.3);
  t.stop();
  step(1.0);
  // Three tenths of the way to 10, unmoved by the second that passed after the stop.
  EXPECT_NEAR(v, 3, 1e-9);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.running());
}

TEST_F(Tweens, CompleteNowJumpsToTheEndAndCallsBack) {
  double v = 0;
  int updates = 0, completions = 0;
  auto t = rt::tweens().to({rt::field(v)}, {10}, 1.0, rt::Ease::QuadIn,
                           {.onUpdate = [&] { ++updates; }, .onComplete = [&] { ++completions; }});
  step(0.1);
  t.complete();
  step(1.0);
  EXPECT_EQ(v, 10);
  EXPECT_EQ(completions, 1);
  // One update from the 0.1 s step and one from complete(); the later step adds none.
  EXPECT_EQ(updates, 2);
}

TEST_F(Tweens, SerialGroupRunsStepsInOrderWithDelaysAndCalls) {
  std::vector<std::string> log;
  double a = 0, b = 0;
  rt::tweens().serial(
      {rt::TweenStep::to({rt::field(a)}, {1}, 0.5, rt::Ease::None,
                         {.onComplete = [&] { log.push_back("a"); }}),
       rt::TweenStep::delay(0.05), rt::TweenStep::call([&] { log.push_back("swap"); }),
       rt::TweenStep::fromTo({rt::field(b)}, {5}, {6}, 0.5, rt::Ease::None,
                             {.onComplete = [&] { log.push_back("b"); }})},
      {.onComplete = [&] { log.push_back("done"); }});
  EXPECT_EQ(b, 0);  // b's start value waits until the group reaches it
  step(0.5);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  step(0.04);
  EXPECT_EQ(log.size(), 1u);
  step(0.02);  // 0.01 s past the delay: the call runs and b starts
  EXPECT_EQ(log, (std::vector<std::string>{"a", "swap"}));
  // The group is at 0.56 s and the delay ended at 0.55. The spare 0.01 s goes to b: 5 + 0.01 / 0.5
  // = 5.02. If it were dropped, long chains would fall behind a little at each joint.
  EXPECT_NEAR(b, 5.02, 1e-9);
  step(0.5);
  EXPECT_EQ(b, 6);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "swap", "b", "done"}));
}

TEST_F(Tweens, ParallelGroupEndsWithItsLongestStep) {
  double a = 0, b = 0;
  bool done = false;
  // Both steps run from the start; done waits for the 0.4 s one, though a reaches its end at 0.2
  // s.
  rt::tweens().parallel({rt::TweenStep::to({rt::field(a)}, {1}, 0.2),
                         rt::TweenStep::to({rt::field(b)}, {1}, 0.4)},
                        {.onComplete = [&] { done = true; }});
  step(0.2);
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(done);
  step(0.2);
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(done);
}

TEST_F(Tweens, KillTweensOfAnOwnerStopsOnlyItsTweens) {
  double mine = 0, other = 0;
  int owner = 0;
  // The address of owner is the tag that killTweensOf matches; the tween without an owner is left
  // running.
  rt::tweens().to({rt::field(mine)}, {1}, 1.0, rt::Ease::None, {.owner = &owner});
  rt::tweens().to({rt::field(other)}, {1}, 1.0);
  step(0.5);
  rt::tweens().killTweensOf(&owner);
  step(0.5);
  EXPECT_EQ(mine, 0.5);
  EXPECT_EQ(other, 1);
}

TEST_F(Tweens, OwnerGoneOrObjectGoneEndsQuietly) {
  auto sprite = std::make_shared<Sprite>();
  auto life = std::make_unique<rt::Lifetime>();
  double v = 0;
  bool completed = false;
  // A bare double cannot tell whether it is still wanted, so this tween carries a lifetime token.
  // The sprite's tween below relies on its shared pointer instead.
  rt::tweens().to({rt::field(v)}, {1}, 1.0, rt::Ease::None,
                  {.onComplete = [&] { completed = true; }, .life = life->token()});
  rt::tweens().to({rt::prop(sprite, &Sprite::x, &Sprite::setX)}, {100}, 1.0);
  step(0.5);
  EXPECT_EQ(sprite->x(), 50);
  life.reset();
  sprite.reset();
  step(1.0);  // neither touches its target nor completes
  EXPECT_EQ(v, 0.5);
  EXPECT_FALSE(completed);
  EXPECT_EQ(rt::tweens().size(), 0u);
}

TEST_F(Tweens, CallbacksMayStartAndStopTweensWhileStepping) {
  double a = 0, b = 0;
  rt::TweenHandle second;
  // The callback fills second through a reference while the list is being stepped, so second must
  // be declared before the tween.
  rt::tweens().to({rt::field(a)}, {1}, 0.1, rt::Ease::None, {.onComplete = [&] {
                    second = rt::tweens().to({rt::field(b)}, {1}, 0.1);
                  }});
  step(0.1);
  EXPECT_EQ(b, 0);  // started in this step: first advanced by the next
  step(0.05);
  EXPECT_NEAR(b, 0.5, 1e-9);
  second.stop();
  step(0.05);
  EXPECT_NEAR(b, 0.5, 1e-9);
}

TEST_F(Tweens, FrameLoopStepsTweensByRealTime) {
  double v = 0;
  rt::tweens().to({rt::field(v)}, {1}, 1.0);
  rt::frameLoop().step();  // the first frame has no step
  // 15 frames of 1000/30 ms make half a second of the one-second tween.
  runFrames(15, 1000.0 / 30);
  EXPECT_NEAR(v, 0.5, 1e-9);
}

}  // namespace
