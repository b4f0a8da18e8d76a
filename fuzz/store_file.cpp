// Fuzzes the store file reader through the store itself: the input becomes
// the store's file in a folder of the run's own, is read by getLocal, and
// what it read is written again as a flush would write it. An input whose
// first byte is even is a payload, packed with a good header first (else
// nearly every input would fail its checksum); an odd one is the whole file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_support.h"
#include "runtime/amf/amf.h"
#include "runtime/store/local_store.h"

namespace {

// Made once a run, and removed when the run ends.
const std::filesystem::path& folder() {
  static char name[] = "/tmp/zm-fuzz-store-XXXXXX";  // outlives every static the exit handler could meet
  static const std::filesystem::path dir = [] {
    if (!mkdtemp(name)) std::abort();
    rt::store::setDataDirectory(name);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(name, ec);
    });
    return std::filesystem::path(name);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zmfuzz::quietTraces();
  if (size == 0) return 0;
  const std::filesystem::path& dir = folder();
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const std::vector<std::uint8_t> file =
      data[0] % 2 == 0 ? rt::store::packFile(rest) : std::vector<std::uint8_t>(rest.begin(), rest.end());
  std::ofstream(dir / "Fuzz.zmstore", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  rt::store::resetStores();
  auto store = rt::store::getLocal("Fuzz");
  const auto written = rt::amf::encode(rt::amf::Value(store->dataPtr()));
  if (!rt::amf::decode(written, {.trace = false})) std::abort();  // the store could not read its own flush
  rt::store::resetStores();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove(entry.path(), ec);
  return 0;
}
