// offThePath(): what the case's path passes by, played in chapter 4 from a
// main area. By the map: the office's desk close-up (its page 14), the
// museum's poster close-up (its page 14, whose page finds the missing
// page), the clearing's film footage (its page 4) and the woods' footprint
// puzzle (its page 6). Then the case file opened from the woods: its main
// page, every character's profile in the ring with a fact marked and
// unmarked (the detective's remarks), the ring turned both ways, the clues
// with the film clue's eight sound buttons, the notes with the woods' page,
// the lists turned forward and back again.
//
// Last, as the bridge's video from the cafe's side plays only on a game's
// first crossing, which this game made from the woods: a second game in
// slot 2 to the cafe and over the bridge, then the title, where slot 1 is
// checked and continued, back in the woods.
//
// Sections: places; the case file; the close-ups and the footprints; the
// stretch; its development test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/menu_info_screen.h"
#include "framework/screens/info/notes/menu_notes_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "tests/tools/standin/case_script.h"
#include "tests/tools/standin/chapter_two_steps.h"
#include "tests/tools/standin/off_path_steps.h"
#include "tests/tools/standin/small_puzzle_play.h"
#include "tools/standin/fact_table.h"

namespace zmtest {

namespace {

using A = ZMAreas;

// The pages whose leaving opens each close-up or puzzle (the areas'
// scripts).
constexpr std::uint32_t kDeskPage = 14;      // the office
constexpr std::uint32_t kPosterPage = 14;    // the museum
constexpr std::uint32_t kFootprintPage = 6;  // the woods
// The second game takes the next slot; slot 1 holds the case.
constexpr int kSecondSlot = 2;

// ---- Places.

std::shared_ptr<Area> place(std::uint32_t id) { return GameData::areaList->byID(id); }

// The area record whose screen is on top; none when no area is.
std::shared_ptr<Area> areaOnTop(CaseScript& s) {
  for (const auto& item : GameData::areaList->items()) {
    auto area = std::static_pointer_cast<Area>(item);
    if (area && area->screen == s.play->top()) return area;
  }
  return nullptr;
}

// From a main area to the area of that id by the map, unless it is on top.
bool goTo(CaseScript& s, std::uint32_t id) {
  const auto area = place(id);
  if (s.play->top() == area->screen) return true;
  return s.travelTo(id) == area && settleOn(s, area->screen, "by map to " + area->name);
}

// The hotspot of that one page of the area on top, read until it hands
// over to the screen of `opened`, then on top.
bool openFromItsPage(CaseScript& s, std::uint32_t areaID, std::uint32_t page, std::uint32_t opened) {
  const std::string step = place(areaID)->name + " page " + std::to_string(page);
  if (s.examine(areaID, {page}, step) != std::vector<std::uint32_t>{page}) return false;
  if (!s.play->waitForScreen(place(opened)->screen)) return false;
  s.play->wait(10);
  s.play->shot(place(opened)->name);
  return true;
}

// The close-up of that id on top: once at rest, its back button, to the
// area of that id at rest (settleOn, chapter_two_steps.h: its arrival shows
// the page of a clue the close-up found).
bool backFromTheCloseup(CaseScript& s, std::uint32_t closeupID, std::uint32_t areaID) {
  const auto closeup = place(closeupID), area = place(areaID);
  if (!settleOn(s, closeup->screen, closeup->name) || !s.play->tap("backButton")) return false;
  if (!settleOn(s, area->screen, "back in " + area->name)) return false;
  s.play->shot("back in " + area->name);
  return true;
}

// ---- The case file.

// A profile on top: its facts' tab, and its first fact, when it shows,
// tapped twice (a mark and an unmark, or the other way round), so the mark
// is as it was and the detective remarks on each.
bool markAndUnmark(CaseScript& s, const MenuProfileScreen& profile) {
  if (!s.play->tap("page1Tab")) return false;
  s.play->wait(5);
  if (!s.play->find("info1")) return true;
  const bool marked = profile.char_->infoSuspicious.get(0);
  for (int tap = 1; tap <= 2; ++tap) {
    if (!s.play->tap("info1")) return false;
    s.play->wait(15);
    s.play->shot(profile.char_->name + ": fact 1 tapped");
  }
  EXPECT_EQ(profile.char_->infoSuspicious.get(0), marked) << profile.char_->name << ": the mark as it was";
  return true;
}

// The suspects on top: the first one shown opened, the ring of profiles
// browsed forward round to it (a fact marked and unmarked on each), one
// step back; the suspects again.
bool everyProfile(CaseScript& s, CaseFileSteps& file) {
  std::shared_ptr<Char> first;
  for (const auto& item : GameData::charList->items()) {
    auto person = std::static_pointer_cast<Char>(item);
    if (person && s.play->find(person->name)) {
      first = person;
      break;
    }
  }
  if (!first) {
    ADD_FAILURE() << "no suspect shown";
    return false;
  }
  const auto profile = file.open<MenuProfileScreen>(first->name, "profile: " + first->name);
  if (!profile) return false;
  int shown = 0;
  do {
    if (!markAndUnmark(s, *profile) || !s.play->tap("next")) return false;
    s.play->wait(5);
    s.play->shot("next profile: " + (profile->char_ ? profile->char_->name : std::string("none")));
    ++shown;
  } while (profile->char_ && profile->char_ != first && shown < 20);
  EXPECT_EQ(profile->char_, first) << "the ring of profiles comes round";
  EXPECT_GE(shown, 2) << "more than one profile";
  if (!s.play->tap("prev")) return false;
  s.play->wait(5);
  s.play->shot("previous profile");
  return file.back(GameScreens::PROFILE_SELECT(), "back to the suspects");
}

// From a main area: the case file, every page kind of it, back.
bool browseTheCaseFile(CaseScript& s) {
  const auto area = areaOnTop(s);
  if (!area) return false;
  CaseFileSteps file{*s.play};
  const auto overview = file.open<MenuInfoScreen>("caseFiles", "the case file");
  if (!overview || !file.open<MenuProfileSelectScreen>("suspects", "the suspects") || !everyProfile(s, file))
    return false;

  const std::shared_ptr<AbstractScreen> suspects = GameScreens::PROFILE_SELECT();
  const std::shared_ptr<AbstractScreen> clues = GameScreens::CLUE_SELECT();
  const std::shared_ptr<AbstractScreen> notes = GameScreens::NOTES_SELECT();
  if (!file.turn("next", clues, "the clues")) return false;
  const auto film = file.open<MenuClueScreen>("clue" + std::to_string(ZMClues::ID_FILM_FOOTAGE), "the film");
  if (!film || !file.playTheFilm() || !file.back(clues, "back to the clues")) return false;
  if (!file.turn("next", notes, "the notes")) return false;
  const auto here = file.open<MenuNotesScreen>("locations." + area->name, "notes: " + area->name);
  if (!here) return false;
  EXPECT_EQ(here->area, area);
  if (!file.back(notes, "back to the notes")) return false;
  // The lists the other way round, to the suspects.
  if (!file.turn("prev", clues, "the clues again") || !file.turn("prev", suspects, "the suspects again"))
    return false;
  return file.back(overview, "the case file again") && file.back(area->screen, "back in " + area->name);
}

// ---- The close-ups and the footprints.

// The office's desk: its papers and letter (off_path_steps.h), back.
bool theDesk(CaseScript& s) {
  return goTo(s, A::ID_AREA_M_Office) &&
         openFromItsPage(s, A::ID_AREA_M_Office, kDeskPage, A::ID_CLOSEUP_Desk) &&
         CloseupSteps{*s.play}.readTheDesk() &&
         backFromTheCloseup(s, A::ID_CLOSEUP_Desk, A::ID_AREA_M_Office);
}

// The museum's poster: its one page read, back.
bool thePoster(CaseScript& s) {
  if (!goTo(s, A::ID_AREA_N_Museum) ||
      !openFromItsPage(s, A::ID_AREA_N_Museum, kPosterPage, A::ID_CLOSEUP_Poster))
    return false;
  const auto page = CaseScript::pageOf({standin::FactList::Clue, ZMClues::ID_MISSING_PAGE, 1});
  EXPECT_EQ(s.examine(A::ID_CLOSEUP_Poster, {page}, "the poster"), std::vector<std::uint32_t>{page});
  EXPECT_TRUE(GameData::clueList->byID(ZMClues::ID_MISSING_PAGE)->hasFound) << "the missing page found";
  return backFromTheCloseup(s, A::ID_CLOSEUP_Poster, A::ID_AREA_N_Museum);
}

// The clearing's page that finds the film footage; its clue's page, back.
bool theFilmFootage(CaseScript& s) {
  const auto clearing = place(A::ID_AREA_E_Clearing);
  const auto page = CaseScript::pageOf({standin::FactList::Clue, ZMClues::ID_FILM_FOOTAGE, 1});
  if (!goTo(s, clearing->id)) return false;
  EXPECT_EQ(s.examine(clearing->id, {page}, "the film footage"), std::vector<std::uint32_t>{page});
  EXPECT_TRUE(GameData::clueList->byID(ZMClues::ID_FILM_FOOTAGE)->hasFound) << "the film footage found";
  return settleOn(s, clearing->screen, "the film footage's page");
}

// The woods' footprint puzzle, solved (small_puzzle_play.h); the woods.
bool theFootprints(CaseScript& s) {
  return goTo(s, A::ID_AREA_G_Woods) &&
         openFromItsPage(s, A::ID_AREA_G_Woods, kFootprintPage, A::ID_MINIGAME_Footprint) &&
         SmallPuzzlePlay{*s.play}.placeTheFootprints() &&
         settleOn(s, place(A::ID_AREA_G_Woods)->screen, "the woods");
}

}  // namespace

// ---- The stretch.

bool CaseScript::offThePath() {
  return theDesk(*this) && thePoster(*this) && theFilmFootage(*this) && theFootprints(*this) &&
         browseTheCaseFile(*this) && toTheBridgeFromTheCafeInANewGame(*this, kSecondSlot) &&
         checkTheSlotAtTheTitle(4, "back to the case");
}

// ---- Its development test.

// From chapter 4 in the clearing: the stretch back to the woods in slot 1,
// the footprints solved, every mark as it was, the slot on disk in the
// woods; slot 2's game on the bridge.
TEST_F(CaseScript, offThePathBrowsesTheCaseFileReadsTheDeskAndPosterAndPlacesTheFootprints) {
  ASSERT_TRUE(newGameToTheDock());
  // STANDING IN for the stretches before: chapter 4 with every clue and
  // character found ("lunqmaw4"), every area visited so the map reaches
  // them all ("pimbrule"); the map button shows from the next arrival on.
  play->type("lunqmaw4");
  play->type("pimbrule");
  const auto entrance = place(A::ID_AREA_B_Entrance);
  ASSERT_TRUE(walkTo(entrance->name));
  ASSERT_TRUE(settleOn(*this, entrance->screen, "the entrance"));
  // The suspects' visit to the clearing, long done in the case: their
  // remark comes 2 s after the first arrival there.
  const auto clearing = place(A::ID_AREA_E_Clearing);
  ASSERT_EQ(travelTo(clearing->id), clearing);
  EXPECT_EQ(readTheBoxWhenItOpens("the suspects' remark", 120), (std::vector<std::uint32_t>{9, 10}));
  std::vector<bool> marks;
  for (const auto& item : GameData::charList->items())
    marks.push_back(std::static_pointer_cast<Char>(item)->infoSuspicious.get(0));

  ASSERT_TRUE(offThePath());

  const auto woods = place(A::ID_AREA_G_Woods);
  EXPECT_TRUE(play->settled() && play->top() == woods->screen) << "the woods on top";
  EXPECT_EQ(GameData::story->chapter, 4);
  EXPECT_TRUE(place(A::ID_MINIGAME_Footprint)->hasSolved);
  std::size_t row = 0;
  for (const auto& item : GameData::charList->items())
    EXPECT_EQ(std::static_pointer_cast<Char>(item)->infoSuspicious.get(0), marks[row++]) << item->id;
  const auto slot = slotOnDisk(1);
  ASSERT_TRUE(slot && slot->areaData);
  EXPECT_EQ(slot->storyChapter, 4);
  EXPECT_EQ(slot->areaCurrent, static_cast<std::int32_t>(A::ID_AREA_G_Woods));
  const auto& areas = GameData::areaList->items();
  bool solvedOnDisk = false;
  for (std::size_t n = 0; n < areas.size() && n < slot->areaData->size(); ++n) {
    const auto* solved = (*slot->areaData)[n].find("hasSolved");
    if (areas[n]->id == A::ID_MINIGAME_Footprint && solved && std::holds_alternative<bool>(*solved))
      solvedOnDisk = std::get<bool>(*solved);
  }
  EXPECT_TRUE(solvedOnDisk) << "the footprints solved, on disk";
  const auto second = slotOnDisk(kSecondSlot);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->storyChapter, 1);
  EXPECT_EQ(second->areaCurrent, static_cast<std::int32_t>(A::ID_AREA_H_Bridge))
      << "the second game's bridge";
}

}  // namespace zmtest
