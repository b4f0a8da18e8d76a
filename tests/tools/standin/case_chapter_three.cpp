// chapterThreeClues(): chapter 3's clues shown to Weybridge. From the office
// (its page-24 hotspot walks out) or any main area, by the map to the
// treehouse; his talk menu: the leggings shown and tested in the chemistry,
// then the poker (its end opens Sally's deduction once her challenge has its
// facts), then the journal, whose answer opens his own deduction; back to
// the treehouse.
//
// Sections: getting to Weybridge; deductions; showing clues; the stretch;
// its development test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "framework/data/save/saved_object.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "game/screens/minigames/chem_minigame.h"
#include "tests/tools/standin/case_script.h"
#include "tests/tools/standin/chapter_three_steps.h"

namespace zmtest {

namespace {

using A = ZMAreas;
using C = ZMChars;
using K = ZMClues;
using Chem = ChemMinigame;

std::shared_ptr<TalkingOptionsScreen> talkMenu() { return GameScreens::TALKING_OPTIONS(); }
std::shared_ptr<Area> area(std::uint32_t id) { return GameData::areaList->byID(id); }
std::shared_ptr<Char> weybridge() { return GameData::charList->byID(C::ID_WEYBRIDGE); }

// ---- Getting to Weybridge.

// The office on top in chapter 3: its door hotspot (the box that starts at
// page 24) walks out to the outside office.
bool leaveTheOffice(CaseScript& s) {
  const auto spot = Playthrough::hotspotOf(A::ID_AREA_M_Office, {24});
  if (!spot) return false;
  s.play->tapAt(*spot);
  const auto outside = area(A::ID_AREA_L_Outside_Office);
  if (!s.play->waitForScreen(outside->screen)) return false;
  s.play->wait(10);
  s.play->shot("out of the office");
  return true;
}

// From the office or any main area to the treehouse, by the map.
bool toTheTreehouse(CaseScript& s) {
  const auto treehouse = area(A::ID_AREA_K_Treehouse);
  if (s.play->top() == area(A::ID_AREA_M_Office)->screen && !leaveTheOffice(s)) return false;
  if (s.play->top() == treehouse->screen) return true;
  const auto there = s.travelTo(treehouse->id);
  EXPECT_EQ(there, treehouse) << "the map takes the player to the treehouse";
  return there == treehouse;
}

// Weybridge tapped in the treehouse: his talk menu a second later.
bool openWeybridgesMenu(CaseScript& s) {
  if (!s.play->tap(weybridge()->name)) return false;
  if (!s.play->waitForScreen(talkMenu(), 60)) return false;
  EXPECT_EQ(talkMenu()->char_, weybridge());
  s.play->wait(10);
  s.play->shot("weybridge's talk menu");
  return true;
}

// ---- Deductions.

// After a conversation or a chemistry test that ended over the talk menu:
// every deduction the end opened solved, until the talk menu is back.
bool backInTheTalkMenu(CaseScript& s, const std::string& step) {
  const auto minds = GameScreens::MIND();
  for (int deduction = 1; deduction <= 3; ++deduction) {
    if (!s.play->waitUntil(
            step + ": the talk menu or a deduction",
            [&] { return s.play->settled() && (s.play->top() == talkMenu() || s.play->top() == minds); },
            300))
      return false;
    if (s.play->top() == talkMenu()) {
      s.play->wait(5);
      s.play->shot(step + " back in the talk menu");
      return true;
    }
    if (!s.solveDeduction(step + " deduction " + std::to_string(minds->mind->id))) return false;
  }
  ADD_FAILURE() << step << ": the talk menu never came back";
  return false;
}

// ---- Showing clues.

// The talk menu's present button, then the clue in the picker.
bool showClue(CaseScript& s, std::uint32_t clueID, const std::string& step) {
  if (!s.play->tap("presentClue")) return false;
  if (!s.play->waitForScreen<MenuClueSelectScreen>()) return false;
  s.play->wait(5);
  s.play->shot(step + " picker");
  return s.play->tap("clue" + std::to_string(clueID));
}

// A clue shown and tested in the chemistry, the right mix at once; every
// page that follows read until the test has ended and the talk menu is back.
bool testInTheChemistry(CaseScript& s, std::uint32_t clueID, const std::string& step) {
  const auto chem = area(A::ID_MINIGAME_Chem)->screen;
  if (!showClue(s, clueID, step) || !s.play->waitForScreen(chem)) return false;
  if (!chemistryTest(*s.play, {Chem::BERRIES, Chem::FLOWER}, step)) return false;
  // The answer, the clue's fact, the remarks by the samples matched.
  for (int box = 0; box < 4 && s.play->top() == chem; ++box) s.readTheBoxWhenItOpens(step + " right", 90);
  EXPECT_NE(s.play->top(), chem) << step << ": the test ends after its pages";
  return backInTheTalkMenu(s, step);
}

// A clue shown to him that he answers in a conversation of his own.
bool hearHisAnswer(CaseScript& s, std::uint32_t clueID, const std::string& step) {
  const auto talk = GameScreens::TALKING();
  if (!showClue(s, clueID, step) || !s.play->waitForScreen(talk)) return false;
  EXPECT_EQ(talk->conversation, Conversations::clue(clueID));
  s.play->wait(10);
  s.play->shot(step + " answer");
  return s.playConversation() && backInTheTalkMenu(s, step);
}

}  // namespace

// ---- The stretch.

bool CaseScript::chapterThreeClues() {
  if (!toTheTreehouse(*this) || !openWeybridgesMenu(*this)) return false;
  // The leggings, then the poker: the second test's end finds both of
  // Sally's facts set, so her deduction comes if she is due one.
  if (!testInTheChemistry(*this, K::ID_BLACK_LEGGINGS, "leggings") ||
      !testInTheChemistry(*this, K::ID_FIREPLACE_POKER, "poker"))
    return false;
  // The journal: once it has been shown to him his challenge has all it
  // needs, and the answer's end opens his deduction.
  if (!hearHisAnswer(*this, K::ID_EXPLORERS_JOURNAL, "journal")) return false;
  if (!play->tap("back")) return false;
  const auto treehouse = area(A::ID_AREA_K_Treehouse);
  return play->settleOn(treehouse->screen, "treehouse, the clues shown");
}

// ---- The development test.

namespace {

template <class List>
std::size_t rowOf(const List& list, std::uint32_t id) {
  for (std::size_t row = 0; row < list.size(); ++row)
    if (list.itemAt(row)->id == id) return row;
  return list.size();
}

// A field of a record as the slot holds it, by the record's row; none when
// the slot lacks it or holds another kind of value.
template <class Value>
const Value* saved(const std::optional<std::vector<SavedObject>>& rows, std::size_t row,
                   std::string_view field) {
  if (!rows || row >= rows->size()) return nullptr;
  const SavedValue* value = (*rows)[row].find(field);
  return value ? std::get_if<Value>(value) : nullptr;
}

bool savedFlag(const std::optional<std::vector<SavedObject>>& rows, std::size_t row, std::string_view field,
               std::size_t index) {
  const auto* flags = saved<BoolList>(rows, row, field);
  return flags && flags->get(index);
}

}  // namespace

TEST_F(CaseScript, testsTheLeggingsAndThePokerAndShowsTheJournalToWeybridge) {
  ASSERT_TRUE(newGameToTheDock());
  // STANDING IN for the stretches before: chapter 3 with the leggings, the
  // poker and the journal found and Weybridge, Sally and Harper met
  // ("lunqmaw3"); every area visited, so the map reaches them all, and every
  // note found, the outside office's among them ("pimbrule"); Weybridge's
  // first meeting, whose marker gives his fact 0.
  play->type("lunqmaw3");
  play->type("pimbrule");
  GameData::charList->findInfo(C::ID_WEYBRIDGE, 0);
  // The map button shows from the next arrival on; the entrance's story
  // check opens the newest clue's page, left by its back button.
  const auto entrance = area(A::ID_AREA_B_Entrance);
  ASSERT_TRUE(walkTo(entrance->name));
  const auto cluePage = [&] {
    return play->settled() && std::dynamic_pointer_cast<MenuClueScreen>(play->top());
  };
  for (int frame = 0; frame < 30 && !cluePage(); ++frame) play->wait(1);
  if (cluePage()) {
    play->shot("the newest clue's page");
    ASSERT_TRUE(play->tap("backButton"));
    ASSERT_TRUE(play->waitForScreen(entrance->screen));
    play->wait(10);
  }
  // As chapter 2 leaves the player: in the office, the suspects' visit to
  // the clearing long done (the outside office's map then honours a pick).
  const auto clearing = area(A::ID_AREA_E_Clearing), office = area(A::ID_AREA_M_Office);
  ASSERT_EQ(travelTo(clearing->id), clearing);
  EXPECT_EQ(readTheBoxWhenItOpens("the suspects' remark", 120), (std::vector<std::uint32_t>{9, 10}));
  ASSERT_EQ(travelTo(office->id), office);
  ASSERT_EQ(GameData::story->chapter, 3);
  ASSERT_EQ(weybridge()->challengeStatus, Char::CHAL_NOT_FOUND);

  ASSERT_TRUE(chapterThreeClues());

  const auto clue = [](std::uint32_t id) { return GameData::clueList->byID(id); };
  const auto sally = GameData::charList->byID(C::ID_SALLY);
  EXPECT_EQ(play->top(), area(A::ID_AREA_K_Treehouse)->screen);
  EXPECT_TRUE(play->settled());
  EXPECT_TRUE(clue(K::ID_BLACK_LEGGINGS)->info.get(2)) << "the leggings' test";
  EXPECT_TRUE(clue(K::ID_BLACK_LEGGINGS)->info.get(4)) << "the leggings with the poker";
  EXPECT_TRUE(clue(K::ID_FIREPLACE_POKER)->info.get(1)) << "the poker's test";
  EXPECT_TRUE(weybridge()->hasShownClue.get(K::ID_EXPLORERS_JOURNAL));
  EXPECT_EQ(weybridge()->challengeStatus, Char::CHAL_FOUND);
  EXPECT_EQ(sally->challengeStatus, Char::CHAL_FOUND) << "her facts came with the poker";

  const auto slot = slotOnDisk(1);
  ASSERT_TRUE(slot);
  const auto& clues = *GameData::clueList;
  const auto& chars = *GameData::charList;
  const std::size_t leggings = rowOf(clues, K::ID_BLACK_LEGGINGS),
                    poker = rowOf(clues, K::ID_FIREPLACE_POKER);
  EXPECT_EQ(slot->storyChapter, 3);
  EXPECT_TRUE(savedFlag(slot->clueData, leggings, "info", 2));
  EXPECT_TRUE(savedFlag(slot->clueData, leggings, "info", 4));
  EXPECT_TRUE(savedFlag(slot->clueData, poker, "info", 1));
  const std::size_t wRow = rowOf(chars, C::ID_WEYBRIDGE), sRow = rowOf(chars, C::ID_SALLY);
  EXPECT_TRUE(savedFlag(slot->charData, wRow, "hasShownClue", K::ID_EXPLORERS_JOURNAL));
  const auto* wStatus = saved<std::uint32_t>(slot->charData, wRow, "challengeStatus");
  const auto* sStatus = saved<std::uint32_t>(slot->charData, sRow, "challengeStatus");
  ASSERT_TRUE(wStatus && sStatus);
  EXPECT_EQ(*wStatus, Char::CHAL_FOUND);
  EXPECT_EQ(*sStatus, Char::CHAL_FOUND);
}

}  // namespace zmtest
