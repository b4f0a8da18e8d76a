// Chapter 1 of the whole case (case_script.h), from the Dock right after the
// opening to chapter 2 in the cafe, as a player plays it on the stand-in
// pack: the girl and the gate, the crossroads' tutorial, the outside
// office's note and the suspects' visit, the photo in the clearing, the
// lock-pick and the reeds, the first meetings of Burle, Van De Peer, Echo
// (whose challenge deduction follows), Sally and Harper, the cart and its
// video, the bin, and the chapter's gate: its deduction and the chapter
// conversation.
//
// Sections: getting about; conversations and what follows them; the places
// of chapter 1; the stretch; its development test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "framework/data/chars/char.h"
#include "framework/data/data_list.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_minds.h"
#include "tests/tools/standin/case_script.h"
#include "tests/tools/standin/chapter_one_steps.h"
#include "tests/tools/standin/small_puzzle_play.h"
#include "tools/standin/fact_table.h"

namespace zmtest {

namespace {

using A = ZMAreas;
using C = ZMChars;

// ---- Getting about.

std::shared_ptr<Area> place(std::uint32_t id) { return GameData::areaList->byID(id); }
std::shared_ptr<Char> person(std::uint32_t id) { return GameData::charList->byID(id); }

// From the area on top: the hotspot of that one page, read until it hands
// over to the screen of `opened` (a puzzle, a close-up), then on top.
bool openFromItsPage(CaseScript& s, std::uint32_t areaID, std::uint32_t page, std::uint32_t opened) {
  const auto screen = place(opened)->screen;
  const std::string step = place(areaID)->name + " page " + std::to_string(page);
  if (s.examine(areaID, {page}, step) != std::vector<std::uint32_t>{page}) return false;
  if (!s.play->waitForScreen(screen)) return false;
  s.play->wait(10);
  s.play->shot(place(opened)->name);
  return true;
}

// Back from a clue's page to the area of that id, settled.
bool backTo(CaseScript& s, std::uint32_t areaID) {
  if (!s.play->tap("backButton") || !s.play->waitForScreen(place(areaID)->screen)) return false;
  s.play->wait(10);
  return true;
}

// ---- Conversations and what follows them.

// What a conversation's end hands over to, played until the area `where`
// is on top and settled: a challenge deduction solved, the talk menu left,
// a new clue's page closed.
bool afterTheTalk(CaseScript& s, const std::shared_ptr<Area>& where, const std::string& step) {
  for (int handed = 0; handed < 4; ++handed) {
    std::shared_ptr<AbstractScreen> top;
    if (!s.play->waitUntil(step + ": the conversation over", [&] {
          top = s.play->top();
          return s.play->settled() && top != GameScreens::TALKING();
        }))
      return false;
    if (top == where->screen) return true;
    s.play->wait(10);
    if (top == GameScreens::MIND()) {
      if (!s.solveDeduction(step + " challenge deduction")) return false;
    } else if (top == GameScreens::TALKING_OPTIONS()) {
      s.play->shot(step + " talk menu");
      if (!s.play->tap("back")) return false;
    } else if (top == GameScreens::CLUE()) {
      s.play->shot(step + " clue page");
      if (!s.play->tap("backButton")) return false;
    } else {
      ADD_FAILURE() << step << ": an unlooked-for screen after the conversation";
      return false;
    }
  }
  ADD_FAILURE() << step << ": never back in " << where->name;
  return false;
}

// The first meeting of a suspect standing in the area on top: the tap on
// them, their conversation 1 played through (every fact it says found),
// and what follows it.
bool meet(CaseScript& s, std::uint32_t charID, std::uint32_t areaID) {
  const auto who = person(charID);
  const std::string step = "meeting " + who->name;
  if (!s.play->tap(who->name)) return false;
  const auto talk = s.play->waitForScreen<TalkingScreen>(60);
  if (!talk) return false;
  EXPECT_EQ(talk->getChar(), who) << step;
  EXPECT_EQ(talk->conversation, Conversations::INTRO) << step;
  s.play->wait(5);
  s.play->shot(step);
  if (!s.playConversation() || !afterTheTalk(s, place(areaID), step)) return false;
  EXPECT_TRUE(who->hasFound) << who->name << " met";
  // The pack gives each suspect's meeting facts of their own.
  const auto said = standin::markersInTalk(charID, Conversations::INTRO);
  EXPECT_FALSE(said.empty()) << step << " says no fact";
  for (const standin::Fact& f : said)
    EXPECT_TRUE(f.id == charID && who->info.get(f.number - 1))
        << standin::markerName(f) << ", said in " << step;
  return true;
}

// ---- The places of chapter 1.

// In the clearing, the suspects come: the photo on its page 2 (its page
// follows), then Burle and Van De Peer met.
bool theClearing(CaseScript& s) {
  const auto clearing = A::ID_AREA_E_Clearing;
  const auto photo = CaseScript::pageOf({standin::FactList::Clue, ZMClues::ID_BW_PHOTO, 1});
  if (s.examine(clearing, {photo}, "the clearing's photo").empty()) return false;
  if (!SmallPuzzlePlay{*s.play}.closeCluePage("the photo") || !s.play->waitForScreen(place(clearing)->screen))
    return false;
  return meet(s, C::ID_BURLE, clearing) && meet(s, C::ID_VANDEPEER, clearing);
}

// At the outside office: the lock-pick from its page 14, the reeds from
// its page 13.
bool theOutsideOffice(CaseScript& s) {
  const auto office = A::ID_AREA_L_Outside_Office;
  ChapterOneSteps steps{*s.play};
  if (!openFromItsPage(s, office, 14, A::ID_MINIGAME_Lockpick) || !steps.pickTheLock() ||
      !s.play->waitForScreen(place(office)->screen))
    return false;
  return openFromItsPage(s, office, 13, A::ID_MINIGAME_Reeds) && steps.turnTheReeds() &&
         s.play->waitForScreen(place(office)->screen);
}

// In the giftshop: Sally met, the cart from its page 1 with its video and
// the head piece, back to the giftshop.
bool theGiftshop(CaseScript& s) {
  const auto giftshop = A::ID_AREA_J_Giftshop;
  if (!meet(s, C::ID_SALLY, giftshop) || !openFromItsPage(s, giftshop, 1, A::ID_CLOSEUP_Cart)) return false;
  return ChapterOneSteps{*s.play}.lookIntoTheCart() && backTo(s, giftshop);
}

// In the cafe: Harper met, the bin from its page 13, the designs' page;
// back, the chapter's gate passes: its deduction, then the chapter
// conversation with its card, and the cafe again.
bool theCafeAndTheGate(CaseScript& s) {
  const auto cafe = place(A::ID_AREA_I_Cafe);
  if (!meet(s, C::ID_HARPER, cafe->id) || !openFromItsPage(s, cafe->id, 13, A::ID_MINIGAME_Bin) ||
      !SmallPuzzlePlay{*s.play}.clearTheBin())
    return false;
  if (!s.play->waitUntil("the designs' page", [&] {
        return s.play->settled() && s.play->top() == GameScreens::CLUE() &&
               GameScreens::CLUE()->clue->id == ZMClues::ID_COSTUME_DESIGNS;
      }))
    return false;
  s.play->wait(10);
  s.play->shot("the designs' page");
  if (!s.play->tap("backButton") || !s.play->waitForScreen(GameScreens::MIND())) return false;
  EXPECT_EQ(GameScreens::MIND()->mind->id, ZMMinds::ID_CHAPTER_1_TO_2);
  if (!s.solveDeduction("the chapter's deduction") || !s.play->waitForScreen(GameScreens::TALKING(), 300))
    return false;
  EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(C::QUORVELL_CHAPTER_2));
  s.play->wait(2);
  s.play->shot("the chapter conversation");
  if (!s.playConversation([&] { return s.play->settled() && s.play->top() == cafe->screen; })) return false;
  s.play->wait(10);
  s.play->shot("chapter 2 in the cafe");
  return true;
}

}  // namespace

// ---- The stretch.

bool CaseScript::chapterOne() {
  // The entrance, the girl, the gate, the crossroads' tutorial, the protest,
  // the clearing, the outside office's note and the suspects' visit.
  const auto clearing = toTheClearing();
  if (!clearing || !theClearing(*this)) return false;
  if (!walkTo(place(A::ID_AREA_L_Outside_Office)->name) || !theOutsideOffice(*this)) return false;
  if (!walkTo(clearing->name) || !walkTo(place(A::ID_AREA_D_Protest)->name) ||
      !meet(*this, C::ID_ECHO, A::ID_AREA_D_Protest))
    return false;
  if (!walkTo(place(A::ID_AREA_C_Crossroads)->name) || !walkTo(place(A::ID_AREA_J_Giftshop)->name) ||
      !theGiftshop(*this))
    return false;
  return walkTo(place(A::ID_AREA_I_Cafe)->name) && theCafeAndTheGate(*this);
}

// ---- Its development test.

namespace {

// A field of a record in a slot on disk (slots keep records by row), or
// none.
const SavedValue* savedField(const std::optional<std::vector<SavedObject>>& rows, const DataList& list,
                             std::uint32_t id, const std::string& field) {
  for (std::size_t row = 0; rows && row < list.items().size() && row < rows->size(); ++row)
    if (list.items()[row]->id == id) return (*rows)[row].find(field);
  return nullptr;
}
template <class Value>
bool savedIs(const SavedValue* v, Value value) {
  return v && std::holds_alternative<Value>(*v) && std::get<Value>(*v) == value;
}

}  // namespace

TEST_F(CaseScript, chapterOneFromTheDockToChapterTwoInTheCafe) {
  ASSERT_TRUE(newGameToTheDock());
  ASSERT_TRUE(chapterOne());

  const auto cafe = place(A::ID_AREA_I_Cafe);
  EXPECT_TRUE(play->settled() && play->top() == cafe->screen) << "the cafe on top";
  EXPECT_EQ(GameData::story->chapter, 2);
  const std::uint32_t clues[] = {ZMClues::ID_MAP,      ZMClues::ID_BW_PHOTO,        ZMClues::ID_LOCK_PICK,
                                 ZMClues::ID_FLIPPERS, ZMClues::ID_COSTUME_DESIGNS, ZMClues::ID_HEAD_PIECE};
  for (std::uint32_t id : clues) EXPECT_TRUE(GameData::clueList->byID(id)->hasFound) << "clue " << id;
  EXPECT_TRUE(GameData::clueList->byID(ZMClues::ID_BW_PHOTO)->info.get(2)) << "the new chapter's fact";
  EXPECT_TRUE(place(A::ID_AREA_L_Outside_Office)->info.get(1)) << "the outside office's note";

  // Met so far: the five suspects of the park; Folder and Weybridge not.
  const std::uint32_t met[] = {C::ID_SALLY, C::ID_ECHO, C::ID_HARPER, C::ID_VANDEPEER, C::ID_BURLE};
  for (std::uint32_t id : met) EXPECT_TRUE(person(id)->hasFound) << person(id)->name;
  for (std::uint32_t id : {C::ID_FOLDER, C::ID_WEYBRIDGE})
    EXPECT_FALSE(person(id)->hasFound) << person(id)->name;
  // Only Echo's challenge is open: her meeting gave what it asks.
  for (std::uint32_t id : {C::ID_SALLY, C::ID_HARPER, C::ID_VANDEPEER, C::ID_BURLE})
    EXPECT_NE(person(id)->challengeStatus, Char::CHAL_FOUND) << person(id)->name;
  EXPECT_EQ(person(C::ID_ECHO)->challengeStatus, Char::CHAL_FOUND);

  // The arrivals saved it all.
  const auto slot = slotOnDisk(1);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->storyChapter, 2);
  EXPECT_EQ(slot->areaCurrent, static_cast<std::int32_t>(cafe->id));
  for (std::uint32_t id : clues)
    EXPECT_TRUE(savedIs(savedField(slot->clueData, *GameData::clueList, id, "hasFound"), true))
        << "clue " << id << " on disk";
  for (std::uint32_t id : met)
    EXPECT_TRUE(savedIs(savedField(slot->charData, *GameData::charList, id, "hasFound"), true))
        << person(id)->name << " on disk";
  EXPECT_TRUE(savedIs(savedField(slot->charData, *GameData::charList, C::ID_ECHO, "challengeStatus"),
                      Char::CHAL_FOUND))
      << "Echo's challenge open, on disk";
}

}  // namespace zmtest
