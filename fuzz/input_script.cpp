// Fuzzes the input script of smoke runs.
#include "runtime/app/input_script.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zmfuzz::quietTraces();
  std::string error;
  auto events = rt::app::parseInputScript(zmfuzz::textOf({data, size}), "fuzz.txt", error);
  if (!events && error.empty()) std::abort();  // a refusal always says why
  if (events) {
    for (std::size_t i = 1; i < events->size(); ++i) {
      if ((*events)[i].frame < (*events)[i - 1].frame) std::abort();  // frame order
    }
  }
  return 0;
}
