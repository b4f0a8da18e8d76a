// The entry object's developer key sequences (docs/entry.md, "Developer
// shortcuts"). Typed on a hardware keyboard, they jump the story to a later
// chapter, reveal every area, clue, character or note, or open the talk menu
// of any character. They change the case only through the lists' own
// operations and save nothing: the slot's next save takes the changes, and
// each screen shows them when it next reads the case.
//
// Sections: registration; chapter jumps; revealing everything; talking to
// anyone.
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/data/game_data.h"
#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_game_and.h"
#include "library/screens/transitions/slide_in.h"
#include "library/screens/transitions/slide_out.h"
#include "library/utils/key_log.h"
#include "runtime/core/trace.h"

namespace {

struct Shortcut {
  std::string_view sequence;
  void (ZMGameAnd::*handler)();
};

// In the order they are registered.
constexpr Shortcut kShortcuts[] = {
    {"lunqmaw2", &ZMGameAnd::onChapter2}, {"lunqmaw3", &ZMGameAnd::onChapter3},
    {"lunqmaw4", &ZMGameAnd::onChapter4}, {"zentrofy", &ZMGameAnd::onVisitAll},
    {"pimbrosk", &ZMGameAnd::onAllClues}, {"pimbrath", &ZMGameAnd::onAllChars},
    {"pimbrule", &ZMGameAnd::onAllNotes}, {"wembix", &ZMGameAnd::onTalkTo},
};

// The picker slides in from the left and the talk menu takes its place as it
// slides back out to the left.
constexpr double kTalkToSlideSeconds = 0.5;

// One find or meeting of a chapter jump.
struct Reveal {
  enum Kind { Clue, Meet } kind;
  std::uint32_t id;
};

// Every jump, in this order, after the chapter-3 clues.
constexpr Reveal kChapter2Reveals[] = {
    {Reveal::Clue, ZMClues::ID_MAP},          {Reveal::Meet, ZMChars::ID_LITTLE_GIRL},
    {Reveal::Clue, ZMClues::ID_FLIPPERS},     {Reveal::Clue, ZMClues::ID_LOCK_PICK},
    {Reveal::Clue, ZMClues::ID_FILM_FOOTAGE}, {Reveal::Clue, ZMClues::ID_BW_PHOTO},
    {Reveal::Meet, ZMChars::ID_BURLE},        {Reveal::Meet, ZMChars::ID_VANDEPEER},
    {Reveal::Meet, ZMChars::ID_ECHO},         {Reveal::Clue, ZMClues::ID_EXPLORERS_JOURNAL},
    {Reveal::Clue, ZMClues::ID_FOLDERS_FILE}, {Reveal::Clue, ZMClues::ID_GLOVES},
    {Reveal::Meet, ZMChars::ID_FOLDER},       {Reveal::Clue, ZMClues::ID_FLOWER_BOOK},
    {Reveal::Meet, ZMChars::ID_WEYBRIDGE},    {Reveal::Clue, ZMClues::ID_COSTUME_DESIGNS},
    {Reveal::Clue, ZMClues::ID_BOG_DOG},      {Reveal::Clue, ZMClues::ID_SWAMP_JUICE},
    {Reveal::Meet, ZMChars::ID_HARPER},       {Reveal::Clue, ZMClues::ID_BLACK_LEGGINGS},
    {Reveal::Clue, ZMClues::ID_BOGGY_HAT},    {Reveal::Clue, ZMClues::ID_HEAD_PIECE},
    {Reveal::Meet, ZMChars::ID_SALLY},
};

// The jumps to chapters 3 and 4 find these first, in this order.
constexpr std::uint32_t kChapter3Clues[] = {ZMClues::ID_FIREPLACE_POKER, ZMClues::ID_HUNTING_PHOTO,
                                            ZMClues::ID_HUNTING_RIFLE, ZMClues::ID_MISSING_PAGE,
                                            ZMClues::ID_CURTAIN_PIECE};

// "Every clue" stops before the hidden office key.
constexpr std::uint32_t kLastRevealedClue = ZMClues::ID_FLIPPERS;

// The sequences act only on an open case (a slot has been opened); the trace
// names the handler that did nothing.
bool caseOpen(std::string_view method) {
  if (GameData::areaList && GameData::charList && GameData::clueList && GameData::story) return true;
  rt::trace(method, "no case is open");
  return false;
}

// For the ids first to last in order: `find` does the record's own part
// (marks it found, solves its challenge), then the list finds its facts (or
// notes) 0 up to its count. An id without a record is passed over.
template <class List, class Find>
void revealAll(List& list, std::uint32_t first, std::uint32_t last, Find find) {
  for (std::uint32_t id = first; id <= last; ++id) {
    const auto record = list.byID(id);
    if (!record) continue;
    find(id, *record);
    for (std::uint32_t fact = 0; fact < record->infoNum; ++fact) list.findInfo(id, fact);
  }
}

}  // namespace

// ---- registration ----

void ZMGameAnd::addKeyChecks() {
  // Bound to the entry: a key typed after it has gone does nothing.
  for (const Shortcut& s : kShortcuts)
    KeyLog::addKeyCheck(s.sequence, alive_.bind([this, handler = s.handler] { (this->*handler)(); }));
}

// ---- chapter jumps ----

void ZMGameAnd::onChapter2() { setChapter(2); }
void ZMGameAnd::onChapter3() { setChapter(3); }
void ZMGameAnd::onChapter4() { setChapter(4); }

void ZMGameAnd::setChapter(int chapter) {
  if (!caseOpen("[ZMGameAnd.setChapter]")) return;
  rt::trace("[ZMGameAnd.setChapter]", chapter);
  CharList& chars = *GameData::charList;
  ClueList& clues = *GameData::clueList;
  // Set directly: the story's chapter hook does not run.
  GameData::story->chapter = chapter;

  if (chapter >= 4) {
    // Every suspect's facts (each also marked suspicious) and challenge;
    // Boggy and Remington get their facts only.
    revealAll(chars, ZMChars::ID_SALLY, ZMChars::ID_REMINGTON, [](std::uint32_t id, Char& character) {
      if (id <= ZMChars::ID_WEYBRIDGE) character.challengeStatus = Char::CHAL_SOLVED;
    });
  }
  if (chapter >= 3)
    for (std::uint32_t id : kChapter3Clues) clues.findClue(id);
  for (const Reveal& r : kChapter2Reveals) {
    if (r.kind == Reveal::Clue)
      clues.findClue(r.id);
    else
      chars.meetChar(r.id);
  }
}

// ---- revealing everything ----

void ZMGameAnd::onVisitAll() {
  if (!caseOpen("[ZMGameAnd.onVisitAll]")) return;
  // In id order, so the museum is the current area afterwards.
  for (std::uint32_t id = ZMAreas::ID_AREA_A_Dock; id <= ZMAreas::ID_AREA_N_Museum; ++id)
    GameData::areaList->visitArea(id);
}

void ZMGameAnd::onAllClues() {
  if (!caseOpen("[ZMGameAnd.onAllClues]")) return;
  ClueList& clues = *GameData::clueList;
  revealAll(clues, ZMClues::ID_POLICE_FILE, kLastRevealedClue,
            [&](std::uint32_t id, Clue&) { clues.findClue(id); });
}

void ZMGameAnd::onAllChars() {
  if (!caseOpen("[ZMGameAnd.onAllChars]")) return;
  CharList& chars = *GameData::charList;
  revealAll(chars, ZMChars::ID_QUORVELL, ZMChars::ID_BOAT_QUORVELL, [&](std::uint32_t id, Char& character) {
    chars.meetChar(id);
    // Solved also where there is no challenge.
    character.challengeStatus = Char::CHAL_SOLVED;
  });
}

void ZMGameAnd::onAllNotes() {
  if (!caseOpen("[ZMGameAnd.onAllNotes]")) return;
  AreaList& areas = *GameData::areaList;
  revealAll(areas, ZMAreas::ID_AREA_A_Dock, ZMAreas::ID_AREA_N_Museum,
            [&](std::uint32_t id, Area&) { areas.visitArea(id); });
}

// ---- talking to anyone ----

void ZMGameAnd::onTalkTo() {
  if (!caseOpen("[ZMGameAnd.onTalkTo]") || !_screenManager) return;
  // Only over an area (close-ups, minigames and challenge games count).
  if (!dynamic_cast<const AreaScreen*>(_screenManager->currentScreen().get())) {
    rt::trace("[ZMGameAnd.onTalkTo] not over an area");
    return;
  }
  AbstractMenuScreen::isCheating = true;
  const auto& picker = GameScreens::PROFILE_SELECT();
  picker->onSelect = [this, alive = alive_.token()](int charID, ScreenManager& screenManager) {
    if (!alive.expired()) onTalkToSelect(charID, screenManager);
  };
  _screenManager->pushScreen(picker, std::make_shared<SlideIn>(kTalkToSlideSeconds, true));
}

void ZMGameAnd::onTalkToSelect(int charID, ScreenManager& screenManager) {
  const auto character = charID >= 0 && GameData::charList
                             ? GameData::charList->byID(static_cast<std::uint32_t>(charID))
                             : nullptr;
  if (!character) {
    // The picker stays on show; its back button leaves it.
    rt::trace("[ZMGameAnd.onTalkToSelect] no character", charID);
    return;
  }
  GameScreens::TALKING_OPTIONS()->char_ = character;
  screenManager.replaceScreen(GameScreens::TALKING_OPTIONS(),
                              std::make_shared<SlideOut>(kTalkToSlideSeconds, true));
}
