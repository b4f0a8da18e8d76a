/*
 * Sets delays on the shared timer list and moves time by hand, either calling runDue directly or
 * running whole frames. Callbacks run in order of due time, and delays due at the same moment keep
 * the order they were set in. A delay can be dropped by clearing its handle or by ending the
 * lifetime it is tied to.
 */
#include "runtime/core/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

class Timers : public zmtest::CoreFixture {};

TEST_F(Timers, DueCallbacksRunInDueOrderThenSetOrder) {
  std::vector<std::string> log;
  rt::setTimeout(30, [&] { log.push_back("30"); });
  rt::setTimeout(10, [&] { log.push_back("10a"); });
  rt::setTimeout(10, [&] { log.push_back("10b"); });
  rt::setTimeout(2000, [&] { log.push_back("2000"); });
  clock->advance(29);
  rt::timers().runDue(clock->nowMs());
  EXPECT_EQ(log, (std::vector<std::string>{"10a", "10b"}));
  // One more millisecond reaches exactly 30: a delay is due at its time, not after it.
  clock->advance(1);
  rt::timers().runDue(clock->nowMs());
  EXPECT_EQ(log.back(), "30");
  clock->advance(5000);
  rt::timers().runDue(clock->nowMs());
  EXPECT_EQ(log, (std::vector<std::string>{"10a", "10b", "30", "2000"}));
  EXPECT_EQ(rt::timers().size(), 0u);
}

TEST_F(Timers, CancelledDelayNeverRuns) {
  int runs = 0;
  auto h = rt::setTimeout(5, [&] { ++runs; });
  // Shares its due time with h, so a final count of 1 shows that cancelling h left it alone.
  auto other = rt::setTimeout(5, [&] { ++runs; });
  EXPECT_TRUE(rt::timers().pending(h));
  rt::clearTimeout(h);
  EXPECT_FALSE(h);
  EXPECT_FALSE(rt::timers().pending(h));
  runFrames(1, 10);
  EXPECT_EQ(runs, 1);
  rt::clearTimeout(other);  // already ran: harmless
  rt::clearTimeout(h);      // twice: harmless
}

TEST_F(Timers, DelayWhoseOwnerIsGoneDoesNothing) {
  int runs = 0;
  auto life = std::make_unique<rt::Lifetime>();
  rt::setTimeout(10, [&] { ++runs; }, life->token());
  // The second way to guard a delay: bind wraps the callback itself, where the line above hands a
  // token to setTimeout.
  rt::setTimeout(10, life->bind([&] { ++runs; }));
  life.reset();  // the screen left
  rt::Lifetime kept;
  // Adds 10 rather than 1, so the total tells which callbacks ran.
  rt::setTimeout(10, [&] { runs += 10; }, kept.token());
  runFrames(1, 20);
  EXPECT_EQ(runs, 10);
}

TEST_F(Timers, EndedLifetimeSilencesEarlierBindsButNotLaterOnes) {
  std::vector<int> log;
  rt::Lifetime life;
  rt::setTimeout(10, life.bind([&] { log.push_back(1); }));
  life.renew();  // left, then entered again
  rt::setTimeout(10, life.bind([&] { log.push_back(2); }));
  runFrames(1, 20);
  EXPECT_EQ(log, (std::vector<int>{2}));
}

TEST_F(Timers, ZeroDelaySetInsideACallbackWaitsForTheNextRun) {
  std::vector<int> log;
  rt::setTimeout(1, [&] {
    log.push_back(1);
    // Already due when set. Were it run in the same pass, a callback that keeps re-arming itself
    // would never let the pass end.
    rt::setTimeout(0, [&] { log.push_back(2); });
  });
  runFrames(1, 5);
  EXPECT_EQ(log, (std::vector<int>{1}));
  runFrames(1, 5);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST_F(Timers, CallbackMayCancelALaterDueDelay) {
  int runs = 0;
  // Declared first because the callback captures it by reference and reads it when it runs, after
  // the assignment below.
  rt::TimerHandle second;
  rt::setTimeout(5, [&] { rt::clearTimeout(second); });
  second = rt::setTimeout(6, [&] { ++runs; });
  runFrames(1, 10);
  EXPECT_EQ(runs, 0);
}

}  // namespace
