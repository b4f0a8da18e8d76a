/*
 * Changes a stack of screens and, when show is set, swaps its top one onto the display. Such a
 * push, replace or pop goes through startSwap, which runs swapTo directly or hands both screens to
 * a transition; after any load, loadFinished runs the remaining hooks and the stored continuation.
 * Hooks and listeners can start another swap from inside a running one, so each swap takes a
 * number from _swapSerial, and code resuming after such a call gives up when the number has
 * changed.
 */
#include "library/screens/screen_manager.h"

#include "library/screens/transitions/abstract_transition.h"
#include "runtime/core/trace.h"
#include "runtime/display/stage.h"

using rt::display::EventType;

ScreenManager::ScreenManager(AssetListLoader loader) : loadAssetList(std::move(loader)) {
  // The frame event reaches vectorContainer on or off a stage.
  rt::display::framePhases().attach();
  _display.vectorContainer->addEventListener(EventType::EnterFrame, this,
                                             [this](rt::display::Event&) { onEnterFrame(); });
}

// Screens and transitions are shared and may outlive the manager, so their raw back pointers are
// cleared, but not where they already name another manager. No exit hooks run and nothing is
// unloaded here.
ScreenManager::~ScreenManager() {
  _display.vectorContainer->removeEventListener(EventType::EnterFrame, this);
  if (_lastTransition) {
    if (_swapUnderWay && _lastTransition->_serial == _swapSerial) _lastTransition->abandon();
    if (_lastTransition->screenManager == this) _lastTransition->screenManager = nullptr;
  }
  auto forget = [this](const ScreenPtr& s) {
    if (s && s->screenManager == this) s->screenManager = nullptr;
  };
  for (auto& s : _screenStack) forget(s);
  forget(_currentScreen);
  forget(_previousScreen);
}

// ---- the stack ----

void ScreenManager::pushScreen(ScreenPtr screen, TransitionPtr transition, bool show) {
  if (!screen) {
    rt::trace("[ScreenManager.pushScreen] no screen given");
    return;
  }
  ZM_CONTRACT(!holds(*screen, 0), "[ScreenManager.pushScreen]",
              screen->traceName() + " is on the stack already; a screen is never on it twice");
  _screenStack.push_back(screen);
  rt::trace("[ScreenManager.pushScreen]", stackText());
  // Without show just the stack changes: the screen is not linked, displayed or loaded until a
  // later swap reaches it.
  if (!show) return;
  _currentOperation = PUSH;
  startSwap(screen, transition);
}

void ScreenManager::replaceScreen(ScreenPtr screen, TransitionPtr transition, bool show) {
  if (!screen) {
    rt::trace("[ScreenManager.replaceScreen] no screen given");
    return;
  }
  if (_screenStack.empty()) {
    rt::trace("[ScreenManager.replaceScreen] the stack is empty; nothing replaced");
    return;
  }
  ZM_CONTRACT(!holds(*screen, 1), "[ScreenManager.replaceScreen]",
              screen->traceName() + " is on the stack below already; a screen is never on it twice");
  _screenStack.back() = screen;
  rt::trace("[ScreenManager.replaceScreen]", stackText());
  if (!show) return;
  _currentOperation = REPLACE;
  startSwap(screen, transition);
}

void ScreenManager::popScreen(TransitionPtr transition, bool show) {
  if (_screenStack.empty()) return;
  // With show, popping the last screen is refused; without it, the same pop empties the stack and
  // leaves the display as it is.
  if (show && _screenStack.size() == 1) {
    rt::trace("[ScreenManager.popScreen] the last screen stays: there is none to show below it");
    return;
  }
  _screenStack.pop_back();
  rt::trace("[ScreenManager.popScreen]", stackText());
  if (!show) return;
  _currentOperation = POP;
  startSwap(_screenStack.back(), transition);
}

void ScreenManager::removeScreenBelow() {
  if (_screenStack.size() < 2) {
    rt::trace("[ScreenManager.removeScreenBelow] fewer than two screens; nothing removed");
    return;
  }
  const auto at = _screenStack.end() - 2;
  ScreenPtr below = *at;
  if (below->runInBackground) below->unload();  // it was left loaded when covered
  _screenStack.erase(at);
  rt::trace("[ScreenManager.removeScreenBelow]", stackText());
}

bool ScreenManager::holds(const AbstractScreen& screen, std::size_t skipTop) const {
  // Clamped to 0 so that the unsigned subtraction cannot wrap. Three screens with skipTop 1 check
  // indices 0 and 1, leaving out the top that replaceScreen overwrites.
  const std::size_t n = _screenStack.size() > skipTop ? _screenStack.size() - skipTop : 0;
  for (std::size_t i = 0; i < n; ++i)
    if (_screenStack[i].get() == &screen) return true;
  return false;
}

ScreenManager::ScreenPtr ScreenManager::screenBelow() const {
  return _screenStack.size() < 2 ? nullptr : _screenStack[_screenStack.size() - 2];
}

void ScreenManager::clear() {
  takeOverSwapUnderWay();
  ++_swapSerial;  // whatever the swaps before still had running is stale now
  const ScreenPtr current = _currentScreen;
  if (current) {
    if (!_currentExited) {
      current->exitStart(nullptr);
      current->isRunning = false;
    }
    current->exitFinish(nullptr);
    if (current->shouldLoad) current->unload();
    current->removeFromDisplay();
    unlink(*current);
  }
  _currentScreen = nullptr;
  _previousScreen = nullptr;
  _currentExited = false;
  // A screen without runInBackground was unloaded when it was left, so the kept ones remain;
  // current was dealt with above.
  for (auto& s : _screenStack)
    if (s != current && s->runInBackground) s->unload();
  _screenStack.clear();
  _display.clearLayers();
  _currentOperation = NONE;
}

// ---- swaps ----

void ScreenManager::startSwap(const ScreenPtr& screen, const TransitionPtr& transition) {
  // Must run before the serial moves on, because it recognises the running transition by comparing
  // its _serial with the present _swapSerial.
  takeOverSwapUnderWay();
  const std::uint64_t serial = ++_swapSerial;
  _swapUnderWay = true;
  link(*screen);
  onSwapStart.dispatch();
  if (serial != _swapSerial) return;  // a listener started another swap
  if (transition && !_currentScreen) {
    // A transition moves the screen on show; the first one has nothing to move.
    rt::trace("[ScreenManager.swap] no screen on show: swapping without the transition");
  } else if (transition) {
    _lastTransition = transition;
    transition->screenManager = this;
    transition->_serial = serial;
    transition->play(_currentScreen, screen);
    return;
  }
  swapTo(screen, false, false, true, [this] { finishTransition(); });
}

void ScreenManager::swapTo(const ScreenPtr& screen, bool inTransition, bool overlap, bool inFront,
                           std::function<void()> continuation) {
  if (!screen) return;
  const std::uint64_t serial = _swapSerial;
  const bool previousExited = _currentExited;
  _previousScreen = _currentScreen;
  _currentScreen = screen;
  _continuation = std::move(continuation);
  _inTransition = inTransition;
  _overlap = overlap;
  _inFront = inFront;
  _currentExited = false;
  _previousDone = !_previousScreen;

  if (ScreenPtr previous = _previousScreen) {
    if (!inTransition && !previousExited) {
      previous->exitStart(screen);
      previous->isRunning = false;
      if (serial != _swapSerial) return;  // its exitStart started another swap
    }
    if (!overlap) previous->removeFromDisplay();
  }
  screen->addToDisplay(inFront);
  if (screen->shouldLoad && !screen->runInBackground) {
    // Set before load() so that a completion reported from inside that call is accepted.
    _loadPending = true;
    // The callback is stored in the screen itself, so a strong pointer here would make the screen
    // keep itself alive. The token is tested before this is touched, since a load may complete
    // after the manager is gone.
    std::weak_ptr<AbstractScreen> weak = screen;
    rt::LifeToken alive = _life.token();
    screen->onLoadCallback = [this, serial, weak, alive] {
      if (!alive.expired()) loadCompleted(serial, weak);
    };
    screen->load();
  } else {
    loadFinished();
  }
}

// Accepts one report, for the swap that asked for it. If B loads under serial 5 and a push of C
// raises the serial to 6, B's late report no longer matches and is ignored.
void ScreenManager::loadCompleted(std::uint64_t serial, const std::weak_ptr<AbstractScreen>& screen) {
  if (serial != _swapSerial || !_loadPending || screen.lock() != _currentScreen) {
    auto s = screen.lock();
    rt::trace("[ScreenManager.swapTo] a newer swap has started; ignoring the load of",
              s ? s->traceName() : std::string("a screen"));
    return;
  }
  _loadPending = false;
  loadFinished();
}

// Without overlap the old screen stays loaded until the new one is ready, and its exitFinish runs
// before the new screen's enterStart. With overlap it is left unfinished here.
void ScreenManager::loadFinished() {
  const std::uint64_t serial = _swapSerial;
  const ScreenPtr screen = _currentScreen;
  const ScreenPtr previous = _previousScreen;
  if (previous && !_overlap && !_previousDone) {
    finishLeftScreen(previous, screen, false);
    if (serial != _swapSerial) return;
  }
  screen->enterStart(previous);
  if (serial != _swapSerial) return;  // it left again at once
  if (!_inTransition) {
    screen->enterFinish(previous);
    if (serial != _swapSerial) return;
    screen->isRunning = true;
  }
  // Moved out before the call, because an onSwapFinish listener may start a swap that assigns
  // _continuation, which would destroy the function while it runs.
  auto continuation = std::move(_continuation);
  _continuation = nullptr;
  if (continuation) continuation();
}

void ScreenManager::finishTransition() {
  const std::uint64_t serial = _swapSerial;
  // Dispatched while the swap still counts as under way, so a swap started by a listener takes it
  // over first. The early return then keeps the resets below from wiping the new swap's state.
  onSwapFinish.dispatch();
  if (serial != _swapSerial) return;  // a listener started another swap
  _previousScreen = nullptr;
  _currentOperation = NONE;
  _swapUnderWay = false;
}

void ScreenManager::finishLeftScreen(const ScreenPtr& left, const ScreenPtr& next, bool unloadKept) {
  // Marked first, so that a swap started from exitFinish does not finish this screen again.
  _previousDone = true;
  left->exitFinish(next);
  if (left->shouldLoad && (unloadKept || !left->runInBackground)) left->unload();
  unlink(*left);
}

// Settles an interrupted swap so that no screen stays half exited. With A on show and B pushed
// through a transition, a push of C before swapTo leaves A current and unlinks B; after swapTo, B
// is current and A gets its exitFinish if still owed.
void ScreenManager::takeOverSwapUnderWay() {
  if (!_swapUnderWay) return;
  rt::trace("[ScreenManager.swap] a new swap takes over the one under way");
  _swapUnderWay = false;
  if (_lastTransition && _lastTransition->_serial == _swapSerial) {
    // A screen the transition had not yet swapped to was never shown.
    const ScreenPtr target = _lastTransition->_toScreen;
    _lastTransition->abandon();
    if (target && target != _currentScreen && target->screenManager == this) unlink(*target);
  }
  _continuation = nullptr;
  _loadPending = false;
  const ScreenPtr left = std::move(_previousScreen);
  _previousScreen = nullptr;
  if (left && !_previousDone && left != _currentScreen) {
    if (_overlap) left->removeFromDisplay();
    finishLeftScreen(left, _currentScreen, false);
  }
  _previousDone = true;
}

void ScreenManager::link(AbstractScreen& screen) {
  screen.screenManager = this;
  // Leaving ended the screen's lifetime, so one that comes back by a pop needs it restarted.
  if (!screen.lifetime().alive()) screen.lifetime().restart();
}

void ScreenManager::unlink(AbstractScreen& screen) {
  screen.screenManager = nullptr;
  screen.lifetime().end();
}

// ---- per frame ----

void ScreenManager::onEnterFrame() {
  // Both are copied first, so a swap started in the first update neither changes who is updated
  // this frame nor destroys a screen during its own update.
  const ScreenPtr previous = _previousScreen;
  const ScreenPtr current = _currentScreen;
  if (previous) previous->update();
  if (current) current->update();
}

std::string ScreenManager::stackText() const {
  std::string out;
  for (const auto& s : _screenStack) {
    if (!out.empty()) out += ",";
    out += s->traceName();
  }
  return out;
}
