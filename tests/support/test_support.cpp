#include "tests/support/test_support.h"

namespace zmtest {

CoreFixture::CoreFixture() : clock(std::make_shared<rt::ManualClock>()) {
  rt::resetCoreServices();
  rt::setClock(clock);
  rt::random().seed(1234);
}

CoreFixture::~CoreFixture() {
  rt::resetCoreServices();
  rt::setClock(nullptr);
}

void CoreFixture::runFrames(int n, double ms) {
  for (int i = 0; i < n; ++i) {
    clock->advance(ms);
    rt::frameLoop().step();
  }
}

}  // namespace zmtest
