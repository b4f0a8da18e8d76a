#pragma once
// WindowTrap: notices that another program destroyed the application's
// window. On X11 a window can be destroyed by any client; SDL keeps using
// it, and the first request that names it fails with BadWindow, which by
// default ends the process with status 1. The trap takes the errors that
// name this window (BadWindow, BadDrawable) and remembers that the window is
// gone, so that the application can close as if the player had closed it.
// Every other error goes to the handler that was there before.
//
// One window at a time (the error handler is the process's). Keep the trap
// until the video subsystem is gone.
#include <memory>

struct SDL_Window;

namespace rt::app {

class WindowTrap {
 public:
  // Takes the process's X error handler. Install it before the video
  // subsystem starts, so that the handler SDL chains to, and puts back when
  // it quits, is this one: the errors of tearing down a destroyed window
  // come as late as the display's closing.
  static std::unique_ptr<WindowTrap> install();
  // Watches this window (nothing where it is not an X11 window).
  void watch(SDL_Window* window);
  ~WindowTrap();
  WindowTrap(const WindowTrap&) = delete;
  WindowTrap& operator=(const WindowTrap&) = delete;

  bool windowGone() const;

 private:
  WindowTrap() = default;
};

}  // namespace rt::app
