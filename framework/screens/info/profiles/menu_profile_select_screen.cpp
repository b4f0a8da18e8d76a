/*
 * Offers the characters as buttons, built afresh from the character table on each entry by
 * enterStart and buildButton. A tap goes to choose, which reports the id to the picker callback or
 * hands the character to the profile page and pushes it. The wired buttons are held in listened_
 * from entry until exitStart, which unwires them.
 */
#include "framework/screens/info/profiles/menu_profile_select_screen.h"

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/case_file_buttons.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_screen.h"
#include "framework/screens/info/suspicion_meter.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

using rt::display::MovieClip;

void MenuProfileSelectScreen::enterStart(const Ptr& oldScreen) {
  AbstractMenuScreen::enterStart(oldScreen);
  // Set by choose when it opens a page; without this reset no button would answer after coming
  // back.
  chosen_ = false;
  setNextPrev(NEXT_PICTURE, PREV_PICTURE);
  if (_menuGraphic && GameData::charList) {
    for (const auto& item : GameData::charList->items()) {
      auto character = std::static_pointer_cast<Char>(item);
      // A character the clip has no button for is passed over without a trace.
      if (auto button = _menuGraphic->child<MovieClip>(character->name)) buildButton(character, button);
    }
  } else if (!GameData::charList) {
    rt::trace("[MenuProfileSelectScreen.enterStart] no character table");
  }
  checkForFirstLayer(oldScreen);
}

void MenuProfileSelectScreen::buildButton(const std::shared_ptr<Char>& character,
                                          const std::shared_ptr<MovieClip>& button) {
  // Puts back a button that was left on its pressed frame by an earlier pick.
  button->gotoAndStop(FRAME_UP);
  if (character->hasFound || isCheating) {
    // Indexed by character id, not by place in the table. Dimming changes the look only: the
    // button is still wired below and can be chosen.
    if (fadeOuts && fadeOuts->get(character->id)) CaseFileButtons::dim(*button);
    CaseFileButtons::listenAsButton(button, this, FRAME_UP, FRAME_PRESSED,
                                    [this, character] { choose(character); });
    listened_.push_back(button);
  } else {
    button->setVisible(false);
  }
  if (auto meter = button->child<MovieClip>("suspicion")) SuspicionMeter::display(*character, *meter);
}

void MenuProfileSelectScreen::choose(const std::shared_ptr<Char>& character) {
  if (chosen_ || !screenManager) return;
  if (Audio::sfx) Audio::sfx->playShortAudioID(Sfx::INFO_SELECT);
  if (onSelect) {
    const SelectFunction select = onSelect;  // the caller may pop and clear it
    select(static_cast<int>(character->id), *screenManager);
    return;
  }
  // Blocks a second tap from pushing the page again while this screen is leaving. The picker path
  // above returns before this, so it can report more than once.
  chosen_ = true;
  CaseFileButtons::playSurprise(*character);
  // Given before the push, because the page's enterStart draws whatever character it holds at that
  // moment.
  GameScreens::PROFILE()->setChar(character);
  screenManager->pushScreen(GameScreens::PROFILE(), _menuTransition);
}

void MenuProfileSelectScreen::exitStart(const Ptr& newScreen) {
  AbstractMenuScreen::exitStart(newScreen);
  for (const auto& button : listened_) CaseFileButtons::stopListening(*button, this);
  listened_.clear();
}

void MenuProfileSelectScreen::exitFinish(const Ptr& newScreen) {
  AbstractMenuScreen::exitFinish(newScreen);
  // Kept until the exit is complete rather than dropped in exitStart; a picker has to supply the
  // list again for each entry.
  fadeOuts.reset();
}

void MenuProfileSelectScreen::onClickNext() {
  AbstractMenuScreen::onClickNext();
  if (screenManager) screenManager->replaceScreen(GameScreens::CLUE_SELECT(), _menuTransition);
}

void MenuProfileSelectScreen::onClickPrev() {
  AbstractMenuScreen::onClickPrev();
  if (screenManager) screenManager->replaceScreen(GameScreens::NOTES_SELECT(), _menuTransition);
}
