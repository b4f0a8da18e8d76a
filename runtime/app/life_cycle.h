#pragma once
// The application's life cycle on the desktop: which window changes mean
// that the application goes to the background or comes back.
//
// A window tells a great deal that is not the life cycle. Its own creation
// shows, hides and shows it again (the renderer may remake it); it is hidden
// on its way to being minimised; it loses the focus whenever the player looks
// at another window. Only minimising it (iconifying) sends the application to
// the background, and only once the window has been shown and the frame loop
// has started; restoring it (or showing it again) brings the application
// back. Hiding alone and the focus are never a change.
//
//   start()              -> Activate      (the first frame)
//   Shown Hidden Shown   -> nothing       (the window's creation)
//   Hidden Minimized     -> Deactivate    (the player minimises it)
//   Restored Shown       -> Activate      (the player brings it back)
//   FocusLost            -> nothing
//
// A pure state machine: it says what to dispatch, the application does it.
namespace rt::app {

// What the window did, as the life cycle sees it.
enum class WindowEvent { Minimized, Hidden, Restored, Shown, FocusLost, FocusGained };

class LifeCycle {
 public:
  enum class Change { None, Activate, Deactivate };

  // The frame loop's first frame runs: the application comes up.
  Change start();
  Change window(WindowEvent event);

  bool active() const { return active_; }

 private:
  Change activate();

  bool started_ = false;
  bool shown_ = false;
  bool active_ = false;
};

}  // namespace rt::app
