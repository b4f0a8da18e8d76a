// The whole case's stretch through the three places that open once the
// outside office's note is found (case_script.h): the path's door into the
// museum, Folder met there, the journal video and the journal's page, the
// hands display and the gloves; the woods, the bridge (its first crossing a
// video), the gear puzzle into the treehouse and Weybridge met; the protest's
// tent behind its padlock and the leggings found in it. Every puzzle is
// played by the pointer (places_steps.h) and every page opened by its
// hotspot, as a player plays them.
//
// Sections: getting about; meeting a character; clue pages; the museum; the
// treehouse; the tent; the stretch; its development test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/areas/area_screens.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "tests/tools/standin/case_script.h"
#include "tests/tools/standin/places_steps.h"
#include "tools/standin/fact_table.h"

namespace zmtest {
namespace {

using A = ZMAreas;
using K = ZMClues;
using Pages = std::vector<std::uint32_t>;

// Pages of the area scripts (the museum's hands and journal, the protest's
// tent) and of the bridge's shut way.
constexpr std::uint32_t kHandsPage = 8, kJournalPage = 24;
const Pages kTentPages{3, 4}, kJournalPages{2, 3}, kTreehouseShut{6};

std::shared_ptr<Area> area(std::uint32_t id) { return GameData::areaList->byID(id); }
bool onTopAndSettled(CaseScript& s, const std::shared_ptr<Area>& place) {
  return s.play->settled() && s.play->top() == place->screen;
}

// ---- Getting about.

// To that main area from the main area on top: none when it is on top
// already; by the map when it has been visited (the map offers only places
// seen); else to its neighbour `via` the same way and a walk on.
bool goTo(CaseScript& s, std::uint32_t id, std::uint32_t via) {
  const auto place = area(id);
  if (onTopAndSettled(s, place)) return true;
  if (place->hasFound) return s.travelTo(id) == place;
  return goTo(s, via, via) && s.walkTo(place->name) == place;
}

// A video screen on top playing `name`, watched to its end, then `next`.
bool watchTheVideo(CaseScript& s, const std::string& name, const std::shared_ptr<Area>& next) {
  const auto video = s.play->waitForScreen<VideoScreen>();
  if (!video) return false;
  EXPECT_EQ(video->videoPath(), VideoScreen::videoSource + name + VideoScreen::videoExtension);
  s.play->wait(20);
  s.play->shot(name);
  if (!s.play->waitForScreen(next->screen, 400)) return false;
  s.play->wait(10);
  s.play->shot(next->name);
  return true;
}

// ---- Meeting a character.

// A tap on the character in the area on top: conversation 1 a second
// later, played through; then whatever its end brings, until the area is
// back: a challenge deduction solved, the talk menu left by its back
// button, a clue's page left by its own.
bool meet(CaseScript& s, std::uint32_t charID) {
  Playthrough& play = *s.play;
  const auto who = GameData::charList->byID(charID);
  const auto here = play.top();
  if (!who || !play.tap(who->name)) return false;
  const auto talk = GameScreens::TALKING();
  if (!play.waitForScreen(talk, 60)) return false;
  EXPECT_EQ(talk->getChar(), who);
  EXPECT_EQ(talk->conversation, Conversations::INTRO);
  play.wait(10);
  play.shot("meeting " + who->name);
  if (!s.playConversation([&] { return play.settled() && play.top() != talk; })) return false;
  for (int step = 0; step < 6 && !(play.settled() && play.top() == here); ++step) {
    const auto top = play.top();
    if (top == GameScreens::MIND()) {
      if (!s.solveDeduction("after meeting " + who->name)) return false;
    } else if (top == GameScreens::TALKING_OPTIONS()) {
      play.wait(5);
      play.shot(who->name + "'s talk menu");
      if (!play.tap("back")) return false;
    } else if (std::dynamic_pointer_cast<MenuClueScreen>(top)) {
      play.wait(10);
      play.shot("a clue's page after meeting " + who->name);
      if (!play.tap("backButton")) return false;
    } else {
      ADD_FAILURE() << "after meeting " << who->name << " nothing leads back";
      return false;
    }
    play.waitUntil(
        "the next screen", [&] { return play.settled() && play.top() != top; }, 120);
    play.wait(3);  // an area's story check may open a clue's page a frame after its arrival
  }
  play.wait(5);
  play.shot("met " + who->name);
  EXPECT_TRUE(who->hasFound) << who->name << " met";
  return who->hasFound && play.top() == here;
}

// ---- Clue pages.

// The clue's page, opened by the story check of the area on top (after a
// box or an arrival), left by its back button; true with the area back.
bool readTheCluesPage(CaseScript& s, const std::shared_ptr<Clue>& clue, const std::shared_ptr<Area>& place) {
  Playthrough& play = *s.play;
  const auto page = play.waitForScreen<MenuClueScreen>(90);
  if (!page) return false;
  EXPECT_EQ(page->clue, clue);
  play.wait(15);
  play.shot(clue->name + "'s page");
  if (!play.tap("backButton") || !play.waitForScreen(place->screen)) return false;
  play.wait(5);
  EXPECT_TRUE(clue->hasLookedAt) << clue->name;
  return true;
}

// ---- The museum.

// From a main area to the path (by the clearing); its way to the museum opens
// the door puzzle, played until the walk in.
std::shared_ptr<Area> throughTheDoor(CaseScript& s) {
  const auto path = area(A::ID_AREA_F_Path), museum = area(A::ID_AREA_N_Museum);
  if (!goTo(s, path->id, A::ID_AREA_E_Clearing)) return nullptr;
  if (!s.tryToWalkTo(museum->name)) return nullptr;
  if (A::MINIGAME_Door->hasSolved ? !s.play->waitForScreen(museum->screen) : !openTheMuseumDoor(s))
    return nullptr;
  return onTopAndSettled(s, museum) ? museum : nullptr;
}

// Folder; the journal's case (page 24): the journal video, [2, 3] with the
// journal's marker, its page; the hands (page 8): the display put in order,
// the gloves, back to the museum and their page.
bool theMuseum(CaseScript& s, const std::shared_ptr<Area>& museum) {
  if (!meet(s, ZMChars::ID_FOLDER)) return false;

  if (s.examine(museum->id, {kJournalPage}, "the journal's case") != Pages{kJournalPage}) return false;
  if (!watchTheVideo(s, AreaNMuseum::kJournalVideo, museum)) return false;
  EXPECT_EQ(s.readTheBoxWhenItOpens("after the journal video"), kJournalPages);
  EXPECT_TRUE(K::EXPLORERS_JOURNAL->hasFound) << "the marker of page 3";
  if (!readTheCluesPage(s, K::EXPLORERS_JOURNAL, museum)) return false;

  // Leaving page 8 opens the display.
  if (s.examine(museum->id, {kHandsPage}, "the hands display") != Pages{kHandsPage}) return false;
  if (!putTheHandsInOrder(s)) return false;
  if (!s.play->tap("backButton")) return false;
  return readTheCluesPage(s, K::GLOVES, museum);
}

// ---- The treehouse.

// From the museum on foot: the path, the woods, the bridge (its first
// crossing from the woods plays its video first), the treehouse's way shut
// [6], whose page opens the gear puzzle, played until the treehouse; there
// Weybridge.
bool upToTheTreehouse(CaseScript& s) {
  const auto bridge = area(A::ID_AREA_H_Bridge), treehouse = area(A::ID_AREA_K_Treehouse);
  if (!s.walkTo(area(A::ID_AREA_F_Path)->name) || !s.walkTo(area(A::ID_AREA_G_Woods)->name)) return false;
  const bool firstCrossing = !bridge->hasFound;
  if (!s.tryToWalkTo(bridge->name)) return false;
  if (firstCrossing ? !watchTheVideo(s, AreaGWoods::kBridgeVideo, bridge)
                    : !s.play->waitForScreen(bridge->screen))
    return false;
  if (!s.tryToWalkTo(treehouse->name)) return false;
  if (!A::MINIGAME_Cogs->hasSolved) {
    EXPECT_EQ(s.readTheBoxWhenItOpens("the treehouse is shut"), kTreehouseShut);
    if (!turnTheGears(s)) return false;
  } else if (!s.play->waitForScreen(treehouse->screen)) {
    return false;
  }
  return onTopAndSettled(s, treehouse) && meet(s, ZMChars::ID_WEYBRIDGE);
}

// ---- The tent.

// To the protest; the tent's hotspot [3, 4], whose page 4 opens
// the padlock, played with the code of its page 6 until the tent close-up;
// the close-up's page with the leggings' marker; back to the protest and
// the leggings' page.
bool intoTheTent(CaseScript& s) {
  const auto protest = area(A::ID_AREA_D_Protest), tent = area(A::ID_CLOSEUP_Tent);
  if (!goTo(s, protest->id, A::ID_AREA_E_Clearing)) return false;
  EXPECT_EQ(s.examine(protest->id, kTentPages, "the tent"), kTentPages);
  if (!(A::MINIGAME_Padlock->hasSolved ? s.play->waitForScreen(tent->screen) : openThePadlock(s)))
    return false;
  const std::uint32_t page = CaseScript::pageOf({standin::FactList::Clue, K::ID_BLACK_LEGGINGS, 1});
  EXPECT_EQ(s.examine(tent->id, {page}, "inside the tent"), Pages{page});
  EXPECT_TRUE(K::BLACK_LEGGINGS->hasFound) << "the marker of the tent's page";
  if (!s.play->tap("backButton") || !readTheCluesPage(s, K::BLACK_LEGGINGS, protest)) return false;
  s.play->shot("back at the protest");
  return onTopAndSettled(s, protest);
}

}  // namespace

// ---- The stretch.

bool CaseScript::museumTreehouseAndTent() {
  const auto museum = throughTheDoor(*this);
  return museum && theMuseum(*this, museum) && upToTheTreehouse(*this) && intoTheTent(*this);
}

// ---- Its development test.

TEST_F(CaseScript, theMuseumTheTreehouseAndTheTentGiveUpTheirFinds) {
  ASSERT_TRUE(newGameToTheDock());
  ASSERT_TRUE(toTheClearing());
  ASSERT_TRUE(museumTreehouseAndTent());

  EXPECT_TRUE(play->settled());
  EXPECT_EQ(play->top(), area(A::ID_AREA_D_Protest)->screen) << "ends on the protest";
  EXPECT_EQ(GameData::story->chapter, 1);
  for (const auto& clue : {K::EXPLORERS_JOURNAL, K::GLOVES, K::BLACK_LEGGINGS})
    EXPECT_TRUE(clue->hasFound && clue->hasLookedAt) << clue->name;
  for (std::uint32_t id : {ZMChars::ID_FOLDER, ZMChars::ID_WEYBRIDGE})
    EXPECT_TRUE(GameData::charList->byID(id)->hasFound) << GameData::charList->byID(id)->name << " met";
  for (const auto& puzzle : {A::MINIGAME_Door, A::MINIGAME_Cogs, A::MINIGAME_Padlock})
    EXPECT_TRUE(puzzle->hasSolved) << puzzle->name;
  // The hands display keeps no solved flag: the gloves found are its win.
  EXPECT_TRUE(K::GLOVES->hasFound) << "the hands display solved";

  // The protest's arrival saved it all.
  const auto slot = slotOnDisk(1);
  ASSERT_TRUE(slot && slot->clueData);
  EXPECT_EQ(slot->areaCurrent, static_cast<std::int32_t>(A::ID_AREA_D_Protest));
  const auto foundOnDisk = [&](std::uint32_t clueID) {
    for (std::size_t row = 0; row < GameData::clueList->size() && row < slot->clueData->size(); ++row) {
      if (GameData::clueList->itemAt(row)->id != clueID) continue;
      const SavedValue* v = (*slot->clueData)[row].find("hasFound");
      return v && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
    }
    return false;
  };
  for (std::uint32_t id : {K::ID_EXPLORERS_JOURNAL, K::ID_GLOVES, K::ID_BLACK_LEGGINGS})
    EXPECT_TRUE(foundOnDisk(id)) << "clue " << id << " on disk";
}

}  // namespace zmtest
