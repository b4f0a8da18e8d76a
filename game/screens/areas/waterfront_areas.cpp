// The dock, the entrance, the crossroads, the protest and the clearing, in
// that order.
#include "game/screens/areas/waterfront_areas.h"

#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/minds/minds_screen.h"
#include "game/screens/cutscenes/ending_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_minds.h"
#include "game/zm_story.h"
#include "library/screens/screen_manager.h"

namespace {

// A null character matches no id, so callers can go on to use the character once this returns
// true.
bool isChar(const std::shared_ptr<Char>& character, std::uint32_t id) {
  return character && character->id == id;
}

}  // namespace

// ---- The dock.

void AreaADock::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_animPlayer.get(), kRated, kRate);
  renderAll();
}

void AreaADock::enterFinish(const Ptr& oldScreen) {
  auto record = area.lock();
  // This is read before the base's arrival runs, so that nothing the base does to the record can
  // change the answer. An area record that is gone counts as no first visit.
  const bool firstVisit = record && !record->hasFound;
  AreaScript::enterFinish(oldScreen);
  if (firstVisit) showExamineBox(kFirstArrivalPages);
}

void AreaADock::handleTalkToChar(const std::shared_ptr<Char>& character) {
  if (!isChar(character, ZMChars::ID_OFFICER_RARAD)) return AreaScript::handleTalkToChar(character);
  const std::int32_t now = chapter();
  // The chapters are tested from the highest down, so the order matters: chapter 5 takes the
  // ending, chapter 3 stops at the second test, and chapter 1 falls through to the options.
  if (now >= 4) {
    graphic->setTouchable(false);
    forceDrawToBackground = true;
    later(kSpecialDelayMs, [this] {
      // The manager is looked up when the delay has run out, not when the officer was tapped, so
      // it is checked at that time.
      if (screenManager) screenManager->replaceScreen(ZMStory::ENDING_SCREEN());
    });
  } else if (now >= 2) {
    talkSpecial(character, ZMChars::RARAD_HELP_RETURN);
  } else {
    talkSpecial(character, ZMChars::RARAD_HELP_OPTIONS,
                {ZMChars::RARAD_HELP_1, ZMChars::RARAD_HELP_2, ZMChars::RARAD_HELP_3});
  }
}

// ---- The entrance.

void AreaBEntrance::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  // The frame is worked out from the puzzle's state at each entry, so coming back from a solved
  // gate puzzle shows the gate open without further steps.
  if (_backPlayer) _backPlayer->stopAtFrame(solved(ZMAreas::MINIGAME_Gate) ? kGateOpen : kGateShut, kGate);
  // The found map doubles as the sign that the girl has left; no separate flag is kept for her
  // here.
  if (found(ZMClues::MAP)) {
    hideChar(ZMChars::ID_LITTLE_GIRL);
    if (_charPlayer) _charPlayer->setVisible(false, kShadow);
    renderAll();
  } else {
    renderAll();
    makeUntouchable(_charPlayer.get(), kShadow);
  }
}

void AreaBEntrance::enterFinish(const Ptr& oldScreen) {
  AreaScript::enterFinish(oldScreen);
  if (!fromTalking(oldScreen)) return;
  showExamineBox({8, 9});
  setMapEnabled(true);
  if (GameData::clueList) GameData::clueList->findClue(ZMClues::ID_MAP);
  // enterStart ran for this same arrival while the map could still be unfound, and then left the
  // girl in place. She and her shadow are therefore hidden here as well; later entries hide them
  // through the found map.
  hideChar(ZMChars::ID_LITTLE_GIRL);
  if (_charPlayer) _charPlayer->setVisible(false, kShadow);
}

void AreaBEntrance::handleNewClue(std::uint32_t clueID) {
  if (clueID != ZMClues::ID_MAP) return AreaScript::handleNewClue(clueID);
  if (ZMClues::MAP) ZMClues::MAP->hasLookedAt = true;
  saveGame();
}

void AreaBEntrance::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  if (is(newArea, ZMAreas::AREA_C_Crossroads)) {
    // Without the map the walk turns into the girl's conversation, and the return from it gives
    // the map in enterFinish. The gate is therefore only asked about once the map is found, and
    // its page 11 leads to the puzzle through handleExamine.
    if (!found(ZMClues::MAP))
      return talkSpecial(ZMChars::LITTLE_GIRL, ZMChars::LITTLE_GIRL_CONVO_1, {}, true);
    if (!solved(ZMAreas::MINIGAME_Gate)) return showExamineBox({11});
  }
  AreaScript::handleWalkToNewArea(newArea);
}

void AreaBEntrance::handleTalkToChar(const std::shared_ptr<Char>& character) {
  // Her first conversation is offered while her fact 0 is unset; after that the base decides what
  // a tap on her does.
  if (isChar(character, ZMChars::ID_LITTLE_GIRL) && !character->info.get(0))
    return talkSpecial(character, ZMChars::LITTLE_GIRL_CONVO_1);
  AreaScript::handleTalkToChar(character);
}

void AreaBEntrance::handleExamine(std::uint32_t page) {
  AreaScript::handleExamine(page);
  if (page == 11) replaceBy(ZMAreas::MINIGAME_Gate);
}

// ---- The crossroads.

void AreaCCrossroads::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_animPlayer.get(), kRated, kAmbientRate);
  _charSurprised = false;
  const auto& girl = ZMChars::LITTLE_GIRL;
  // The mark has to be set before waitsHere is worked out. With option 1 set and 2 unset she
  // waits; on the return from talking 2 becomes set, so she is already gone at this entry. It is
  // saved at once, so a reload does not bring her back.
  if (girl && fromTalking(oldScreen)) {
    girl->hasTalkedOptions.set(2, true);
    saveGame();
  }
  // She stands here only between two marks, and not before chapter 2: option 1 must be set and
  // option 2 still unset. A missing record for her also counts as not waiting.
  const bool waitsHere =
      girl && chapter() >= 2 && girl->hasTalkedOptions.get(1) && !girl->hasTalkedOptions.get(2);
  if (!waitsHere) hideChar(ZMChars::ID_LITTLE_GIRL);
  renderAll();
}

void AreaCCrossroads::enterFinish(const Ptr& oldScreen) {
  AreaScript::enterFinish(oldScreen);
  // This case comes first because the tutorial is still unmarked on the first return from the
  // deduction; tested the other way round, pages 11 and 12 would show again. Until the mark is
  // set, the other arrivals here repeat those two pages.
  if (fromMind(oldScreen)) {
    GameData::shownTut.set(1, true);
    saveGame();
    showExamineBox({13, 14});
  } else if (!GameData::shownTut.get(1)) {
    showExamineBox({11, 12});
  }
}

void AreaCCrossroads::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  if (is(newArea, ZMAreas::AREA_J_Giftshop) && !officeNoteFound()) return showExamineBox({9, 10});
  AreaScript::handleWalkToNewArea(newArea);
}

void AreaCCrossroads::handleTalkToChar(const std::shared_ptr<Char>& character) {
  // Here the fact that counts is 1, not 0 as at the entrance, so each place has its own
  // conversation with her.
  if (isChar(character, ZMChars::ID_LITTLE_GIRL) && !character->info.get(1))
    return talkSpecial(character, ZMChars::LITTLE_GIRL_CONVO_3);
  AreaScript::handleTalkToChar(character);
}

void AreaCCrossroads::handleExamine(std::uint32_t page) {
  AreaScript::handleExamine(page);
  // Page 12 ends the tutorial's first box and opens the deduction. The return from it is what
  // enterFinish picks up to mark the tutorial. The mind is set before the push so that the screen
  // has it on entry.
  if (page != 12 || !screenManager) return;
  GameScreens::MIND()->mind = ZMMinds::INTRO;
  screenManager->pushScreen(GameScreens::MIND());
}

// ---- The protest.

void AreaDProtest::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_animPlayer.get(), kRated, kAmbientRate);
  // Echo's absence and the swapped box in showExamineBox hang on the same note, so the two must
  // change together.
  if (!officeNoteFound()) hideChar(ZMChars::ID_ECHO);
  renderAll();
}

void AreaDProtest::showExamineBox(const std::vector<std::uint32_t>& pages) {
  // Only the first page is looked at: {3, 4} becomes {8, 9}, while an empty box or one that starts
  // elsewhere passes unchanged. The base is called by name so that the swapped box does not come
  // back through this override.
  if (!pages.empty() && pages.front() == 3 && !officeNoteFound()) return AreaScript::showExamineBox({8, 9});
  AreaScript::showExamineBox(pages);
}

void AreaDProtest::handleExamine(std::uint32_t page) {
  AreaScript::handleExamine(page);
  // Page 4 leads to the padlock until it is solved, and from then on straight to the tent's
  // close-up.
  if (page == 4)
    replaceBy(solved(ZMAreas::MINIGAME_Padlock) ? ZMAreas::CLOSEUP_Tent : ZMAreas::MINIGAME_Padlock);
}

// ---- The clearing.

void AreaEClearing::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_animPlayer.get(), kRated, kAmbientRate);
  const auto& detective = ZMChars::QUORVELL;
  // There are three cases: without the note both suspects are hidden; with it and the detective's
  // fact 1 unset this is their first visit; otherwise they simply stand here and nothing is
  // blocked.
  if (!officeNoteFound()) {
    hideChar(ZMChars::ID_BURLE);
    hideChar(ZMChars::ID_VANDEPEER);
  } else if (detective && !detective->info.get(1)) {
    // The fact is set as soon as the visit starts, not when the remark shows, so another entry
    // does not start the visit again even if the remark never came.
    detective->info.set(1, true);
    _examinesEnabled = false;
    graphic->setTouchable(false);
    suspectsVisit_ = true;
    // The arrival's story check may take the screen away first (a clue
    // page, a chapter conversation): the remark then waits for nothing.
    later(kVisitRemarkDelayMs, [this] {
      // Touch is taken off once more, in case something turned it back on during the wait.
      graphic->setTouchable(false);
      showExamineBox({9, 10});
    });
  }
  renderAll();
}

void AreaEClearing::enterFinish(const Ptr& oldScreen) {
  AreaScript::enterFinish(oldScreen);
  if (!suspectsVisit_) return;
  // The blocks from enterStart are put back after the base's arrival, which could otherwise leave
  // the player free to act before the remark. Clearing the flag leaves later arrivals alone.
  _examinesEnabled = false;
  graphic->setTouchable(false);
  suspectsVisit_ = false;
}

void AreaEClearing::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  if (is(newArea, ZMAreas::AREA_F_Path) && !officeNoteFound()) return showExamineBox({7, 8});
  AreaScript::handleWalkToNewArea(newArea);
}
