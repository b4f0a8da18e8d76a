/*
 * Writes a notice to stderr first, then to the sink or, without one, to a windowed application's
 * message box.
 */
#include "runtime/app/notice.h"

#include <cstdio>

#include "runtime/app/application.h"

namespace rt::app {
namespace {

NoticeSink& sink() {
  static NoticeSink s;
  return s;
}

}  // namespace

void tellPlayer(std::string_view title, std::string_view text) {
  // Copied because %s needs the terminating null that a string_view may lack.
  const std::string t(title), body(text);
  std::fprintf(stderr, "%s: %s\n", t.c_str(), body.c_str());
  if (sink()) {
    sink()(t, body);
    return;
  }
  if (Application* app = current(); app && !app->headless()) app->showMessage(t, body);
}

void setNoticeSink(NoticeSink s) { sink() = std::move(s); }

}  // namespace rt::app
