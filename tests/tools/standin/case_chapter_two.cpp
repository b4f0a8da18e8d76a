// Chapter 2 of the whole case, as a player plays it: the officer at the Dock
// gives the office key; the outside office's door and its key puzzle; the
// office, which keeps the player in until chapter 3, its poker and rifle
// pages and the torn photo; the photo's page opens chapter 2's gate (its
// deduction, then the detective's chapter conversation); chapter 3, and out
// of the office by its door.
//
// Sections: steps shared by the stretch; the stretch; its development test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "game/screens/areas/office_areas.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_minds.h"
#include "tests/tools/standin/case_script.h"
#include "tests/tools/standin/chapter_two_steps.h"

namespace zmtest {
namespace {

using Pages = std::vector<std::uint32_t>;

// ---- Steps shared by the stretch.

// The Dock, by the map unless the stretch starts there.
bool toTheDock(CaseScript& s) {
  if (s.play->top() == s.dock()) return true;
  // The area on top may be a clue's page its arrival opens.
  s.travelTo(ZMAreas::ID_AREA_A_Dock);
  return settleOn(s, s.dock(), "the dock");
}

// The officer in chapter 2 plays special 7, which gives the office key
// (hidden: no page opens for it).
bool theOfficerGivesTheKey(CaseScript& s) {
  Playthrough& play = *s.play;
  if (!play.tap(ZMChars::OFFICER_RARAD->name)) return false;
  if (!play.waitForScreen(GameScreens::TALKING(), 60)) return false;
  EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(ZMChars::RARAD_HELP_RETURN));
  play.wait(5);
  play.shot("the officer in chapter 2");
  if (!settleOn(s, s.dock(), "after the officer")) return false;
  EXPECT_TRUE(ZMClues::OFFICE_KEY->hasFound) << "the office key";
  return ZMClues::OFFICE_KEY->hasFound;
}

// The outside office's door with the key shows [11], whose leaving
// opens the key puzzle; solved, it walks into the office.
bool intoTheOffice(CaseScript& s) {
  const auto outside = ZMAreas::AREA_L_Outside_Office;
  if (s.play->top() != outside->screen) s.travelTo(outside->id);
  if (!settleOn(s, outside->screen, "the outside office")) return false;
  EXPECT_EQ(s.examine(outside->id, {AreaLOutsideOffice::kDoorPage, 10}, "the door with the key"), Pages{11});
  return openTheOfficeDoor(s) && settleOn(s, ZMAreas::AREA_M_Office->screen, "the office");
}

// An office hotspot whose page carries a clue's marker; the story check
// shows the clue's page when the box has closed.
bool findInTheOffice(CaseScript& s, std::uint32_t page, const std::shared_ptr<Clue>& clue,
                     const std::string& step) {
  const auto office = ZMAreas::AREA_M_Office;
  EXPECT_EQ(s.examine(office->id, {page}, step), Pages{page});
  EXPECT_TRUE(clue->hasFound) << step;
  if (!s.play->waitUntil(
          step + ": the clue's page", [&] { return s.play->settled() && cluePageOnTop(s); }, 60))
    return false;
  EXPECT_EQ(GameScreens::CLUE()->clue, clue);
  return leaveTheCluePage(s, step) && settleOn(s, office->screen, step);
}

// The photo from its page-20 hotspot, solved; back in the office
// the photo's page, then chapter 2's gate: its deduction over the
// detective's chapter conversation, which plays once it is solved.
bool thePhotoAndTheGate(CaseScript& s) {
  Playthrough& play = *s.play;
  const auto office = ZMAreas::AREA_M_Office;
  EXPECT_EQ(s.examine(office->id, {20}, "the torn photo"), Pages{20});
  if (!solveThePhoto(s)) return false;
  if (!play.waitUntil(
          "the hunting photo's page", [&] { return play.settled() && cluePageOnTop(s); }, 60))
    return false;
  EXPECT_EQ(GameScreens::CLUE()->clue, ZMClues::HUNTING_PHOTO);
  if (!leaveTheCluePage(s, "the photo")) return false;
  if (!play.waitForScreen(GameScreens::MIND())) return false;
  EXPECT_EQ(GameScreens::MIND()->mind, GameData::mindList->byID(ZMMinds::ID_CHAPTER_2_TO_3));
  EXPECT_EQ(GameData::story->chapter, 3) << "the gate has passed";
  if (!s.solveDeduction("chapter 2 to 3")) return false;
  if (!play.waitForScreen(GameScreens::TALKING(), 300)) return false;
  EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(ZMChars::QUORVELL_CHAPTER_3));
  play.wait(2);
  play.shot("chapter 3 conversation");
  return settleOn(s, office->screen, "chapter 3");
}

// From chapter 3 the office's door hotspot walks out.
bool outOfTheOffice(CaseScript& s) {
  const auto outside = ZMAreas::AREA_L_Outside_Office;
  const auto door = Playthrough::hotspotOf(ZMAreas::ID_AREA_M_Office, {AreaMOffice::kDoorPage});
  if (!door) return false;
  s.play->tapAt(*door);
  if (!settleOn(s, outside->screen, "out of the office")) return false;
  s.play->wait(10);
  s.play->shot("out of the office");
  return true;
}

}  // namespace

// ---- The stretch.

bool CaseScript::chapterTwo() {
  EXPECT_EQ(GameData::story->chapter, 2) << "the stretch starts in chapter 2";
  return toTheDock(*this) && theOfficerGivesTheKey(*this) && intoTheOffice(*this) &&
         findInTheOffice(*this, 9, ZMClues::FIREPLACE_POKER, "the poker") &&
         findInTheOffice(*this, 17, ZMClues::HUNTING_RIFLE, "the rifle") && thePhotoAndTheGate(*this) &&
         outOfTheOffice(*this);
}

// ---- Its development test.

TEST_F(CaseScript, chapterTwoTakesTheKeyOpensTheOfficeMendsThePhotoAndReachesChapterThree) {
  ASSERT_TRUE(newGameToTheDock());
  // The outside office's note, by real play: its map pick is honoured.
  ASSERT_TRUE(toTheClearing());
  ASSERT_TRUE(travelTo(ZMAreas::ID_AREA_A_Dock));
  // STANDING IN for the stretches before: chapter 2 by its developer
  // shortcut, typed over the Dock.
  play->type("lunqmaw2");
  ASSERT_EQ(GameData::story->chapter, 2);

  ASSERT_TRUE(chapterTwo());
  EXPECT_EQ(GameData::story->chapter, 3);
  for (const auto& clue :
       {ZMClues::OFFICE_KEY, ZMClues::FIREPLACE_POKER, ZMClues::HUNTING_RIFLE, ZMClues::HUNTING_PHOTO})
    EXPECT_TRUE(clue->hasFound) << clue->name;
  EXPECT_EQ(play->top(), ZMAreas::AREA_L_Outside_Office->screen);
  const auto saved = slotOnDisk(1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->storyChapter, 3);
  EXPECT_EQ(saved->areaCurrent, static_cast<std::int32_t>(ZMAreas::ID_AREA_L_Outside_Office));
}

}  // namespace zmtest
