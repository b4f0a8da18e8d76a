#pragma once
// Helpers shared by the test programs.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/clock.h"
#include "runtime/core/frame_loop.h"
#include "runtime/core/random.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"
#include "runtime/core/tween.h"

namespace zmtest {

// Fresh core services on a manual clock for each test; frames are stepped by
// hand. Nothing sleeps.
class CoreFixture : public ::testing::Test {
 protected:
  CoreFixture();
  ~CoreFixture() override;

  // Advances the clock by `ms` then runs one frame, n times.
  void runFrames(int n, double ms = rt::FRAME_MS);

  std::shared_ptr<rt::ManualClock> clock;
};

}  // namespace zmtest
