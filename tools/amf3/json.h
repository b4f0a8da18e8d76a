#pragma once
// AMF3 values as JSON text and back (the mapping is in docs/amf3.md).
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/amf/value.h"

namespace amf3tool {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JsonOptions {
  // Shared parts are printed at each place they occur; a value of more
  // parts than this is refused before any text is built.
  std::size_t maxValues = 20'000'000;
};

// Throws JsonError for a value past maxValues or a record. `changedText` is
// set when a string was not valid UTF-8 (its bad bytes print as U+FFFD).
std::string toJson(const rt::amf::Value& v, bool& changedText, const JsonOptions& options = {});

// Throws JsonError with the line and column of the fault.
rt::amf::Value fromJson(std::string_view text);

}  // namespace amf3tool
