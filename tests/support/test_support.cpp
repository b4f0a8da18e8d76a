/*
 * Turns a broken contract anywhere in the program into a failure of the running test, and gives
 * each fixture reset core services, a manual clock and a fixed random seed.
 */
#include "tests/support/test_support.h"

namespace zmtest {
namespace {
// Every test program fails the running test on a broken contract.
class ContractsFailTests : public ::testing::Environment {
 public:
  void SetUp() override {
    rt::setContractHandler([](std::string_view line) { ADD_FAILURE() << line; });
  }
  void TearDown() override { rt::setContractHandler(nullptr); }
};
[[maybe_unused]] const auto* const kContracts = ::testing::AddGlobalTestEnvironment(new ContractsFailTests);
}  // namespace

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
    // Time moves before the step, so the frame runs at the new time.
    clock->advance(ms);
    rt::frameLoop().step();
  }
}

}  // namespace zmtest
