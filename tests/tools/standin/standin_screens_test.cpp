// The pack's menu movies through the game's own screens on a fresh case of
// the real tables: the map, the case file and its pickers. Each step saves
// its picture under build/test-shots/standin/.
#include <gtest/gtest.h>

#include <functional>

#include "framework/data/game_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/menu_info_screen.h"
#include "framework/screens/info/notes/menu_notes_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "framework/screens/map/map_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "library/screens/transitions/slide_in.h"
#include "tests/framework/screens/menu/menu_fixture.h"
#include "tests/game/tables/tables_fixture.h"
#include "tests/tools/standin/standin_movies.h"

namespace {

using namespace zmtest;
using rt::display::MovieClip;

class StandinScreens : public MenuFixture {
 protected:
  StandinScreens() {
    GameScreens::reset();
    addMovies(standinPack().string());
    clearCase();
    game = buildCase();
    showBase();
  }
  ~StandinScreens() override {
    GameScreens::reset();
    clearCase();
  }

  // A fresh case a little way in: the dock, the entrance and the crossroads
  // visited (the crossroads current), the map found.
  void walkIn() {
    for (std::uint32_t id :
         {ZMAreas::ID_AREA_A_Dock, ZMAreas::ID_AREA_B_Entrance, ZMAreas::ID_AREA_C_Crossroads})
      game.areas->visitArea(id);
    game.clues->findClue(ZMClues::ID_MAP);
  }

  void open(const std::shared_ptr<AbstractScreen>& screen) {
    manager->pushScreen(screen, std::make_shared<SlideIn>(0.5, true));
    settle();
    runFrames(20);  // the browse buttons fade in
  }

  static std::shared_ptr<MovieClip> child(const std::shared_ptr<MovieClip>& parent, const std::string& path) {
    std::shared_ptr<MovieClip> at = parent;
    std::size_t from = 0;
    while (at && from <= path.size()) {
      const auto dot = path.find('.', from);
      at = clipChild(*at, path.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
      if (dot == std::string::npos) break;
      from = dot + 1;
    }
    return at;
  }

  // Sets a conversation up and pushes it, as its callers do.
  void talkTo(std::uint32_t charID, std::uint32_t convo) {
    const auto& talk = GameScreens::TALKING();
    talk->setChar(game.chars->byID(charID));
    talk->conversation = convo;
    manager->pushScreen(talk);
    settle();
  }
  // Plays the conversation on top as a player would: taps once a second
  // (to pause, then on again), the first answer of every question, until
  // the screen has left or `stop` says so. Saves a picture of the first
  // frame that satisfies `shoot` under `name`.
  void playThrough(const std::function<bool()>& stop = {}, const std::function<bool()>& shoot = {},
                   const std::string& name = {}) {
    const auto& talk = GameScreens::TALKING();
    bool shot = false;
    for (int i = 0; i < 3000 && manager->screenStack().back() == talk; ++i) {
      if (stop && stop()) return;
      runFrames(1);
      const auto& clip = talk->convo();
      if (!clip) continue;
      if (shoot && !shot && shoot()) {
        savePicture(*stage, name);
        shot = true;
      }
      if (auto option = clip->getChildByName("option1")) {
        tap(*option);
      } else if (auto go = clip->getChildByName("continueBtn")) {
        tap(*go);
      } else if (i % 30 == 29) {
        tap(stagePoint(480, -360));  // anywhere: pause, and on again next time
      }
    }
    settle();
  }
  bool knows(std::uint32_t charID, std::uint32_t fact) const {
    return game.chars->byID(charID)->info.get(fact);
  }

  CaseBuild game;
};

TEST_F(StandinScreens, theMapShowsTheVisitedPlacesTheirLinesAndWhereThePlayerIs) {
  walkIn();
  const auto& map = GameScreens::MAP();
  open(map);
  const auto& graphic = map->menuGraphic();
  ASSERT_TRUE(graphic);
  EXPECT_EQ(child(graphic, "hints")->currentFrame(), static_cast<int>(game.story->getMapHintFrame()));
  const struct {
    const char* location;
    int frame;
    bool here;
  } cases[] = {
      {"areaA", 2, false}, {"areaB", 2, false}, {"areaC", 2, true}, {"areaD", 1, false}, {"areaN", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    const auto button = child(graphic, std::string("locations.") + c.location);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentFrame(), c.frame);
    EXPECT_EQ(child(button, "here")->visible(), c.here);
  }
  const auto locations = child(graphic, "locations");
  EXPECT_TRUE(locations->getChildByName("areaAareaB")->visible());
  EXPECT_TRUE(locations->getChildByName("areaBareaC")->visible());
  EXPECT_FALSE(locations->getChildByName("areaCareaD")->visible());
  savePicture(*stage, "screen-map");
  // A pick of a visited place reaches the caller with its id.
  std::int32_t picked = -1;
  map->onSelect = [&picked](int id, ScreenManager&) { picked = id; };
  tap(*child(graphic, "locations.areaA"));
  EXPECT_EQ(picked, static_cast<std::int32_t>(ZMAreas::ID_AREA_A_Dock));
}

TEST_F(StandinScreens, theOverviewShowsTheCompletionAndLeadsToTheSuspects) {
  walkIn();
  const auto& info = GameScreens::INFO();
  open(info);
  const auto& graphic = info->menuGraphic();
  ASSERT_TRUE(graphic);
  EXPECT_EQ(child(graphic, "percentage")->currentFrame(), static_cast<int>(GameData::getPercentage()) + 1);
  EXPECT_EQ(child(graphic, "percentageSuspects")->currentFrame(),
            static_cast<int>(game.chars->getPercentage()) + 1);
  EXPECT_EQ(child(graphic, "challenges")->currentFrame(), 1);
  EXPECT_EQ(child(graphic, "hints")->currentFrame(), static_cast<int>(game.story->getMenuHintFrame()));
  savePicture(*stage, "screen-overview");
  tap(*child(graphic, "suspects"));
  settle();
  EXPECT_EQ(manager->screenStack().back(), GameScreens::PROFILE_SELECT());
}

// At the start only Boggy and Remington are met; Boggy's page shows his one
// found fact on the first page of facts, marked.
TEST_F(StandinScreens, theSuspectsShowWhoIsMetAndAPageShowsTheFactsFound) {
  const auto& select = GameScreens::PROFILE_SELECT();
  open(select);
  const auto& graphic = select->menuGraphic();
  ASSERT_TRUE(graphic);
  for (std::size_t i = 0; i < game.chars->size(); ++i) {
    const auto c = game.chars->itemAt(i);
    if (!c->profileFrame) continue;
    SCOPED_TRACE(c->name);
    const auto button = child(graphic, c->name);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->visible(), c->hasFound);
    EXPECT_TRUE(child(button, "suspicion.bad"));
  }
  // Next leads to the clues, previous to the notes.
  EXPECT_EQ(select->nextButton()->currentFrame(), MenuProfileSelectScreen::NEXT_PICTURE);
  savePicture(*stage, "screen-suspects");
  tap(*child(graphic, "boggy"));
  settle();
  const auto& page = GameScreens::PROFILE();
  ASSERT_EQ(manager->screenStack().back(), page);
  runFrames(20);
  const auto& profile = page->menuGraphic();
  EXPECT_EQ(profile->currentFrame(), static_cast<int>(game.chars->byID(ZMChars::ID_BOGGY)->profileFrame));
  savePicture(*stage, "screen-profile-boggy");
  tap(*child(profile, "page1Tab"));
  runFrames(2);
  const auto facts = child(profile, "profile");
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->currentFrame(), 2);
  ASSERT_TRUE(child(facts, "info3"));
  EXPECT_TRUE(child(facts, "info3")->visible());
  EXPECT_FALSE(child(facts, "info1")->visible());
  EXPECT_EQ(child(facts, "info3.stone")->currentFrame(), 2);
  savePicture(*stage, "screen-profile-boggy-facts");
}

TEST_F(StandinScreens, theCluesShowTheFoundOnesAndAClueShowsItsPagesAndFacts) {
  walkIn();
  const auto& select = GameScreens::CLUE_SELECT();
  open(select);
  const auto& graphic = select->menuGraphic();
  ASSERT_TRUE(graphic);
  EXPECT_TRUE(child(graphic, "clue1")->visible());
  EXPECT_TRUE(child(graphic, "clue2")->visible());
  EXPECT_FALSE(child(graphic, "clue9")->visible());
  EXPECT_TRUE(child(graphic, "clues")->visible());
  EXPECT_FALSE(child(graphic, "film")->visible());
  savePicture(*stage, "screen-clues");
  tap(*child(graphic, "clue1"));
  settle();
  const auto& page = GameScreens::CLUE();
  ASSERT_EQ(manager->screenStack().back(), page);
  runFrames(20);
  const auto& clue = page->menuGraphic();
  EXPECT_EQ(clue->currentFrame(), 1);
  // Found in chapter 1: the line shows the wording of chapter 1.
  EXPECT_EQ(child(clue, "info1")->currentFrame(), 2);
  ASSERT_TRUE(child(clue, "page2"));
  savePicture(*stage, "screen-clue-policefile");
  tap(*child(clue, "page2"));
  runFrames(2);
  EXPECT_EQ(clue->currentFrame(), 2);
  EXPECT_EQ(child(clue, "page2")->currentFrame(), 2);
}

TEST_F(StandinScreens, theAreasShowTheVisitedPlacesAndAPlaceShowsItsNotes) {
  walkIn();
  game.areas->findInfo(ZMAreas::ID_AREA_B_Entrance, 1);
  const auto& select = GameScreens::NOTES_SELECT();
  open(select);
  const auto& graphic = select->menuGraphic();
  ASSERT_TRUE(graphic);
  EXPECT_EQ(child(graphic, "locations.areaB")->currentFrame(), MenuNotesSelectScreen::FRAME_VISITED);
  EXPECT_EQ(child(graphic, "locations.areaE")->currentFrame(), MenuNotesSelectScreen::FRAME_NOT_VISITED);
  savePicture(*stage, "screen-areas");
  tap(*child(graphic, "locations.areaB"));
  settle();
  const auto& page = GameScreens::NOTES();
  ASSERT_EQ(manager->screenStack().back(), page);
  runFrames(20);
  const auto& notes = page->menuGraphic();
  EXPECT_EQ(notes->currentFrame(), notes->frameOfLabel("areaB"));
  EXPECT_EQ(child(notes, "note2")->currentFrame(), MenuNotesScreen::FRAME_FOUND);
  EXPECT_EQ(child(notes, "note1")->currentFrame(), MenuNotesScreen::FRAME_NOT_FOUND);
  savePicture(*stage, "screen-notes-entrance");
}

// Sally's first meeting: her two facts found on the way, the question
// answered, and at its end the talk menu of a character just met.
TEST_F(StandinScreens, aFirstMeetingFindsItsFactsAndEndsInTheTalkMenu) {
  walkIn();
  talkTo(ZMChars::ID_SALLY, Conversations::INTRO);
  const auto& talk = GameScreens::TALKING();
  ASSERT_TRUE(talk->convo()) << "the conversation did not start";
  playThrough(
      {}, [&] { return talk->convo()->getChildByName("bubble") && talk->convo()->currentFrame() > 20; },
      "screen-talk-sally");
  const auto& menu = GameScreens::TALKING_OPTIONS();
  ASSERT_EQ(manager->screenStack().back(), menu)
      << ::testing::PrintToString(stackNames()) << " frame "
      << (talk->convo() ? talk->convo()->currentFrame() : -1) << " "
      << (talk->convo() ? talk->convo()->currentFrameLabel() : "");
  EXPECT_TRUE(game.chars->byID(ZMChars::ID_SALLY)->hasFound);
  EXPECT_TRUE(knows(ZMChars::ID_SALLY, 0));
  EXPECT_TRUE(knows(ZMChars::ID_SALLY, 1));
  EXPECT_FALSE(knows(ZMChars::ID_SALLY, 2));
  runFrames(5);
  const auto& clip = menu->menuClip();
  ASSERT_TRUE(clip);
  const auto portrait = child(clip, "character");
  EXPECT_EQ(portrait->currentFrame(), portrait->frameOfLabel("sally"));
  // Chapter 1: topics 1 and 2 are new, 3 and 4 locked.
  EXPECT_EQ(child(clip, "option1")->currentFrame(), TalkingOptionsScreen::STATE_NEW);
  EXPECT_EQ(child(clip, "option3")->currentFrame(), TalkingOptionsScreen::STATE_LOCKED);
  EXPECT_EQ(child(clip, "challenge")->currentFrame(), TalkingOptionsScreen::STATE_LOCKED);
  savePicture(*stage, "screen-talk-menu-sally");
}

// Topic 2 asks for the police file: the picker's answer lets it go on, and
// the facts of the line after the request are found too.
TEST_F(StandinScreens, aRequestToPresentWaitsForTheClueAndGoesOnWithIt) {
  walkIn();
  game.chars->meetChar(ZMChars::ID_HARPER);
  talkTo(ZMChars::ID_HARPER, Conversations::OPTION_2);
  const auto& talk = GameScreens::TALKING();
  playThrough([&] { return talk->convo() && talk->convo()->getChildByName("presentClueBtn"); });
  ASSERT_TRUE(talk->convo()->getChildByName("presentClueBtn")) << "no request";
  savePicture(*stage, "screen-talk-present");
  tap(*talk->convo()->getChildByName("presentClueBtn"));
  settle();
  ASSERT_EQ(manager->screenStack().back(), GameScreens::CLUE_SELECT());
  savePicture(*stage, "screen-talk-clue-picker");
  GameScreens::CLUE_SELECT()->onSelect(static_cast<int>(ZMClues::ID_POLICE_FILE), *manager);
  settle();
  playThrough();
  EXPECT_NE(manager->screenStack().back(), talk);
  EXPECT_TRUE(knows(ZMChars::ID_HARPER, 4));
  EXPECT_TRUE(knows(ZMChars::ID_HARPER, 5));
}

// The officer's offer of help branches to the three answers the dock sets.
TEST_F(StandinScreens, theOfficersHelpBranchesToTheAnswerChosen) {
  const auto& talk = GameScreens::TALKING();
  talk->branch1 = Conversations::special(ZMChars::RARAD_HELP_1);
  talk->branch2 = Conversations::special(ZMChars::RARAD_HELP_2);
  talk->branch3 = Conversations::special(ZMChars::RARAD_HELP_3);
  talkTo(ZMChars::ID_OFFICER_RARAD, Conversations::special(ZMChars::RARAD_HELP_OPTIONS));
  playThrough([&] { return talk->convo() && talk->convo()->getChildByName("option2"); });
  const auto option = talk->convo()->getChildByName("option2");
  ASSERT_TRUE(option);
  savePicture(*stage, "screen-talk-branch");
  tap(*option);
  runFrames(2);
  EXPECT_EQ(talk->conversation, Conversations::special(ZMChars::RARAD_HELP_2));
  playThrough();
  EXPECT_NE(manager->screenStack().back(), talk);
}

}  // namespace
