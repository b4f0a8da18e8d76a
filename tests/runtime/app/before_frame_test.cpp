// The hook that runs just before each frame, ahead of the frame's input.
#include <gtest/gtest.h>

#include <string>

#include "runtime/app/headless.h"
#include "tests/support/test_support.h"

namespace {

class BeforeFrame : public zmtest::CoreFixture {};

TEST_F(BeforeFrame, RunsOncePerFrameBeforeTheFrameAtItsTime) {
  rt::app::HeadlessDriver driver{{}, clock};
  std::string log;
  double seenAt = -1;
  driver.app().beforeFrame.add([&] {
    log += "before ";
    seenAt = clock->nowMs();
  });
  driver.app().resize.add([&] { log += "input "; });  // the first frame's input phase
  rt::frameLoop().enterFrame.add([&] { log += "frame "; });
  driver.step();
  EXPECT_EQ(log, "before input frame ");
  EXPECT_DOUBLE_EQ(seenAt, rt::FRAME_MS);  // the clock already stands at the new frame
  driver.step(2);
  EXPECT_EQ(log, "before input frame before frame before frame ");
}

}  // namespace
