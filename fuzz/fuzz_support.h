#pragma once
// What the fuzz targets share: traces go nowhere (a target runs millions of
// inputs), and an input may carry a second part after its first NUL byte.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/core/trace.h"

namespace zmfuzz {

inline void quietTraces() {
  static const bool quiet = [] {
    rt::setTraceSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
}

// The bytes before the first NUL, and those after it (empty when there is none).
struct Parts {
  std::span<const std::uint8_t> head, tail;
};
inline Parts splitAtNul(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> all(data, size);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) return {all.first(i), all.subspan(i + 1)};
  }
  return {all, {}};
}

inline std::string_view textOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace zmfuzz
