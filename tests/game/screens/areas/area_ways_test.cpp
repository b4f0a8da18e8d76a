// The ways between the main areas, one table: from, to and the case's
// state give a walk, pages, a conversation, a puzzle in place of the area or
// a video.
#include <gtest/gtest.h>

#include <functional>

#include "framework/screens/video/video_screen.h"
#include "tests/game/screens/areas/area_scripts_fixture.h"

namespace zmtest {
namespace {

using A = ZMAreas;

// How a walk request ends, which picks the checks made after handleWalkToNewArea(). Walk wants the
// target's own screen on top, Pages wants the start screen still there with the given pages in its
// box, and Talk, Replace and Video want another screen on top.
enum class Then { Walk, Pages, Talk, Replace, Video };

// One row of the table. The areas are held by address and read only after setupGameData() has run
// for the row, so a row uses whatever the pointers hold by then. Rows are filled by position: a
// Talk row has to pass {} and nullptr to reach special, while a Walk row stops at then and leaves
// the rest to the defaults.
struct WayCase {
  const char* name;
  std::shared_ptr<Area>* from;
  std::shared_ptr<Area>* to;
  // Runs after the data is set up and before the start screen is entered, so entering the screen
  // already meets this state.
  std::function<void()> state;
  Then then;
  std::vector<std::uint32_t> pages = {};    // Pages
  std::shared_ptr<Area>* puzzle = nullptr;  // Replace
  std::uint32_t special = 0;                // Talk
  const char* video = "";                   // Video
};

void nothing() {}
void findMap() { ZMClues::MAP->hasFound = true; }
// The rows call this from inside lambdas, so the puzzle pointer is read when the row runs, after
// setupGameData(), and not while the table is being built.
void solve(const std::shared_ptr<Area>& puzzle) { puzzle->hasSolved = true; }
void findKey() { ZMClues::OFFICE_KEY->hasFound = true; }

}  // namespace

class AreaWaysTable : public AreaScriptsTest {
 protected:
  // The screen of `from`, entered and idle, as the script class the table
  // makes for it.
  std::shared_ptr<AreaScreen> enterPlace(const std::shared_ptr<Area>& place) {
    // enter<> needs the script class at compile time, so the id is matched to it by hand. A new
    // start area needs a case here and, if one of its rows expects pages, a cast in shownPages().
    // The null of the default case stops the test at ASSERT_TRUE(screen).
    switch (place->id) {
      case A::ID_AREA_B_Entrance:
        return enter<AreaBEntrance>(place);
      case A::ID_AREA_C_Crossroads:
        return enter<AreaCCrossroads>(place);
      case A::ID_AREA_E_Clearing:
        return enter<AreaEClearing>(place);
      case A::ID_AREA_F_Path:
        return enter<AreaFPath>(place);
      case A::ID_AREA_G_Woods:
        return enter<AreaGWoods>(place);
      case A::ID_AREA_H_Bridge:
        return enter<AreaHBridge>(place);
      case A::ID_AREA_I_Cafe:
        return enter<AreaICafe>(place);
      case A::ID_AREA_L_Outside_Office:
        return enter<AreaLOutsideOffice>(place);
      case A::ID_AREA_M_Office:
        return enter<AreaMOffice>(place);
      default:
        ADD_FAILURE() << "no way from " << place->name << " in this table";
        return nullptr;
    }
  }
  // The pages the box of the screen shows (its first and the rest).
  static std::vector<std::uint32_t> shownPages(AreaScreen& screen) {
    // boxPages() is called through Probe of the exact class that enterPlace() used, hence one cast
    // per class. The path, the woods and the cafe have no cast because none of their rows expects
    // pages; they would give an empty list here, which fails against any row that names pages.
    if (auto* p = dynamic_cast<Probe<AreaBEntrance>*>(&screen)) return p->boxPages();
    if (auto* p = dynamic_cast<Probe<AreaCCrossroads>*>(&screen)) return p->boxPages();
    if (auto* p = dynamic_cast<Probe<AreaEClearing>*>(&screen)) return p->boxPages();
    if (auto* p = dynamic_cast<Probe<AreaHBridge>*>(&screen)) return p->boxPages();
    if (auto* p = dynamic_cast<Probe<AreaLOutsideOffice>*>(&screen)) return p->boxPages();
    if (auto* p = dynamic_cast<Probe<AreaMOffice>*>(&screen)) return p->boxPages();
    return {};
  }
};

TEST_F(AreaWaysTable, eachWayWalksOrShowsPagesOrTalksOrOpensAPuzzleOrAVideoByTheCaseState) {
  // Where a way has two conditions, the rows climb through them. From outside the office to the
  // office, no key gives pages 9 and 10, the key alone gives page 11, and the key with the lock
  // solved gives the walk.
  const std::vector<WayCase> cases = {
      {"entrance to crossroads before the map",
       &A::AREA_B_Entrance,
       &A::AREA_C_Crossroads,
       nothing,
       Then::Talk,
       {},
       nullptr,
       ZMChars::LITTLE_GIRL_CONVO_1},
      {"entrance to crossroads, map, gate shut",
       &A::AREA_B_Entrance,
       &A::AREA_C_Crossroads,
       findMap,
       Then::Pages,
       {11}},
      {"entrance to crossroads, gate open", &A::AREA_B_Entrance, &A::AREA_C_Crossroads,
       [] { findMap(), solve(A::MINIGAME_Gate); }, Then::Walk},
      {"crossroads to giftshop before the note",
       &A::AREA_C_Crossroads,
       &A::AREA_J_Giftshop,
       [] { GameData::shownTut.set(1, true); },
       Then::Pages,
       {9, 10}},
      {"crossroads to giftshop after the note", &A::AREA_C_Crossroads, &A::AREA_J_Giftshop,
       [] { GameData::shownTut.set(1, true), findOfficeNote(); }, Then::Walk},
      {"clearing to path before the note",
       &A::AREA_E_Clearing,
       &A::AREA_F_Path,
       nothing,
       Then::Pages,
       {7, 8}},
      {"clearing to path after the note", &A::AREA_E_Clearing, &A::AREA_F_Path,
       [] { findOfficeNote(), ZMChars::QUORVELL->info.set(1, true); }, Then::Walk},
      {"path to museum, door shut",
       &A::AREA_F_Path,
       &A::AREA_N_Museum,
       nothing,
       Then::Replace,
       {},
       &A::MINIGAME_Door},
      {"path to museum, door open", &A::AREA_F_Path, &A::AREA_N_Museum, [] { solve(A::MINIGAME_Door); },
       Then::Walk},
      {"woods to an unvisited bridge",
       &A::AREA_G_Woods,
       &A::AREA_H_Bridge,
       nothing,
       Then::Video,
       {},
       nullptr,
       0,
       AreaGWoods::kBridgeVideo},
      {"woods to a visited bridge", &A::AREA_G_Woods, &A::AREA_H_Bridge,
       [] { A::AREA_H_Bridge->hasFound = true; }, Then::Walk},
      {"cafe to an unvisited bridge",
       &A::AREA_I_Cafe,
       &A::AREA_H_Bridge,
       nothing,
       Then::Video,
       {},
       nullptr,
       0,
       AreaICafe::kBridgeVideo},
      {"bridge to treehouse, gear unsolved",
       &A::AREA_H_Bridge,
       &A::AREA_K_Treehouse,
       nothing,
       Then::Pages,
       {6}},
      {"bridge to treehouse, gear solved", &A::AREA_H_Bridge, &A::AREA_K_Treehouse,
       [] { solve(A::MINIGAME_Cogs); }, Then::Walk},
      {"outside office to office without the key",
       &A::AREA_L_Outside_Office,
       &A::AREA_M_Office,
       nothing,
       Then::Pages,
       {9, 10}},
      {"outside office to office, key, lock unsolved",
       &A::AREA_L_Outside_Office,
       &A::AREA_M_Office,
       findKey,
       Then::Pages,
       {11}},
      {"outside office to office, key, lock solved", &A::AREA_L_Outside_Office, &A::AREA_M_Office,
       [] { findKey(), solve(A::MINIGAME_Key); }, Then::Walk},
      {"outside office to clearing before the note",
       &A::AREA_L_Outside_Office,
       &A::AREA_E_Clearing,
       nothing,
       Then::Pages,
       {15}},
      {"outside office to clearing after the note", &A::AREA_L_Outside_Office, &A::AREA_E_Clearing,
       findOfficeNote, Then::Walk},
      {"office out in chapter 2",
       &A::AREA_M_Office,
       &A::AREA_L_Outside_Office,
       [] { setChapter(2); },
       Then::Pages,
       {24}},
      {"office out in chapter 3", &A::AREA_M_Office, &A::AREA_L_Outside_Office, [] { setChapter(3); },
       Then::Walk},
  };
  for (const WayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to undo what the row before changed: the cafe row expects an unvisited bridge right
    // after a row that set hasFound on that same bridge.
    ZMGameAnd::setupGameData();
    c.state();
    const auto from = *c.from, to = *c.to;
    auto screen = enterPlace(from);
    ASSERT_TRUE(screen);
    // Makes sure the start screen is on top before the walk, so that finding it there afterwards
    // means the request was held back.
    ASSERT_EQ(top(), screen);
    screen->handleWalkToNewArea(to);
    switch (c.then) {
      case Then::Walk:
        // Only a walk is given time to finish. The other outcomes are checked straight after the
        // call, so they have to be in place when it returns.
        settle();
        EXPECT_EQ(top(), to->screen);
        break;
      case Then::Pages:
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(shownPages(*screen), c.pages);
        break;
      case Then::Talk:
        // At once, without a delay.
        EXPECT_EQ(top(), GameScreens::TALKING());
        // The character is fixed, so a Talk row can vary only the conversation. A talk with
        // somebody else would need a field of its own.
        EXPECT_EQ(GameScreens::TALKING()->getChar(), ZMChars::LITTLE_GIRL);
        EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(c.special));
        break;
      case Then::Replace:
        // The puzzle is dereferenced here, so a Replace row must name one; the default is null.
        EXPECT_EQ(top(), (*c.puzzle)->screen);
        // One screen means that the puzzle took the area's place. Had it been pushed over the
        // area, the length would be 2.
        EXPECT_EQ(manager().stackLength(), 1u);
        break;
      case Then::Video: {
        auto video = std::dynamic_pointer_cast<VideoScreen>(top());
        ASSERT_TRUE(video);
        // A row gives the bare name of the video; folder and extension are put around it here, as
        // the screen's full path has them.
        EXPECT_EQ(video->videoPath(), VideoScreen::videoSource + c.video + VideoScreen::videoExtension);
        EXPECT_EQ(manager().stackLength(), 1u);
        break;
      }
    }
    // Leaves no screen of this row under the next one, and settles before the next setupGameData()
    // touches the data. A failed ASSERT returns from the test before this point and ends the whole
    // table, while a failed EXPECT lets the other rows run.
    manager().clear();
    settle();
  }
}

}  // namespace zmtest
