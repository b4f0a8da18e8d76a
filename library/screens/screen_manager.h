#pragma once
// ScreenManager: the stack of screens and the swaps between them.
//
//   ScreenManager manager(loadImageList);          // the asset-list loader
//   manager.pushScreen(title);                     // the first screen: no transition
//   manager.pushScreen(menu, std::make_shared<SlideIn>(0.5, true));
//   manager.popScreen(std::make_shared<SlideOut>(0.3, true));
//
// A swap (docs/screens.md) runs the old screen's exitStart, takes it off the
// display, adds and loads the new one, then finishes and unloads the old
// one, then enters the new one; a transition stretches it over time. The old
// screen's assets are released only once the new screen's have loaded.
//
// The manager hangs on the enterFrame phase (the frame event of
// vectorContainer): every frame it calls update of the previous screen while
// a swap is under way, then of the current screen.
//
// A swap started before the last one has finished takes it over: the
// transition under way stops (its cover goes, the graphics it moved are put
// back), the screen it was leaving is finished and unloaded at once, and a
// load that completes for the overtaken swap is ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/screens/screen_display.h"
#include "library/screens/screens/abstract_screen.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/signal.h"

class AbstractTransition;

class ScreenManager {
 public:
  enum Operation : unsigned { NONE = 0, PUSH = 1, POP = 2, REPLACE = 3 };

  using ScreenPtr = std::shared_ptr<AbstractScreen>;
  using TransitionPtr = std::shared_ptr<AbstractTransition>;
  using AssetList = AbstractScreen::AssetList;
  using LoadedAssets = AbstractScreen::LoadedAssets;
  // Loads a list of named asset files and calls the completion once with the
  // loaders by name (names that could not be loaded are absent).
  using AssetListLoader = std::function<void(const AssetList&, std::function<void(LoadedAssets)>)>;

  // The viewport in design units; the entry object keeps them current.
  // Transitions read them when they are made.
  inline static double screenWidth = 1024;
  inline static double screenHeight = 683;

  explicit ScreenManager(AssetListLoader loader = {});
  ~ScreenManager();
  ScreenManager(const ScreenManager&) = delete;
  ScreenManager& operator=(const ScreenManager&) = delete;

  // Screens load their asset lists through this.
  AssetListLoader loadAssetList;
  rt::Signal<> onSwapStart;
  rt::Signal<> onSwapFinish;

  const ScreenDisplay& display() const { return _display; }
  // The screen being shown; it changes at the start of each swap.
  const ScreenPtr& currentScreen() const { return _currentScreen; }
  // The screen being left, until the swap ends.
  const ScreenPtr& previousScreen() const { return _previousScreen; }
  // Bottom first.
  const std::vector<ScreenPtr>& screenStack() const { return _screenStack; }
  std::size_t stackLength() const { return _screenStack.size(); }
  const TransitionPtr& lastTransition() const { return _lastTransition; }

  // With show false these edit the stack alone: no hook runs, the current
  // screen stays on show and the operation code is untouched. A screen is
  // never on the stack twice: a push or replace that would put it there
  // breaks the manager's contract.
  void pushScreen(ScreenPtr screen, TransitionPtr transition = nullptr, bool show = true);
  // Puts the screen in the top entry's place (the stack must not be empty).
  void replaceScreen(ScreenPtr screen, TransitionPtr transition = nullptr, bool show = true);
  // Drops the top entry and, when showing, swaps to the one below. Nothing
  // on an empty stack; the last entry is never popped while showing.
  void popScreen(TransitionPtr transition = nullptr, bool show = true);
  // Drops the entry under the top, unloading it first when it was kept
  // loaded in the background (it needs two entries).
  void removeScreenBelow();
  // The entry under the top, or null with fewer than two.
  ScreenPtr screenBelow() const;
  // The operation of the swap under way; NONE when none is.
  unsigned currentOperation() const { return _currentOperation; }
  // Ends the current screen at once, unloads it and every screen kept loaded
  // below it, and empties the stack and the six layers.
  void clear();

 private:
  friend class AbstractTransition;

  // Whether the screen is one of the entries, the top `skipTop` left out.
  bool holds(const AbstractScreen& screen, std::size_t skipTop) const;
  void startSwap(const ScreenPtr& screen, const TransitionPtr& transition);
  // The swap step; transitions call it when their time comes.
  void swapTo(const ScreenPtr& screen, bool inTransition = false, bool overlap = false, bool inFront = true,
              std::function<void()> continuation = {});
  void loadCompleted(std::uint64_t serial, const std::weak_ptr<AbstractScreen>& screen);
  void loadFinished();
  void finishTransition();
  // The screen a swap left: exitFinish, unload unless kept (or always with
  // unloadKept), then its link goes.
  void finishLeftScreen(const ScreenPtr& left, const ScreenPtr& next, bool unloadKept);
  void takeOverSwapUnderWay();
  void link(AbstractScreen& screen);
  void unlink(AbstractScreen& screen);
  void onEnterFrame();
  std::string stackText() const;

  ScreenDisplay _display;
  std::vector<ScreenPtr> _screenStack;
  ScreenPtr _currentScreen;
  ScreenPtr _previousScreen;
  unsigned _currentOperation = NONE;

  // The swap under way.
  TransitionPtr _lastTransition;
  std::function<void()> _continuation;
  bool _inTransition = false;
  bool _overlap = false;
  bool _inFront = true;
  std::uint64_t _swapSerial = 0;  // counts swaps; a callback of an older one is stale
  bool _swapUnderWay = false;     // from the start of a swap to finishTransition
  bool _loadPending = false;      // the new screen is loading
  bool _previousDone = true;      // the screen left has had its exitFinish
  bool _currentExited = false;    // the current screen has had its exitStart
  rt::Lifetime _life;
};
