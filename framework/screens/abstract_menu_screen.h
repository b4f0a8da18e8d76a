#pragma once
// AbstractMenuScreen: the base of every menu - the case-file menus, the map
// and the options screen (docs/menus.md).
//
// A menu shows the main clip of one movie of the menu folder
// ("movies/menus/" + stem + ".json"), anchored to the viewport's left edge
// (from-left) or right edge, and slides in over the screen below it. All
// menus share one back button, the built-in clip NewBackButton (frames: 1
// idle, 3 going back, 4 just tapped), which acts on the menu that entered
// last. A menu whose clip has both "next" and "prev" shows them as browse
// buttons, faded in on arrival.
//
// Picker contract: a caller sets onSelect (and, if it wants, onBack) and
// pushes the menu. A choice calls onSelect with the id and the manager and
// does nothing else: the caller pops the menu itself. A back tap with onBack
// set calls it instead of popping. onSelect, onBack and showNextPrev are
// reset when the menu has left (exitFinish), so a caller sets them again for
// each push.
//
// Subclasses call the base first in every hook. A case-file menu then, in
// enterStart, sets its browse pictures (setNextPrev), builds its content and
// calls checkForFirstLayer last.
//
// Sections: statics and construction; the hooks; the back button; browsing.
#include <functional>
#include <memory>
#include <string>

#include "library/screens/screens/vector_screen.h"
#include "library/screens/transitions/slide_out_in.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/timers.h"
#include "runtime/core/tween.h"
#include "runtime/display/movie_clip.h"

class ScreenManager;

class AbstractMenuScreen : public VectorScreen {
 public:
  using SelectFunction = std::function<void(int id, ScreenManager& screenManager)>;
  using BackFunction = std::function<void(ScreenManager& screenManager)>;

  // Places against the viewport's edges, in design units.
  static constexpr double BACK_BUTTON_INSET = 60;
  static constexpr double BROWSE_DROP = 70;
  static constexpr double BROWSE_FADE_SECONDS = 0.5;
  // The back tap: the button goes back after this, and is idle again after
  // the reset.
  static constexpr double BACK_DELAY_MS = 80;
  static constexpr double BACK_RESET_MS = 1000;
  static constexpr int BACK_FRAME_IDLE = 1;
  static constexpr int BACK_FRAME_GOING_BACK = 3;
  static constexpr int BACK_FRAME_TAPPED = 4;
  // The slide of a back tap on the first layer, and each menu's own slide
  // between menus.
  static constexpr double FIRST_LAYER_SLIDE_SECONDS = 0.3;
  static constexpr double MENU_SLIDE_SECONDS = 0.3;

  // Set by the developer shortcut for talking to anyone; cleared whenever a
  // menu leaves for an area screen.
  inline static bool isCheating = false;

  // `fileStem` names the movie in the menu folder ("OptionsGraphic").
  explicit AbstractMenuScreen(const std::string& fileStem, bool fromLeft = true, bool backAtTop = true);
  ~AbstractMenuScreen() override;

  // Set: the menu is a picker that reports the chosen id.
  SelectFunction onSelect;
  // Set: a back tap calls it instead of popping the menu.
  BackFunction onBack;
  // False hides the browse buttons for one visit.
  bool showNextPrev = true;

  // The shared back button (none before the first menu has entered), and the
  // menu it acts on.
  static const std::shared_ptr<rt::display::MovieClip>& backButton() { return _backButton; }
  static std::shared_ptr<AbstractMenuScreen> currentMenu();
  // Tests: no back button, no current menu, no cheating, no pending timers.
  static void resetStatics();
  static bool isMenu(const AbstractScreen* screen) { return dynamic_cast<const AbstractMenuScreen*>(screen); }

  // The movie's file name (stem + extension), its asset key.
  const std::string& fileName() const { return _fileName; }
  bool fromLeft() const { return _fromLeft; }
  bool backAtTop() const { return _backAtTop; }
  bool firstLayer() const { return _firstLayer; }
  // The menu's clip while it is shown (none when its movie did not load).
  const std::shared_ptr<rt::display::MovieClip>& menuGraphic() const { return _menuGraphic; }
  const std::shared_ptr<rt::display::MovieClip>& nextButton() const { return _nextButton; }
  const std::shared_ptr<rt::display::MovieClip>& prevButton() const { return _prevButton; }
  const std::shared_ptr<SlideOutIn>& menuTransition() const { return _menuTransition; }

  void load() override;
  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;
  // While a transition moves the menu, the back button stands still on the
  // screen, 60 units in from the edge opposite the menu's anchor.
  void transitionUpdate() override;

 protected:
  // Effect BACK, then onBack, or a pop: a SlideOut toward the anchor side on
  // the first layer, the menu's own slide otherwise.
  virtual void singleBack();
  // Only while a push is under way: first layer when the screen below is not
  // a menu. A pop or a replace keeps the last value.
  void checkForFirstLayer(const Ptr& previousScreen);
  // The browse pictures (frames of the shared browse clip design), unless the
  // buttons are hidden for this visit (showNextPrev false, or a picker).
  void setNextPrev(int nextFrame = 1, int prevFrame = 1);
  // The page-turn effect, alternating 18, 17, 18, ... on a toggle of its
  // own: the browse buttons keep one, and a page that turns its own tabs
  // keeps another.
  class PageTurn {
   public:
    void play();

   private:
    bool toggle_ = false;
  };

  // The browse buttons' page turn; subclasses call the base first and then
  // browse.
  virtual void onClickNext();
  virtual void onClickPrev();

  const std::string _fileName;
  const bool _fromLeft;
  const bool _backAtTop;
  bool _firstLayer = false;
  std::shared_ptr<rt::display::MovieClip> _menuGraphic;
  std::shared_ptr<rt::display::MovieClip> _nextButton;
  std::shared_ptr<rt::display::MovieClip> _prevButton;
  // The slide to use between menus (out and in to the left), made once.
  const std::shared_ptr<SlideOutIn> _menuTransition;

 private:
  static void makeBackButton();
  static void onBackButtonClick(rt::display::Event& e);
  bool browsing() const { return showNextPrev && !onSelect; }
  void takeBrowseButtons();
  void dropBrowseButtons();

  PageTurn _pageTurn;
  rt::TweenHandle _nextFade;
  rt::TweenHandle _prevFade;

  inline static std::shared_ptr<rt::display::MovieClip> _backButton;
  inline static std::weak_ptr<AbstractScreen> _currentMenu;
  inline static rt::TimerHandle _backReset;
  inline static rt::Lifetime _backLife;  // the back button's own delays
};
