/*
 * Shows one area's notes by moving the clip to the frame labelled with its name and setting each
 * note line to found or not. Browsing swaps the area and fills the same clip again.
 */
#include "framework/screens/info/notes/menu_notes_screen.h"

#include <string>

#include "framework/data/game_data.h"
#include "runtime/core/trace.h"
#include "runtime/display/movie_clip.h"

using rt::display::MovieClip;

void MenuNotesScreen::enterStart(const Ptr& oldScreen) {
  AbstractMenuScreen::enterStart(oldScreen);
  setNextPrev(NEXT_PICTURE, PREV_PICTURE);
  if (!area) rt::trace("[MenuNotesScreen.enterStart] no area to show");
  buildNotes();
  checkForFirstLayer(oldScreen);
}

void MenuNotesScreen::buildNotes() {
  if (!_menuGraphic || !area) return;
  // The frame comes first, because the note lines are looked up on the frame now showing. Line
  // "note1" reads info entry 0.
  _menuGraphic->gotoAndStop(area->name);
  for (std::uint32_t n = 1; n <= area->infoNum; ++n)
    if (auto line = _menuGraphic->child<MovieClip>("note" + std::to_string(n)))
      line->gotoAndStop(area->info.get(n - 1) ? FRAME_FOUND : FRAME_NOT_FOUND);
}

void MenuNotesScreen::browseTo(std::uint32_t areaID) {
  auto next = GameData::areaList ? GameData::areaList->byID(areaID) : nullptr;
  // An unknown id leaves the current area and its page as they are.
  if (!next) {
    rt::trace("[MenuNotesScreen.browseTo] no area", areaID);
    return;
  }
  area = next;
  buildNotes();
}

void MenuNotesScreen::onClickNext() {
  AbstractMenuScreen::onClickNext();
  if (area) browseTo(area->nextFound);
}

void MenuNotesScreen::onClickPrev() {
  AbstractMenuScreen::onClickPrev();
  if (area) browseTo(area->prevFound);
}
