#include "runtime/app/life_cycle.h"

namespace rt::app {

LifeCycle::Change LifeCycle::start() {
  started_ = true;
  return activate();
}

LifeCycle::Change LifeCycle::activate() {
  if (!started_ || active_ || closed_) return Change::None;
  active_ = true;
  return Change::Activate;
}

LifeCycle::Change LifeCycle::window(WindowEvent event) {
  switch (event) {
    case WindowEvent::Shown:
      shown_ = true;
      [[fallthrough]];
    case WindowEvent::Restored:
      if (!paused_) return activate();
      paused_ = false;
      return Change::Resume;
    case WindowEvent::Minimized:
      // A window is hidden on its way to being minimised, so hiding does
      // not take back that it has been shown.
      if (!started_ || !shown_ || !active_ || paused_) return Change::None;
      paused_ = true;
      return Change::Pause;
    case WindowEvent::Closed:
      if (closed_) return Change::None;
      closed_ = true;
      paused_ = false;
      if (!active_) return Change::None;
      active_ = false;
      return Change::Deactivate;
    case WindowEvent::Hidden:
    case WindowEvent::FocusLost:
    case WindowEvent::FocusGained:
      return Change::None;
  }
  return Change::None;
}

}  // namespace rt::app
