/*
 * Swaps in a process-wide X error handler that records in one static state whether the watched
 * window is gone. Call install, then watch, then poll windowGone; destroying the trap puts the
 * earlier handler back.
 */
#include "runtime/app/window_trap.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace rt::app {
namespace {

struct Trapped {
  XErrorHandler previous = nullptr;
  XID window = 0;
  bool gone = false;
  bool installed = false;
};

Trapped& trapped() {
  static Trapped t;
  return t;
}

int onXError(Display* display, XErrorEvent* error) {
  Trapped& t = trapped();
  if (t.window != 0 && error->resourceid == t.window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    t.gone = true;
    return 0;
  }
  return t.previous ? t.previous(display, error) : 0;
}

}  // namespace

std::unique_ptr<WindowTrap> WindowTrap::install() {
  Trapped& t = trapped();
  // A second trap would save onXError as its own previous handler and recurse without end on
  // errors it passes along.
  if (t.installed) return nullptr;
  t = Trapped{};
  t.previous = XSetErrorHandler(&onXError);
  t.installed = true;
  return std::unique_ptr<WindowTrap>(new WindowTrap());
}

void WindowTrap::watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads this version, so it must be filled in before the call.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  trapped().window = info.info.x11.window;
  trapped().gone = false;
}

WindowTrap::~WindowTrap() {
  Trapped& t = trapped();
  XSetErrorHandler(t.previous);
  t = Trapped{};
}

bool WindowTrap::windowGone() const { return trapped().gone; }

}  // namespace rt::app
