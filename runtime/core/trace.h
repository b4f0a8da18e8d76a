#pragma once
// The debug trace. Lines begin "[Class.method]" and carry values after it,
// separated by spaces. There are no levels. One sink for the whole program:
// stderr by default; tests capture it with TraceCapture.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/core/number_format.h"

namespace rt {

using TraceSink = std::function<void(std::string_view line)>;

// Replaces the sink; an empty function restores stderr. Returns the old one.
TraceSink setTraceSink(TraceSink sink);
void traceLine(std::string_view line);

namespace detail {
template <class T>
void appendTraceValue(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_arithmetic_v<T>) {
    out += numberToString(static_cast<double>(v));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(v);
  } else {
    std::ostringstream s;
    s << v;
    out += s.str();
  }
}
}  // namespace detail

// trace("[Audio.play]", id, volume) -> "[Audio.play] 3 0.5"
template <class... Ts>
void trace(std::string_view head, const Ts&... values) {
  std::string line(head);
  ((line.push_back(' '), detail::appendTraceValue(line, values)), ...);
  traceLine(line);
}

// A broken contract: a call the code must never make (a programming fault,
// not bad data; bad data is traced and answered with none). In play the
// line "[Class.method] contract: what" goes to the trace and the caller goes
// on; the test programs install a handler that fails the running test.
using ContractHandler = std::function<void(std::string_view line)>;
ContractHandler setContractHandler(ContractHandler handler);
void contractBroken(std::string_view where, std::string_view what);

// ZM_CONTRACT(index < size, "[VrimPlayer.frame]", "index past the end");
#define ZM_CONTRACT(condition, where, what)                      \
  do {                                                           \
    if (!(condition)) ::rt::contractBroken((where), (what));     \
  } while (0)

// Collects trace lines for the lifetime of the object (tests).
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  TraceSink previous_;
};

}  // namespace rt
