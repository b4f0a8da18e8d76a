/*
 * Runs a menu's visit from loading its movie to handing it back, with one back button shared by
 * all menus. enterStart fetches the clip, takes over the button and records the menu as current;
 * enterFinish makes the controls usable, exitStart disables them and exitFinish lets go of the
 * clip. A back tap is handled statically: it finds the current menu, waits briefly and calls its
 * singleBack. Browse buttons belong to the menu's own clip, so they are taken and dropped with it.
 */
#include "framework/screens/abstract_menu_screen.h"

#include "framework/audio/sfx.h"
#include "framework/screens/area/area_screen.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/resize/resizable_stage.h"
#include "library/screens/screen_manager.h"
#include "library/screens/transitions/slide_out.h"
#include "library/utils/functions/check_for_slow_graphics.h"
#include "runtime/app/application.h"
#include "runtime/core/trace.h"
#include "runtime/display/movie_file.h"

using rt::display::Event;
using rt::display::EventType;
using rt::display::MovieClip;

// ---- statics and construction ----

AbstractMenuScreen::AbstractMenuScreen(const std::string& fileStem, bool fromLeft, bool backAtTop)
    : _fileName(fileStem + std::string(AssetManager::kMovieExtension)),
      _fromLeft(fromLeft),
      _backAtTop(backAtTop),
      _menuTransition(std::make_shared<SlideOutIn>(MENU_SLIDE_SECONDS, MENU_SLIDE_SECONDS, true)) {
  shouldLoad = true;
}

// The browse listeners hold a raw pointer to this menu, so they must go before it does.
AbstractMenuScreen::~AbstractMenuScreen() { dropBrowseButtons(); }

// The reference is weak and exitFinish does not clear it: a menu that has left is still returned
// while something else owns it.
std::shared_ptr<AbstractMenuScreen> AbstractMenuScreen::currentMenu() {
  return std::dynamic_pointer_cast<AbstractMenuScreen>(_currentMenu.lock());
}

void AbstractMenuScreen::resetStatics() {
  // The reset timer's callback uses _backButton without a check, so its token and timer are ended
  // before the button is released.
  _backLife.renew();
  rt::clearTimeout(_backReset);
  if (_backButton) {
    _backButton->removeEventListener(EventType::Click, &_backButton);
    if (auto parent = _backButton->parentShared()) parent->removeChild(_backButton);
  }
  _backButton.reset();
  _currentMenu.reset();
  isCheating = false;
}

// ---- the hooks ----

void AbstractMenuScreen::load() {
  // The file name is the key under which enterStart fetches the movie and exitFinish returns it,
  // so the three must agree.
  _assetsToLoad[_fileName] = std::string(AssetManager::kMovieFolder) + "menus/" + _fileName;
  VectorScreen::load();
}

void AbstractMenuScreen::enterStart(const Ptr& oldScreen) {
  VectorScreen::enterStart(oldScreen);
  _menuGraphic = std::dynamic_pointer_cast<MovieClip>(getLoadedMovie(_fileName));
  if (!_menuGraphic) rt::trace("[AbstractMenuScreen.enterStart] the menu movie is not loaded", _fileName);
  if (!_backButton) makeBackButton();
  _currentMenu = weak_from_this();
  if (_menuGraphic && rt::app::Application::playerType() == "Desktop") checkForSlowGraphics(_menuGraphic);

  const rt::Rectangle& view = ResizableStage::viewport;
  const double left = view.x;
  const double right = view.x + view.width;
  if (_menuGraphic) _menuGraphic->setX(_fromLeft ? left : right);
  _backButton->setX(_fromLeft ? left + BACK_BUTTON_INSET : right - BACK_BUTTON_INSET);
  _backButton->setY(_backAtTop ? view.y + BACK_BUTTON_INSET : view.y + view.height - BACK_BUTTON_INSET);
  // Coming from another menu the frame is kept, so the look of a tap carries over until the reset
  // timer ends it.
  if (!isMenu(oldScreen.get())) _backButton->gotoAndStop(BACK_FRAME_IDLE);

  // The menu's clip goes above the button.
  graphic->addChild(_backButton);
  if (_menuGraphic) graphic->addChild(_menuGraphic);

  takeBrowseButtons();
  if (!browsing()) {
    for (const auto& b : {_nextButton, _prevButton}) {
      if (!b) continue;
      b->gotoAndStop(1);
      b->setVisible(false);
    }
  }
}

void AbstractMenuScreen::enterFinish(const Ptr& oldScreen) {
  VectorScreen::enterFinish(oldScreen);
  // Whatever was added to the graphic since enterStart lies above the clip; moving the clip to the
  // last index puts it on top again.
  if (_menuGraphic && _menuGraphic->parent() == graphic.get())
    graphic->setChildIndex(_menuGraphic.get(), graphic->numChildren() - 1);
  if (browsing()) {
    auto fadeIn = [this](const std::shared_ptr<MovieClip>& button, rt::TweenHandle& fade) {
      if (!button) return;
      button->setVisible(true);
      // The drop is added to the button's current y, so a button at 200 moves to 270.
      button->setY(button->y() + BROWSE_DROP);
      // The handle is reused, so an earlier fade is stopped before a new one drives the same
      // alpha.
      fade.stop();
      fade = rt::tweens().fromTo({rt::prop(button, &MovieClip::alpha, &MovieClip::setAlpha)}, {0}, {1},
                                 BROWSE_FADE_SECONDS, rt::Ease::None, {.life = lifetime().token()});
    };
    fadeIn(_nextButton, _nextFade);
    fadeIn(_prevButton, _prevFade);
  }
  if (_backButton) _backButton->setMouseEnabled(true);
}

void AbstractMenuScreen::exitStart(const Ptr& newScreen) {
  VectorScreen::exitStart(newScreen);
  _nextFade.stop();
  _prevFade.stop();
  if (_backButton) _backButton->setMouseEnabled(false);
  for (const auto& b : {_nextButton, _prevButton})
    if (b) b->setVisible(false);
}

void AbstractMenuScreen::exitFinish(const Ptr& newScreen) {
  VectorScreen::exitFinish(newScreen);
  // The buttons are children of the clip, so their listeners come off before the clip is handed
  // back.
  dropBrowseButtons();
  if (_menuGraphic) {
    if (_menuGraphic->parent() == graphic.get()) graphic->removeChild(_menuGraphic);
    returnLoadedMovie(_fileName, _menuGraphic);
    _menuGraphic.reset();
  }
  showNextPrev = true;
  onSelect = nullptr;
  onBack = nullptr;
  if (_backButton && !isMenu(newScreen.get())) _backButton->gotoAndStop(BACK_FRAME_IDLE);
  if (dynamic_cast<const AreaScreen*>(newScreen.get())) isCheating = false;
}

void AbstractMenuScreen::transitionUpdate() {
  // The shared button sits in one menu's graphic at a time; a menu that has passed it on must not
  // move it.
  if (!_backButton || _backButton->parent() != graphic.get()) return;
  const rt::Rectangle& view = ResizableStage::viewport;
  const double fromEdge = _fromLeft ? view.width - BACK_BUTTON_INSET : BACK_BUTTON_INSET;
  // Subtracting the graphic's x cancels the slide. With a viewport at 0, 1000 wide, and a
  // from-left graphic at -300, the button gets 940 + 300 = 1240, which shows at 940.
  _backButton->setX(view.x + fromEdge - graphic->x());
}

void AbstractMenuScreen::checkForFirstLayer(const Ptr& previousScreen) {
  // On a pop the previous screen is the one that lay above, which says nothing about the layer
  // below. So a map pushed over an area stays first layer after a menu above it is popped.
  if (!screenManager || screenManager->currentOperation() != ScreenManager::PUSH) return;
  _firstLayer = !isMenu(previousScreen.get());
}

// ---- the back button ----

void AbstractMenuScreen::makeBackButton() {
  _backButton = std::dynamic_pointer_cast<MovieClip>(rt::display::instantiateBuiltin("NewBackButton"));
  if (!_backButton) {
    // The built-in movie always has it; an empty clip keeps the menus working.
    rt::trace("[AbstractMenuScreen.makeBackButton] no built-in NewBackButton");
    _backButton = MovieClip::create();
  }
  _backButton->setName("backButton");
  _backButton->setMouseChildren(false);
  _backButton->gotoAndStop(BACK_FRAME_IDLE);
  // Clickable once a menu has arrived.
  _backButton->setMouseEnabled(false);
  // The handler serves whichever menu is current, so the listener's owner is the static's address,
  // not a menu; resetStatics removes it by the same key.
  _backButton->addEventListener(EventType::Click, &_backButton, &AbstractMenuScreen::onBackButtonClick);
}

void AbstractMenuScreen::onBackButtonClick(Event& e) {
  e.stopPropagation();
  _backButton->gotoAndStop(BACK_FRAME_TAPPED);
  // Blocks a second tap during the delay; enterFinish makes the button clickable again.
  _backButton->setMouseEnabled(false);
  rt::clearTimeout(_backReset);
  // Tied to the button's lifetime, since the tapped menu may be gone by then. A tap shows frame 4
  // at once, frame 3 after 80 ms and frame 1 after 1000 ms.
  _backReset = rt::setTimeout(
      BACK_RESET_MS, [] { _backButton->gotoAndStop(BACK_FRAME_IDLE); }, _backLife.token());

  const auto menu = currentMenu();
  if (!menu) {
    rt::trace("[AbstractMenuScreen.onBackButtonClick] no menu to go back from");
    return;
  }
  // Bound to the menu tapped: once it has left, the tap goes nowhere.
  const std::weak_ptr<AbstractScreen> tapped = menu;
  rt::setTimeout(
      BACK_DELAY_MS,
      [tapped] {
        _backButton->gotoAndStop(BACK_FRAME_GOING_BACK);
        if (auto m = std::dynamic_pointer_cast<AbstractMenuScreen>(tapped.lock())) m->singleBack();
      },
      menu->lifetime().token());
}

void AbstractMenuScreen::singleBack() {
  Audio::sfx->playShortAudioID(Sfx::BACK);
  if (!screenManager) {
    rt::trace("[AbstractMenuScreen.singleBack] not shown", traceName());
    return;
  }
  if (onBack) {
    // exitFinish also clears onBack, so without the copy a call that makes the menu leave could
    // destroy the function while it runs.
    const BackFunction back = onBack;  // the call may set it again
    back(*screenManager);
    return;
  }
  if (_firstLayer)
    screenManager->popScreen(std::make_shared<SlideOut>(FIRST_LAYER_SLIDE_SECONDS, _fromLeft));
  else
    screenManager->popScreen(_menuTransition);
}

// ---- browsing ----

void AbstractMenuScreen::takeBrowseButtons() {
  // Drops listeners from an earlier take first, so one tap is not handled twice.
  dropBrowseButtons();
  if (!_menuGraphic) return;
  auto next = _menuGraphic->child<MovieClip>("next");
  auto prev = _menuGraphic->child<MovieClip>("prev");
  if (!next || !prev) return;
  _nextButton = std::move(next);
  _prevButton = std::move(prev);
  const auto listen = [this](const std::shared_ptr<MovieClip>& button, void (AbstractMenuScreen::*onTap)()) {
    button->setVisible(false);
    button->gotoAndStop(1);
    button->setMouseChildren(false);
    // onTap points to a virtual method, so the call reaches a subclass's override.
    button->addEventListener(EventType::Click, this, [this, onTap](Event&) { (this->*onTap)(); });
    // A raw pointer, because a button owning a listener that owns the button would never be freed.
    MovieClip* b = button.get();
    // Hovering steps one frame on and leaving steps back: a button set to frame 3 shows 4 under
    // the pointer. The frames given to setNextPrev therefore need their hover picture right after
    // them.
    button->addEventListener(EventType::RollOver, this, [b](Event&) { b->nextFrame(); });
    button->addEventListener(EventType::RollOut, this, [b](Event&) { b->prevFrame(); });
  };
  listen(_nextButton, &AbstractMenuScreen::onClickNext);
  listen(_prevButton, &AbstractMenuScreen::onClickPrev);
}

// Can be called repeatedly: once the pointers are reset, another call finds nothing to do.
void AbstractMenuScreen::dropBrowseButtons() {
  for (const auto& b : {_nextButton, _prevButton}) {
    if (!b) continue;
    for (EventType t : {EventType::Click, EventType::RollOver, EventType::RollOut})
      b->removeEventListener(t, this);
  }
  _nextButton.reset();
  _prevButton.reset();
}

void AbstractMenuScreen::setNextPrev(int nextFrame, int prevFrame) {
  if (!browsing()) return;
  if (_nextButton) _nextButton->gotoAndStop(nextFrame);
  if (_prevButton) _prevButton->gotoAndStop(prevFrame);
}

void AbstractMenuScreen::PageTurn::play() {
  if (Audio::sfx) Audio::sfx->playShortAudioID(toggle_ ? Sfx::PAGE_TURN_1 : Sfx::PAGE_TURN_2);
  // Flips even when there is no sound to play. Starting from false, the first turn plays
  // PAGE_TURN_2 and the second PAGE_TURN_1.
  toggle_ = !toggle_;
}

void AbstractMenuScreen::onClickNext() { _pageTurn.play(); }

void AbstractMenuScreen::onClickPrev() { _pageTurn.play(); }
