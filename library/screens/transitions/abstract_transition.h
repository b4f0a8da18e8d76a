#pragma once
// AbstractTransition: stretches one swap of a ScreenManager over time.
//
// The manager calls play with the screen on show and the new one. play
// starts leaving the old screen (its exitStart, then it stops running) and
// hands over to the kind's startTransition. The kind calls swap when the
// manager's swap step should run; once the new screen has loaded and had its
// enterStart, the manager calls continueTransition; the kind ends with
// onTransitionComplete, which finishes the old screen (with overlap), enters
// the new one and ends the swap.
//
// A transition object can be played again once it has ended, or while it
// runs: every tween, delay and step of its earlier run is stopped first. If a
// newer swap takes over the one it plays, it stops at once and puts back the
// covers and positions it changed (restore); nothing it had scheduled runs.
#include <cstdint>
#include <functional>
#include <memory>

#include "library/screens/tween_graphic.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/tween.h"

class AbstractScreen;
class ScreenManager;

class AbstractTransition {
 public:
  using ScreenPtr = std::shared_ptr<AbstractScreen>;

  AbstractTransition() = default;
  virtual ~AbstractTransition();
  AbstractTransition(const AbstractTransition&) = delete;
  AbstractTransition& operator=(const AbstractTransition&) = delete;

  // Set by the manager before play.
  ScreenManager* screenManager = nullptr;

  // Stores the screens, calls the old screen's exitStart with the new one,
  // clears its isRunning, then starts the kind's own work.
  void play(const ScreenPtr& fromScreen, const ScreenPtr& toScreen);

  // The old screen stays on the display until the end; the new one goes
  // behind it.
  bool overlap() const { return _overlap; }
  // The new screen is added on top of its view layer (or at the bottom).
  bool inFront() const { return _inFront; }

 protected:
  // The kind's own work after the base steps of play.
  virtual void startTransition() = 0;
  // transitionUpdate of the old or the new screen (tween steps call these).
  void updateFrom();
  void updateTo();
  // Runs the manager's swap step for the new screen, in a transition, with
  // this object's overlap and in-front flags; continueTransition follows.
  void swap();
  // Called once the new screen has loaded and its enterStart has run.
  virtual void continueTransition() {}
  // Ends the transition: finishes the old screen (overlap only), calls the
  // new screen's enterFinish, sets it running, then finishTransition.
  virtual void onTransitionComplete();
  void swapTo(const ScreenPtr& screen, bool inTransition, bool overlap, bool inFront,
              std::function<void()> continuation);
  // The manager's end of the swap.
  virtual void finishTransition();
  // Puts back what the kind changed when a newer swap takes over.
  virtual void restore() {}

  // Stops the running tween (the steps left in it do not run).
  void stopTween();
  // Options for this object's tweens: they do nothing once it has stopped.
  rt::TweenOptions tweenOptions(std::function<void()> onUpdate = {},
                                std::function<void()> onComplete = {}) const;
  // Whether the swap this object plays is still the manager's swap.
  bool isCurrentSwap() const;
  TweenGraphic fromGraphic() const;
  TweenGraphic toGraphic() const;

  ScreenPtr _fromScreen;
  ScreenPtr _toScreen;
  bool _overlap = false;
  bool _inFront = true;
  rt::TweenHandle _tween;

 private:
  friend class ScreenManager;
  // A newer swap took over: stop everything and restore.
  void abandon();

  std::uint64_t _serial = 0;
  rt::Lifetime _life;
};
