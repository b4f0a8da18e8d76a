/*
 * Lays out a map of areas from the area table on each entry: enterStart gives each area's button
 * and path lines their look, and wires taps for found areas only. A tap ends in choose, which
 * either hands the area's id to the picker callback or passes the area to the notes screen and
 * pushes that. The wired buttons are collected in listened_, so exitStart can unwire exactly those
 * before the next entry wires them again.
 */
#include "framework/screens/info/notes/menu_notes_select_screen.h"

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/case_file_buttons.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/notes/menu_notes_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

using rt::display::DisplayObjectContainer;
using rt::display::MovieClip;

void MenuNotesSelectScreen::enterStart(const Ptr& oldScreen) {
  AbstractMenuScreen::enterStart(oldScreen);
  // Accepts a pick again: choose sets this flag when it opens the notes, and nothing else on this
  // screen clears it.
  chosen_ = false;
  setNextPrev(NEXT_PICTURE, PREV_PICTURE);
  auto locations = _menuGraphic ? _menuGraphic->child<DisplayObjectContainer>("locations") : nullptr;
  if (_menuGraphic && !locations) rt::trace("[MenuNotesSelectScreen.enterStart] no locations");
  // showLines reads the area table without a check of its own and relies on this one.
  if (locations && GameData::areaList) {
    const AreaList& areas = *GameData::areaList;
    for (const auto& item : areas.items()) {
      auto area = std::static_pointer_cast<Area>(item);
      if (auto button = locations->child<MovieClip>(area->name))
        buildButton(area, button, showHere && static_cast<std::int32_t>(area->id) == areas.currentAreaID);
      // Runs for an area without a button too, since its lines are separate children of the same
      // container.
      showLines(*area, *locations);
    }
  }
  checkForFirstLayer(oldScreen);
}

void MenuNotesSelectScreen::buildButton(const std::shared_ptr<Area>& area,
                                        const std::shared_ptr<MovieClip>& button, bool here) {
  if (area->hasFound) {
    CaseFileButtons::listenAsButton(button, this, FRAME_VISITED, FRAME_PRESSED,
                                    [this, area] { choose(area); });
    listened_.push_back(button);
    button->gotoAndStop(FRAME_VISITED);
  } else {
    button->gotoAndStop(FRAME_NOT_VISITED);
  }
  if (auto marker = button->child<MovieClip>("here")) {
    marker->setVisible(here);
    // A hidden marker also waits on frame 1; a visible one keeps whatever playback it has.
    if (!here) marker->gotoAndStop(1);
  }
}

// A path shows once both its ends are visited.
void MenuNotesSelectScreen::showLines(const Area& area, const DisplayObjectContainer& locations) {
  for (std::uint32_t neighbourID : area.paths) {
    auto neighbour = GameData::areaList->byID(neighbourID);
    if (!neighbour) continue;
    // Only the direction kept in paths is looked up: if area "A" lists "B", the line is "AB",
    // never "BA".
    if (auto line = locations.getChildByName(area.name + neighbour->name))
      line->setVisible(area.hasFound && neighbour->hasFound);
  }
}

void MenuNotesSelectScreen::choose(const std::shared_ptr<Area>& area) {
  if (chosen_ || !screenManager) return;
  if (Audio::sfx) Audio::sfx->playShortAudioID(Sfx::MAP_SELECT);
  if (onSelect) {
    // Calls a copy, so the function object outlives a callback that replaces or clears onSelect.
    // As a picker the screen leaves chosen_ false and can report again.
    const SelectFunction select = onSelect;
    select(static_cast<int>(area->id), *screenManager);
    return;
  }
  chosen_ = true;
  // Set before the push, so the notes screen already has its area when it is entered.
  GameScreens::NOTES()->area = area;
  screenManager->pushScreen(GameScreens::NOTES(), _menuTransition);
}

void MenuNotesSelectScreen::exitStart(const Ptr& newScreen) {
  AbstractMenuScreen::exitStart(newScreen);
  for (const auto& button : listened_) CaseFileButtons::stopListening(*button, this);
  listened_.clear();
}

void MenuNotesSelectScreen::exitFinish(const Ptr& newScreen) {
  AbstractMenuScreen::exitFinish(newScreen);
  showHere = true;
}

void MenuNotesSelectScreen::onClickNext() {
  AbstractMenuScreen::onClickNext();
  if (screenManager) screenManager->replaceScreen(GameScreens::PROFILE_SELECT(), _menuTransition);
}

void MenuNotesSelectScreen::onClickPrev() {
  AbstractMenuScreen::onClickPrev();
  if (screenManager) screenManager->replaceScreen(GameScreens::CLUE_SELECT(), _menuTransition);
}
