// Fuzzes the AMF3 reader, generic and with records bound, and checks that
// whatever it reads, the writer writes, and that reading what was written and
// writing it again gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"
#include "tests/runtime/amf/amf_fixtures.h"

namespace {

const rt::amf::Registry& records() {
  static rt::amf::Registry r = [] {
    rt::amf::Registry reg;
    amftest::registerRecords(reg);
    return reg;
  }();
  return r;
}

void roundTrip(std::span<const std::uint8_t> bytes, const rt::amf::Registry& reg) {
  const rt::amf::DecodeOptions options{.limits = {.maxDepth = 64, .maxBytes = std::size_t{64} << 20},
                                       .registry = &reg,
                                       .trace = false};
  auto v = rt::amf::decode(bytes, options);
  if (!v) return;
  const auto once = rt::amf::encode(*v, &reg);
  auto again = rt::amf::decode(once, options);
  if (!again) std::abort();  // the writer wrote something the reader refuses
  if (rt::amf::encode(*again, &reg) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    rt::setTraceSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  static const rt::amf::Registry none;
  const std::span<const std::uint8_t> bytes(data, size);
  roundTrip(bytes, none);
  roundTrip(bytes, records());
  return 0;
}
