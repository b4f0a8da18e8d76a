/*
 * Sends each trace line to one replaceable sink, or to stderr while none is set. Broken contracts
 * take the same path and then reach the optional handler. Both functions live in function-local
 * statics, so they exist by the time of first use, even during static initialization.
 */
#include "runtime/core/trace.h"

#include <cstdio>

namespace rt {
namespace {
TraceSink& sink() {
  static TraceSink s;
  return s;
}
ContractHandler& contractHandler() {
  static ContractHandler h;
  return h;
}
}  // namespace

ContractHandler setContractHandler(ContractHandler h) {
  ContractHandler old = std::move(contractHandler());
  contractHandler() = std::move(h);
  return old;
}

void contractBroken(std::string_view where, std::string_view what) {
  std::string line(where);
  line += " contract: ";
  line += what;
  traceLine(line);
  if (contractHandler()) contractHandler()(line);
}

TraceSink setTraceSink(TraceSink s) {
  TraceSink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

void traceLine(std::string_view line) {
  if (sink()) {
    sink()(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

TraceCapture::TraceCapture() {
  previous_ = setTraceSink([this](std::string_view line) { lines_.emplace_back(line); });
}

// Puts back the sink this capture replaced, so nested captures must end in the reverse order of
// their creation.
TraceCapture::~TraceCapture() { setTraceSink(std::move(previous_)); }

bool TraceCapture::contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace rt
