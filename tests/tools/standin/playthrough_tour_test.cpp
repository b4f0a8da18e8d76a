// Every main area walked through on the stand-in pack, from a new game at
// the Dock: each blocked way and each lock met once (its pages, its
// conversation, puzzle or video), a picture of every area under
// build/shots/<script>/ (docs/playthrough.md). One bridge video plays per
// game, by the side first crossed from: the woods' in slot 1, the cafe's in
// slot 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/map/map_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/areas/area_screens.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "tests/tools/standin/off_path_steps.h"
#include "tests/tools/standin/playthrough_script.h"

namespace {

using namespace zmtest;
using A = ZMAreas;
using Pages = std::vector<std::uint32_t>;

class TourPlaythrough : public PlaythroughScript {
 protected:
  static std::shared_ptr<Area> area(std::uint32_t id) { return GameData::areaList->byID(id); }
  bool shown(std::uint32_t charID) const {
    return static_cast<bool>(play->find(GameData::charList->byID(charID)->name));
  }

  // A walk the area refuses: the walk toggle, the arrow, the pages it shows
  // instead; the area stays.
  Pages blockedWay(std::uint32_t to, const std::string& step) {
    const auto here = play->top();
    if (!tryToWalkTo(area(to)->name)) return {};
    const Pages pages = readTheBoxWhenItOpens(step);
    EXPECT_EQ(play->top(), here) << step << ": the area stays";
    return pages;
  }
  // A walk whose way opens a screen in place of the walk (a puzzle, a
  // conversation, a video): waits for it on top.
  bool wayOpens(std::uint32_t to, const std::shared_ptr<AbstractScreen>& screen, const std::string& step) {
    if (!tryToWalkTo(area(to)->name) || !play->settleOn(screen, step)) return false;
    return true;
  }
  // The map from the bar and a place picked on it; true once the map has
  // gone and an area is on top.
  bool pickOnTheMap(std::uint32_t id, const std::string& step) {
    if (!play->tap("map") || !play->waitForScreen<MapScreen>()) return false;
    play->wait(10);
    play->shot(step + " map");
    if (!play->tap("locations." + area(id)->name)) return false;
    return play->waitUntil(step + ": an area again", [&] {
      return play->settled() && std::dynamic_pointer_cast<AreaScreen>(play->top()) != nullptr;
    });
  }
  bool videoThenArea(const std::string& name, const std::shared_ptr<Area>& next, const std::string& step) {
    return zmtest::videoThenArea(*play, name, next, step);
  }
};

TEST_F(TourPlaythrough, everyMainAreaWithItsBlockedWaysLocksAndOneBridgeVideoPerGame) {
  ASSERT_TRUE(newGameToTheDock(1));

  // The entrance: the girl, then the gate; the crossroads' tutorial.
  ASSERT_TRUE(toTheCrossroads());
  ASSERT_TRUE(crossroadsTutorial());
  EXPECT_EQ(blockedWay(A::ID_AREA_J_Giftshop, "the giftshop is shut"), (Pages{9, 10}));

  // The protest without Echo; its box that starts at page 3 shows [8, 9].
  ASSERT_TRUE(walkTo(area(A::ID_AREA_D_Protest)->name));
  EXPECT_FALSE(shown(ZMChars::ID_ECHO)) << "Echo stays away";
  EXPECT_EQ(examine(A::ID_AREA_D_Protest, {3, 4}, "the protest's tent"), (Pages{8, 9}));

  // The clearing without its suspects; the path is shut.
  ASSERT_TRUE(walkTo(area(A::ID_AREA_E_Clearing)->name));
  EXPECT_FALSE(shown(ZMChars::ID_BURLE)) << "the suspects stay away";
  EXPECT_FALSE(shown(ZMChars::ID_VANDEPEER)) << "the suspects stay away";
  EXPECT_EQ(blockedWay(A::ID_AREA_F_Path, "the path is shut"), (Pages{7, 8}));

  // The outside office locks the player in until its note: the way back,
  // the map (it closes again, and the arrival says why), the door.
  const auto outside = area(A::ID_AREA_L_Outside_Office);
  ASSERT_TRUE(walkTo(outside->name));
  EXPECT_EQ(blockedWay(A::ID_AREA_E_Clearing, "locked in: the way back"), Pages{15});
  ASSERT_TRUE(pickOnTheMap(A::ID_AREA_A_Dock, "locked in"));
  EXPECT_EQ(play->top(), outside->screen) << "the map closed again";
  EXPECT_EQ(readTheBoxWhenItOpens("locked in: the map"), Pages{15});
  EXPECT_EQ(blockedWay(A::ID_AREA_M_Office, "the office without its key"), (Pages{9, 10}));
  examine(outside->id, {pageOf({standin::FactList::Note, outside->id, 2})}, "the outside office's note");
  ASSERT_TRUE(outside->info.get(1));

  // The first map trip afterwards ends at the clearing, wherever it was
  // meant to go; the suspects have come.
  ASSERT_TRUE(pickOnTheMap(A::ID_AREA_A_Dock, "to the dock"));
  const auto clearing = area(A::ID_AREA_E_Clearing);
  ASSERT_TRUE(play->waitForScreen(clearing->screen));
  EXPECT_EQ(readTheBoxWhenItOpens("the suspects' remark", 90), (Pages{9, 10}));
  EXPECT_TRUE(shown(ZMChars::ID_BURLE));
  play->shot("the suspects in the clearing");

  // The path's door is a puzzle; the museum beyond it plays the journal
  // video on its page 24, then [2, 3] and the journal's page.
  const auto path = walkTo(area(A::ID_AREA_F_Path)->name);
  ASSERT_TRUE(path);
  ASSERT_TRUE(wayOpens(A::ID_AREA_N_Museum, A::MINIGAME_Door->screen, "the museum's door"));
  ASSERT_TRUE(solveDirectly(A::MINIGAME_Door, path));
  const auto museum = walkTo(area(A::ID_AREA_N_Museum)->name);
  ASSERT_TRUE(museum);
  EXPECT_EQ(examine(museum->id, {24}, "the journal's case"), Pages{24});
  ASSERT_TRUE(videoThenArea(AreaNMuseum::kJournalVideo, museum, "the journal video"));
  EXPECT_EQ(readTheBoxWhenItOpens("after the journal video"), (Pages{2, 3}));
  ASSERT_TRUE(play->waitForScreen<MenuClueScreen>());
  EXPECT_EQ(GameScreens::CLUE()->clue, ZMClues::EXPLORERS_JOURNAL);
  play->wait(10);
  play->shot("the journal's page");
  ASSERT_TRUE(play->tap("backButton") && play->waitForScreen(museum->screen));

  // The woods' side of the bridge: its video, then the bridge. The
  // treehouse's way waits for the gear puzzle.
  ASSERT_TRUE(walkTo(path->name));
  ASSERT_TRUE(walkTo(area(A::ID_AREA_G_Woods)->name));
  const auto bridge = area(A::ID_AREA_H_Bridge);
  ASSERT_TRUE(tryToWalkTo(bridge->name));
  ASSERT_TRUE(videoThenArea(AreaGWoods::kBridgeVideo, bridge, "the bridge video from the woods"));
  ASSERT_TRUE(tryToWalkTo(area(A::ID_AREA_K_Treehouse)->name));
  EXPECT_EQ(readTheBoxWhenItOpens("the treehouse is shut"), Pages{6});
  ASSERT_TRUE(solveDirectly(A::MINIGAME_Cogs, bridge));  // leaving page 6 opened it
  ASSERT_TRUE(walkTo(area(A::ID_AREA_K_Treehouse)->name));

  // Back over the bridge (a walk now) to the cafe and the giftshop.
  ASSERT_TRUE(walkTo(bridge->name));
  ASSERT_TRUE(walkTo(area(A::ID_AREA_I_Cafe)->name));
  ASSERT_TRUE(walkTo(area(A::ID_AREA_J_Giftshop)->name));

  // STANDING IN for chapter 1's gate (played in the deduction script):
  // chapter 2, in which the officer gives the office key.
  GameData::story->chapter = 2;
  ASSERT_TRUE(pickOnTheMap(A::ID_AREA_A_Dock, "to the dock"));
  ASSERT_TRUE(play->waitForScreen(area(A::ID_AREA_A_Dock)->screen));
  ASSERT_TRUE(play->tap(GameData::charList->byID(ZMChars::ID_OFFICER_RARAD)->name));
  ASSERT_TRUE(play->waitForScreen(GameScreens::TALKING(), 60));
  EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(ZMChars::RARAD_HELP_RETURN));
  play->wait(5);
  play->shot("the officer in chapter 2");
  ASSERT_TRUE(playConversation([&] { return play->settled() && play->top() == dock(); }));
  EXPECT_TRUE(ZMClues::OFFICE_KEY->hasFound) << "the office key";

  // The door with the key: [11], then the key puzzle; once solved the door
  // walks into the office.
  ASSERT_TRUE(pickOnTheMap(outside->id, "to the outside office"));
  ASSERT_TRUE(play->waitForScreen(outside->screen));
  EXPECT_EQ(examine(outside->id, {AreaLOutsideOffice::kDoorPage, 10}, "the door with the key"), Pages{11});
  ASSERT_TRUE(solveDirectly(A::MINIGAME_Key, outside));
  const auto office = area(A::ID_AREA_M_Office);
  play->tapAt(*Playthrough::hotspotOf(outside->id, {AreaLOutsideOffice::kDoorPage, 10}));
  ASSERT_TRUE(play->waitForScreen(office->screen));
  play->wait(10);
  play->shot(office->name);

  // The office before chapter 3: every way, the map and its door show 24.
  EXPECT_EQ(blockedWay(outside->id, "the office is locked"), Pages{24});
  ASSERT_TRUE(pickOnTheMap(A::ID_AREA_A_Dock, "the office is locked"));
  EXPECT_EQ(play->top(), office->screen) << "the map closed again";
  EXPECT_EQ(readTheBoxWhenItOpens("the office is locked: the map"), Pages{24});
  EXPECT_EQ(examine(office->id, {AreaMOffice::kDoorPage}, "the office's door"), Pages{24});
  EXPECT_EQ(play->top(), office->screen);

  // STANDING IN for chapter 2's gate: from chapter 3 the door walks out.
  GameData::story->chapter = AreaMOffice::kOpenChapter;
  play->tapAt(*Playthrough::hotspotOf(office->id, {AreaMOffice::kDoorPage}));
  ASSERT_TRUE(play->waitForScreen(outside->screen));
  play->wait(10);
  play->shot("out of the office");
  for (std::uint32_t id = A::ID_AREA_A_Dock; id <= A::ID_AREA_N_Museum; ++id)
    EXPECT_TRUE(area(id)->hasFound) << area(id)->name << " visited";

  // A second game, in slot 2: the bridge first crossed from the cafe plays
  // the other video.
  ASSERT_TRUE(toTheBridgeFromTheCafeInANewGame(*this, 2));
}

}  // namespace
