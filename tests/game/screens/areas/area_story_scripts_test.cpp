// The scripts by story progress: the officer by chapter and the ending's
// single start, the girl and the map at the entrance, the girl's places
// across chapters, the crossroads tutorial, the clearing's suspects, the
// museum journal and the dock's first arrival.
#include <gtest/gtest.h>

#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/cutscenes/ending_screen.h"
#include "game/zm_minds.h"
#include "tests/game/screens/areas/area_scripts_fixture.h"

namespace zmtest {
namespace {

using A = ZMAreas;
using AreaStoryScripts = AreaScriptsTest;

// How many steps of the ending chain ran.
int stepsRun(const rt::TraceCapture& traces) {
  int n = 0;
  for (const auto& line : traces.lines()) n += line.rfind("[EndingScreen.nextInSequence]", 0) == 0;
  return n;
}

// The officer stands first at the dock.
constexpr rt::Point kFirstFigure{-280, -80};

TEST_F(AreaStoryScripts, theOfficerGivesTheHelpInChapterOneTheReturnInTwoAndThreeAndTheEndingFromFour) {
  struct Case {
    std::int32_t chapter;
    std::uint32_t special;  // 0: the ending
    std::uint32_t branches[3];
  };
  const Case cases[] = {
      {1, ZMChars::RARAD_HELP_OPTIONS, {ZMChars::RARAD_HELP_1, ZMChars::RARAD_HELP_2, ZMChars::RARAD_HELP_3}},
      {2, ZMChars::RARAD_HELP_RETURN, {0, 0, 0}},
      {3, ZMChars::RARAD_HELP_RETURN, {0, 0, 0}},
      {4, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    ZMGameAnd::setupGameData();
    A::AREA_A_Dock->hasFound = true;
    setChapter(c.chapter);
    auto dock = enter<AreaADock>(A::AREA_A_Dock);
    GameScreens::TALKING()->branch1 = GameScreens::TALKING()->branch2 = GameScreens::TALKING()->branch3 = 0;
    rt::TraceCapture traces;
    dock->talkTo(ZMChars::OFFICER_RARAD);
    EXPECT_FALSE(dock->graphic->touchable());
    waitMs(900);
    EXPECT_EQ(top(), dock);
    waitMs(150);
    if (c.special == 0) {
      settle();
      // The ending took the dock's place and ran its first step once; the
      // detective has no movie here, so that conversation backs out to the
      // dock with the step kept.
      EXPECT_EQ(stepsRun(traces), 1);
      EXPECT_EQ(manager().screenStack(), (std::vector<std::shared_ptr<AbstractScreen>>{dock}));
      EXPECT_EQ(ZMStory::ENDING_SCREEN()->step(), 0u);
    } else {
      const auto& talk = GameScreens::TALKING();
      // Pushed (it has no movie here, and says so).
      EXPECT_TRUE(traces.contains("[TalkingScreen.enterStart]"));
      EXPECT_EQ(talk->getChar(), ZMChars::OFFICER_RARAD);
      EXPECT_EQ(talk->conversation, Conversations::special(c.special));
      const std::uint32_t branches[] = {talk->branch1, talk->branch2, talk->branch3};
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(branches[i], c.branches[i] ? Conversations::special(c.branches[i]) : 0u) << i;
    }
    manager().clear();
    settle();
  }
}

TEST_F(AreaStoryScripts, aSecondTapOnTheOfficerBeforeTheEndingReachesNothing) {
  A::AREA_A_Dock->hasFound = true;
  setChapter(4);
  auto dock = enter<AreaADock>(A::AREA_A_Dock);
  rt::TraceCapture traces;
  tap(kFirstFigure.x, kFirstFigure.y);
  ASSERT_EQ(dock->talks, 1);
  EXPECT_TRUE(dock->forceDrawToBackground);
  waitMs(300);
  tap(kFirstFigure.x, kFirstFigure.y);
  waitMs(500);
  tap(kFirstFigure.x, kFirstFigure.y);
  EXPECT_EQ(dock->talks, 1);
  waitMs(1000);
  settle();
  // One start of the ending (its step 1 backs out to the dock here: the
  // detective has no movie).
  EXPECT_EQ(stepsRun(traces), 1);
  EXPECT_EQ(manager().screenStack(), (std::vector<std::shared_ptr<AbstractScreen>>{dock}));
}

TEST_F(AreaStoryScripts, theDockShowsItsFirstArrivalTextsOnlyOnTheFirstVisit) {
  auto dock = enter<AreaADock>(A::AREA_A_Dock);
  EXPECT_EQ(dock->boxPages(), (std::vector<std::uint32_t>{13, 14, 15, 16, 17}));
  manager().clear();
  settle();
  dock = enter<AreaADock>(A::AREA_A_Dock);
  EXPECT_TRUE(dock->asked.empty());
}

TEST_F(AreaStoryScripts, theGirlGivesTheMapAtTheEntranceAndItsPageNeverOpens) {
  auto entrance = enter<AreaBEntrance>(A::AREA_B_Entrance);
  EXPECT_FALSE(entrance->mapEnabled());
  // The way on is the girl's conversation before the map.
  entrance->handleWalkToNewArea(A::AREA_C_Crossroads);
  ASSERT_EQ(top(), GameScreens::TALKING());
  EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(ZMChars::LITTLE_GIRL_CONVO_1));
  settle();
  // The conversation finds no movie here and leaves at once; leave it
  // ourselves when it stays.
  if (top() == GameScreens::TALKING()) {
    manager().popScreen();
    settle();
  }
  ASSERT_EQ(top(), entrance);
  EXPECT_EQ(entrance->boxPages(), (std::vector<std::uint32_t>{8, 9}));
  EXPECT_TRUE(entrance->mapEnabled());
  EXPECT_TRUE(ZMClues::MAP->hasFound);
  EXPECT_FALSE(entrance->_charPlayer->getState("littleGirl")->visible);
  EXPECT_FALSE(entrance->_charPlayer->getState(AreaBEntrance::kShadow)->visible);
  // Reading the pages through: the story check marks the map looked at,
  // saves, and opens no page.
  for (int i = 0; i < 2; ++i) entrance->_examineBox->nextFrame();
  waitMs(200);
  EXPECT_TRUE(ZMClues::MAP->hasLookedAt);
  EXPECT_EQ(top(), entrance);
  EXPECT_EQ(manager().stackLength(), 1u);
}

TEST_F(AreaStoryScripts, theGirlStandsAtTheEntranceThenInTheWoodsThenAtTheCrossroads) {
  struct Case {
    const char* name;
    bool map;
    std::int32_t chapter;
    bool talkedWoods, talkedCrossroads;
    bool atEntrance, inWoods, atCrossroads;
  };
  const Case cases[] = {
      {"before the map", false, 1, false, false, true, false, false},
      {"map, chapter 1", true, 1, false, false, false, false, false},
      {"chapter 2", true, 2, false, false, false, true, false},
      {"chapter 2, talked in the woods", true, 2, true, false, false, false, true},
      {"chapter 3, talked at both", true, 3, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZMGameAnd::setupGameData();
    GameData::shownTut.set(1, true);
    ZMClues::MAP->hasFound = c.map;
    setChapter(c.chapter);
    ZMChars::LITTLE_GIRL->hasTalkedOptions.set(1, c.talkedWoods);
    ZMChars::LITTLE_GIRL->hasTalkedOptions.set(2, c.talkedCrossroads);
    auto entrance = enter<AreaBEntrance>(A::AREA_B_Entrance);
    EXPECT_EQ(entrance->_charPlayer->getState("littleGirl")->visible, c.atEntrance);
    manager().clear();
    auto woods = enter<AreaGWoods>(A::AREA_G_Woods);
    EXPECT_EQ(woods->_charPlayer->getState("littleGirl")->visible, c.inWoods);
    manager().clear();
    auto crossroads = enter<AreaCCrossroads>(A::AREA_C_Crossroads);
    EXPECT_EQ(crossroads->_charPlayer->getState("littleGirl")->visible, c.atCrossroads);
    manager().clear();
    settle();
  }
}

TEST_F(AreaStoryScripts, theGirlMovesOnAfterAConversationInTheWoodsAndAtTheCrossroads) {
  GameData::shownTut.set(1, true);
  ZMClues::MAP->hasFound = true;
  setChapter(2);
  auto woods = enter<AreaGWoods>(A::AREA_G_Woods);
  woods->talkTo(ZMChars::LITTLE_GIRL);
  waitMs(1050);
  EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(ZMChars::LITTLE_GIRL_CONVO_2));
  settle();
  if (top() == GameScreens::TALKING()) manager().popScreen();
  settle();
  ASSERT_EQ(top(), woods);
  EXPECT_TRUE(ZMChars::LITTLE_GIRL->hasTalkedOptions.get(1));
  EXPECT_FALSE(woods->_charPlayer->getState("littleGirl")->visible);
  manager().clear();
  auto crossroads = enter<AreaCCrossroads>(A::AREA_C_Crossroads);
  ASSERT_TRUE(crossroads->_charPlayer->getState("littleGirl")->visible);
  crossroads->talkTo(ZMChars::LITTLE_GIRL);
  waitMs(1050);
  EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(ZMChars::LITTLE_GIRL_CONVO_3));
  settle();
  if (top() == GameScreens::TALKING()) manager().popScreen();
  settle();
  EXPECT_TRUE(ZMChars::LITTLE_GIRL->hasTalkedOptions.get(2));
  EXPECT_FALSE(crossroads->_charPlayer->getState("littleGirl")->visible);
}

TEST_F(AreaStoryScripts, theCrossroadsTutorialRepeatsUntilTheDeductionMarksIt) {
  for (int visit = 0; visit < 2; ++visit) {
    auto crossroads = enter<AreaCCrossroads>(A::AREA_C_Crossroads);
    EXPECT_EQ(crossroads->boxPages(), (std::vector<std::uint32_t>{11, 12})) << visit;
    manager().clear();
    settle();
  }
  auto crossroads = enter<AreaCCrossroads>(A::AREA_C_Crossroads);
  crossroads->handleExamine(12);
  ASSERT_EQ(top(), GameScreens::MIND());
  EXPECT_EQ(GameScreens::MIND()->mind, ZMMinds::INTRO);
  settle();
  if (top() == GameScreens::MIND()) manager().popScreen();
  settle();
  ASSERT_EQ(top(), crossroads);
  EXPECT_TRUE(GameData::shownTut.get(1));
  EXPECT_EQ(crossroads->boxPages(), (std::vector<std::uint32_t>{13, 14}));
  manager().clear();
  settle();
  crossroads = enter<AreaCCrossroads>(A::AREA_C_Crossroads);
  EXPECT_TRUE(crossroads->asked.empty());
}

TEST_F(AreaStoryScripts, theSuspectsStayAwayUntilTheNoteThenComeOnceWithARemarkTwoSecondsLater) {
  auto clearing = enter<AreaEClearing>(A::AREA_E_Clearing);
  EXPECT_FALSE(clearing->_charPlayer->getState("burle")->visible);
  EXPECT_FALSE(clearing->_charPlayer->getState("vanDePeer")->visible);
  waitMs(2100);
  EXPECT_TRUE(clearing->asked.empty());
  manager().clear();
  settle();

  findOfficeNote();
  clearing = enter<AreaEClearing>(A::AREA_E_Clearing);
  EXPECT_TRUE(clearing->_charPlayer->getState("burle")->visible);
  EXPECT_TRUE(clearing->_charPlayer->getState("vanDePeer")->visible);
  EXPECT_TRUE(ZMChars::QUORVELL->info.get(1));
  EXPECT_FALSE(clearing->graphic->touchable());
  EXPECT_FALSE(clearing->_examinesEnabled);
  waitMs(1800);
  EXPECT_TRUE(clearing->asked.empty());
  waitMs(250);
  EXPECT_EQ(clearing->boxPages(), (std::vector<std::uint32_t>{9, 10}));
  manager().clear();
  settle();

  clearing = enter<AreaEClearing>(A::AREA_E_Clearing);
  waitMs(2100);
  EXPECT_TRUE(clearing->asked.empty());
  EXPECT_TRUE(clearing->graphic->touchable());
}

TEST_F(AreaStoryScripts, theSuspectsRemarkWaitsForNothingOnceTheClearingHasLeft) {
  findOfficeNote();
  auto clearing = enter<AreaEClearing>(A::AREA_E_Clearing);
  // Taken away before the remark is due (as a clue page or a chapter
  // conversation of the arrival's story check would).
  A::AREA_A_Dock->hasFound = true;
  auto dock = probe<AreaADock>(A::AREA_A_Dock);
  manager().replaceScreen(dock);
  settle();
  rt::TraceCapture traces;
  waitMs(2100);
  EXPECT_TRUE(clearing->asked.empty());
  EXPECT_FALSE(traces.contains("showExamineBox"));
  EXPECT_EQ(top(), dock);
  EXPECT_TRUE(dock->graphic->touchable());
}

TEST_F(AreaStoryScripts, theMuseumJournalPlaysItsVideoThenShowsTwoAndThreeThenOpensItsPage) {
  auto museum = enter<AreaNMuseum>(A::AREA_N_Museum);
  museum->handleExamine(24);
  auto video = std::dynamic_pointer_cast<VideoScreen>(top());
  ASSERT_TRUE(video);
  EXPECT_EQ(video->videoPath(),
            VideoScreen::videoSource + AreaNMuseum::kJournalVideo + VideoScreen::videoExtension);
  settle();
  // The video hands over to the museum (here it has no file: hand over).
  if (top() == video) {
    manager().replaceScreen(museum);
    settle();
  }
  ASSERT_EQ(top(), museum);
  EXPECT_EQ(museum->boxPages(), (std::vector<std::uint32_t>{2, 3}));
  // The journal found (its marker on page 3): later entries open its page.
  GameData::clueList->findClue(ZMClues::ID_EXPLORERS_JOURNAL, true);
  manager().clear();
  settle();
  museum = enter<AreaNMuseum>(A::AREA_N_Museum);
  museum->handleExamine(24);
  ASSERT_EQ(top(), GameScreens::CLUE());
  EXPECT_EQ(GameScreens::CLUE()->clue, ZMClues::EXPLORERS_JOURNAL);
}

}  // namespace
}  // namespace zmtest
