#pragma once
// The application's life cycle on the desktop: which window changes pause
// the application, bring it back, or end it.
//
// On a phone an application sent to the background ends. On a desktop a
// minimised window is still running: the player who minimises it to answer a
// message expects to come back to the same place. So minimising pauses (the
// frame loop idles, sound stops where it is), restoring resumes, and closing
// the window is what sends the application away (it saves and exits).
//
// A window tells a great deal that is not the life cycle. Its own creation
// shows, hides and shows it again (the renderer may remake it); it is hidden
// on its way to being minimised; it loses the focus whenever the player looks
// at another window. Hiding alone and the focus are never a change.
//
//   start()              -> Activate      (the first frame)
//   Shown Hidden Shown   -> nothing       (the window's creation)
//   Hidden Minimized     -> Pause         (the player minimises it)
//   Restored Shown       -> Resume        (the player brings it back)
//   Closed               -> Deactivate    (closed, or destroyed from outside)
//   FocusLost            -> nothing
//
// A pure state machine: it says what to dispatch, the application does it.
namespace rt::app {

// What the window did, as the life cycle sees it.
enum class WindowEvent { Minimized, Hidden, Restored, Shown, FocusLost, FocusGained, Closed };

class LifeCycle {
 public:
  enum class Change { None, Activate, Deactivate, Pause, Resume };

  // The frame loop's first frame runs: the application comes up.
  Change start();
  Change window(WindowEvent event);

  // Up and not yet sent away (paused or not).
  bool active() const { return active_; }
  // Minimised: active, but its frames wait.
  bool paused() const { return paused_; }

 private:
  Change activate();

  bool started_ = false;
  bool shown_ = false;
  bool active_ = false;
  bool paused_ = false;
  bool closed_ = false;
};

}  // namespace rt::app
