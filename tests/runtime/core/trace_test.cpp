/*
 * Captures trace output to check how lines are built and what a broken contract does. The
 * innermost capture in scope takes the lines. A broken contract writes a trace line and also goes
 * to the installed handler, which under test reports a GoogleTest failure.
 */
#include "runtime/core/trace.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(Trace, LinesBeginWithTheHeadAndCarryValues) {
  rt::TraceCapture cap;
  rt::trace("[Audio.playShortAudio]", 3, 0.5, "step", true, std::string("x"));
  rt::trace("[ScreenManager.pushScreen]");
  ASSERT_EQ(cap.lines().size(), 2u);
  EXPECT_EQ(cap.lines()[0], "[Audio.playShortAudio] 3 0.5 step true x");
  EXPECT_EQ(cap.lines()[1], "[ScreenManager.pushScreen]");
  EXPECT_TRUE(cap.contains("pushScreen"));
  EXPECT_FALSE(cap.contains("popScreen"));
}

TEST(Trace, CapturesNestAndRestore) {
  rt::TraceCapture outer;
  {
    rt::TraceCapture inner;
    rt::trace("[A.b]");
    EXPECT_EQ(inner.lines().size(), 1u);
  }
  rt::trace("[C.d]");
  ASSERT_EQ(outer.lines().size(), 1u);
  EXPECT_EQ(outer.lines()[0], "[C.d]");
}

TEST(Trace, ABrokenContractIsTracedAndFailsTheTestThatBrokeIt) {
  rt::TraceCapture cap;
  // Expects exactly one non-fatal failure whose text contains the second argument, and absorbs it,
  // so the surrounding test still passes.
  EXPECT_NONFATAL_FAILURE(ZM_CONTRACT(1 + 1 == 3, "[Sum.check]", "arithmetic"),
                          "[Sum.check] contract: arithmetic");
  EXPECT_TRUE(cap.contains("[Sum.check] contract: arithmetic"));
  cap.clear();
  ZM_CONTRACT(1 + 1 == 2, "[Sum.check]", "arithmetic");
  EXPECT_TRUE(cap.lines().empty());
}

TEST(Trace, ABrokenContractInPlayOnlyTraces) {
  auto testHandler = rt::setContractHandler(nullptr);
  rt::TraceCapture cap;
  ZM_CONTRACT(false, "[Play.step]", "late call");
  // Put back before the assertions, because ASSERT_EQ returns early on failure and would leave
  // later tests without a handler.
  rt::setContractHandler(std::move(testHandler));
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0], "[Play.step] contract: late call");
}

}  // namespace
