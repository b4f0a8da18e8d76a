#include "runtime/core/trace.h"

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

}  // namespace
