/*
 * Fills the number displays when the screen starts to enter, and makes the section buttons live
 * only once it has finished entering. The kSections table drives wiring, unwiring and opening
 * alike, so a new section needs just a row there and a button of that name in the clip. A tap
 * leads to openSection, which accepts one choice per visit and pushes the section's screen.
 */
#include "framework/screens/info/menu_info_screen.h"

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/case_file_buttons.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

using rt::display::MovieClip;

namespace {

// The three section buttons: the effect of a tap and the section it opens.
struct Section {
  const char* button;
  unsigned effect;
  // A function instead of a stored screen, so the table can be initialised without creating the
  // shared screens, and a tap after GameScreens::reset() gets the current one.
  AbstractScreen::Ptr (*screen)();
};

const Section kSections[] = {
    {"suspects", Sfx::INFO_SELECT, [] { return AbstractScreen::Ptr(GameScreens::PROFILE_SELECT()); }},
    {"clues", Sfx::INFO_SELECT, [] { return AbstractScreen::Ptr(GameScreens::CLUE_SELECT()); }},
    {"notes", Sfx::MAP_OPEN, [] { return AbstractScreen::Ptr(GameScreens::NOTES_SELECT()); }},
};

}  // namespace

void MenuInfoScreen::enterStart(const Ptr& oldScreen) {
  AbstractMenuScreen::enterStart(oldScreen);
  // The screen object is reused; without this, no section could be opened on a second visit.
  chosen_ = false;
  showNumbers();
  checkForFirstLayer(oldScreen);
}

void MenuInfoScreen::showNumbers() {
  if (!_menuGraphic) return;
  // One missing table skips all the displays, the hint included, and they stay on the frames they
  // had.
  if (!GameData::charList || !GameData::clueList || !GameData::areaList) {
    rt::trace("[MenuInfoScreen.enterStart] no case tables");
    return;
  }
  const unsigned c = GameData::charList->getPercentage();
  const unsigned k = GameData::clueList->getPercentage();
  const unsigned a = GameData::areaList->getPercentage();
  const unsigned total = GameData::getPercentage();
  rt::trace("[MenuInfoScreen.enterStart] Char", c);
  rt::trace("[MenuInfoScreen.enterStart] Clue", k);
  rt::trace("[MenuInfoScreen.enterStart] Area", a);
  rt::trace("[MenuInfoScreen.enterStart] Total", total);
  const unsigned challenges = GameData::charList->getChallengesComplete();

  // A display missing from the clip is traced and skipped, so the others are still set.
  const auto show = [this](const char* name, unsigned frame) {
    if (auto display = _menuGraphic->child<MovieClip>(name))
      display->gotoAndStop(static_cast<int>(frame));
    else
      rt::trace("[MenuInfoScreen.enterStart] no display", name);
  };
  show("hints", GameData::story ? GameData::story->getMenuHintFrame() : 1);
  // Number displays have one frame per value, from 0.
  show("percentageSuspects", c + 1);
  show("percentageClues", k + 1);
  show("percentageNotes", a + 1);
  // Taken from GameData as it is, not worked out from the three shares above; a total of 45
  // selects frame 46.
  show("percentage", total + 1);
  show("challenges", challenges + 1);
}

// Wiring waits for the end of the entry, so taps during the transition open nothing.
void MenuInfoScreen::enterFinish(const Ptr& oldScreen) {
  AbstractMenuScreen::enterFinish(oldScreen);
  if (!_menuGraphic) return;
  for (const Section& s : kSections) {
    auto button = _menuGraphic->getChildByName(s.button);
    if (!button) {
      rt::trace("[MenuInfoScreen.enterFinish] no button", s.button);
      continue;
    }
    // Capturing s by reference is sound because it names an element of the static table, which
    // outlives the listener. s.screen() runs at the tap, not here.
    CaseFileButtons::listenForTaps(button, this, [this, &s] { openSection(s.effect, s.screen()); });
  }
}

void MenuInfoScreen::exitStart(const Ptr& newScreen) {
  AbstractMenuScreen::exitStart(newScreen);
  if (!_menuGraphic) return;
  for (const Section& s : kSections)
    if (auto button = _menuGraphic->getChildByName(s.button)) CaseFileButtons::stopListening(*button, this);
}

void MenuInfoScreen::openSection(unsigned effect, const Ptr& section) {
  // The flag is shared by the sections, so after one is chosen a tap on another neither plays a
  // sound nor pushes a screen.
  if (chosen_ || !screenManager) return;
  chosen_ = true;
  if (Audio::sfx) Audio::sfx->playShortAudioID(effect);
  screenManager->pushScreen(section, _menuTransition);
}
