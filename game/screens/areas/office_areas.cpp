// What both share, the outside office, then the office.
#include "game/screens/areas/office_areas.h"

#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "library/screens/screen_manager.h"
#include "library/screens/transitions/slide_in.h"
#include "library/screens/transitions/slide_out.h"

namespace {

// An empty list matches no page, so callers need not check for one first.
bool startsAt(const std::vector<std::uint32_t>& pages, std::uint32_t page) {
  return !pages.empty() && pages.front() == page;
}

}  // namespace

// ---- Locked in.

void LockingArea::enterFinish(const Ptr& oldScreen) {
  AreaScript::enterFinish(oldScreen);
  // Only an arrival that follows a refused pick goes on. The flag is cleared before the box opens,
  // so the page shows once and the next ordinary arrival shows nothing.
  if (!lockedIn_) return;
  lockedIn_ = false;
  showExamineBox({lockedPage_});
}

void LockingArea::refusePick(ScreenManager& sm) {
  // The flag must be up before the pop, since the arrival that the pop leads to reads it in
  // enterFinish.
  lockedIn_ = true;
  sm.popScreen(std::make_shared<SlideOut>(kMapCloseSeconds, false));
}

// ---- The outside office.

void AreaLOutsideOffice::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_animPlayer.get(), kRated, kAmbientRate);
  renderAll();
}

void AreaLOutsideOffice::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  if (is(newArea, ZMAreas::AREA_M_Office)) {
    // The key is asked for before its puzzle. Without the key the box is 9 and 10; with the key
    // and the puzzle unsolved it is 11 alone, the page from which handleExamine opens the puzzle.
    if (!found(ZMClues::OFFICE_KEY)) return showExamineBox({9, 10});
    if (!solved(ZMAreas::MINIGAME_Key)) return showExamineBox({11});
  }
  if (is(newArea, ZMAreas::AREA_E_Clearing) && !officeNoteFound()) return showExamineBox({kLockedPage});
  AreaScript::handleWalkToNewArea(newArea);
}

void AreaLOutsideOffice::handleExamine(std::uint32_t page) {
  AreaScript::handleExamine(page);
  switch (page) {
    case 3:
      if (!screenManager) return;
      // The clue is handed to the screen before the push, so that it is in place when the screen
      // enters.
      GameScreens::CLUE()->clue = ZMClues::POLICE_FILE;
      return screenManager->pushScreen(GameScreens::CLUE(),
                                       std::make_shared<SlideIn>(kMenuSlideSeconds, true));
    case 11:
      return replaceBy(ZMAreas::MINIGAME_Key);
    case 13:
      return replaceBy(ZMAreas::MINIGAME_Reeds);
    case 14:
      return replaceBy(ZMAreas::MINIGAME_Lockpick);
    default:
      return;
  }
}

void AreaLOutsideOffice::onSelectMapLocation(int areaID, ScreenManager& sm) {
  // A pick passes through three stages. Without the note it is refused; with the note but before
  // the suspects came, whatever area was picked is swapped for the clearing; after that the pick
  // stands as made.
  if (!officeNoteFound()) return refusePick(sm);
  if (!suspectsCame())
    return AreaScript::onSelectMapLocation(static_cast<int>(ZMAreas::ID_AREA_E_Clearing), sm);
  AreaScript::onSelectMapLocation(areaID, sm);
}

void AreaLOutsideOffice::handleTouchScreen(const std::vector<std::uint32_t>& pages, rt::Point point) {
  // With the key in hand the door skips its opening pages: a solved puzzle walks straight in, an
  // unsolved one shows page 11 alone. Without the key the touched pages go to the base unchanged.
  if (startsAt(pages, kDoorPage) && found(ZMClues::OFFICE_KEY)) {
    if (solved(ZMAreas::MINIGAME_Key)) return handleWalkToNewArea(ZMAreas::AREA_M_Office);
    return AreaScript::handleTouchScreen({11}, point);
  }
  AreaScript::handleTouchScreen(pages, point);
}

// ---- The office.

void AreaMOffice::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  // Before the open chapter this holds for a walk to whichever area, not just to the outside
  // office.
  if (chapter() < kOpenChapter) return showExamineBox({kDoorPage});
  AreaScript::handleWalkToNewArea(newArea);
}

void AreaMOffice::handleExamine(std::uint32_t page) {
  AreaScript::handleExamine(page);
  if (page == 14) replaceBy(ZMAreas::CLOSEUP_Desk);
  if (page == 20) replaceBy(ZMAreas::MINIGAME_Photo);
}

void AreaMOffice::onSelectMapLocation(int areaID, ScreenManager& sm) {
  if (chapter() < kOpenChapter) return refusePick(sm);
  AreaScript::onSelectMapLocation(areaID, sm);
}

void AreaMOffice::handleTouchScreen(const std::vector<std::uint32_t>& pages, rt::Point point) {
  // From the open chapter on, a touch on the door walks out instead of showing its page. Earlier
  // the pages go to the base as they are, and they start with the one that says the office is
  // locked.
  if (startsAt(pages, kDoorPage) && chapter() >= kOpenChapter)
    return handleWalkToNewArea(ZMAreas::AREA_L_Outside_Office);
  AreaScript::handleTouchScreen(pages, point);
}
