/*
 * Runs the frame loop and checks the order of its phases, the step passed to tick, and that
 * settled frames allocate no memory. Listeners, timers and tweens sit on shared runtime objects
 * reached through free functions, which is why these tests use CoreFixture.
 */
#include "runtime/core/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/testing/alloc_counter.h"
#include "tests/support/test_support.h"

namespace {

class FrameLoop : public zmtest::CoreFixture {};

TEST_F(FrameLoop, PhasesRunInTheDocumentedOrder) {
  std::vector<std::string> log;
  auto& f = rt::frameLoop();
  // Listeners are keyed by address, so six array elements give six distinct keys. Adding them out
  // of phase order shows that the phase, not the registration, decides.
  int k[6];
  f.render.add(&k[0], [&] { log.push_back("render"); });
  f.tick.add(&k[1], [&](double) { log.push_back("tick"); });
  f.exitFrame.add(&k[2], [&] { log.push_back("exitFrame"); });
  f.advance.add(&k[3], [&] { log.push_back("advance"); });
  f.enterFrame.add(&k[4], [&] { log.push_back("enterFrame"); });
  f.input.add(&k[5], [&] { log.push_back("input"); });
  rt::setTimeout(1, [&] { log.push_back("timer"); });
  double v = 0;
  rt::tweens().to({rt::field(v)}, {1}, 1.0, rt::Ease::None,
                  {.onUpdate = [&] { log.push_back("tween"); }});
  runFrames(1, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"input", "timer", "enterFrame", "advance",
                                           "exitFrame", "tween", "tick", "render"}));
}

TEST_F(FrameLoop, TickCarriesTheRealStep) {
  std::vector<double> steps;
  int key;
  rt::frameLoop().tick.add(&key, [&](double dt) { steps.push_back(dt); });
  // The first step has no earlier frame to measure from and reports 0; the next two report 50 ms
  // and 250 ms in seconds.
  rt::frameLoop().step();
  runFrames(1, 50);
  runFrames(1, 250);
  EXPECT_EQ(steps, (std::vector<double>{0.0, 0.05, 0.25}));
  EXPECT_EQ(rt::frameLoop().frameCount(), 3u);
}

TEST_F(FrameLoop, SteadyFramesAllocateNothing) {
  ASSERT_TRUE(rt::testing::allocCounterLinked());
  int key, calls = 0;
  rt::frameLoop().enterFrame.add(&key, [&] { ++calls; });
  double v = 0;
  rt::tweens().to({rt::field(v)}, {1}, 100.0);
  rt::setTimeout(1e9, [] {});
  runFrames(3);
  // Counting starts after three warm-up frames, so first-use allocations are left out; calls still
  // totals 3 + 30.
  rt::testing::AllocCounter counter;
  runFrames(30);
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_EQ(calls, 33);
}

TEST(FrameRate, IsThirtyFramesASecond) {
  EXPECT_EQ(rt::FRAME_RATE, 30);
  EXPECT_DOUBLE_EQ(rt::FRAME_MS * rt::FRAME_RATE, 1000.0);
}

}  // namespace
