// The case's traps, each played from a new game on the stand-in pack as a
// player meets it: the office key before chapter 2 (the office would keep a
// chapter-1 player in for good), the outside office's lock until its note,
// the girl's later taps after her first fact, and the chapter video's start
// button. Where the tour (playthrough_tour_test.cpp) or the way to the
// clearing (playthrough_script.h) already plays a part of a trap, that part
// is theirs and is not played again here.
//
// Sections: steps of these tests; the office key; the outside office's lock;
// the girl; the chapter video.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "game/screens/areas/office_areas.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "tests/tools/standin/case_script.h"
#include "tests/tools/standin/chapter_two_steps.h"

namespace zmtest {
namespace {

using A = ZMAreas;
using Pages = std::vector<std::uint32_t>;

// ---- Steps of these tests.

std::shared_ptr<Area> area(std::uint32_t id) { return GameData::areaList->byID(id); }

// A tap on a character of the top area, then the conversation it brings,
// played to its end, with the answer `option` (1 to 3) taken at its first
// question or branch and the first answer at any later one; gives every
// conversation that played, in order (none when no conversation came), and
// whether the talk menu ever came on top.
struct Talked {
  std::vector<std::uint32_t> conversations;
  bool talkMenu = false;
};
Talked talkTo(CaseScript& s, const std::shared_ptr<Char>& who, int option, const std::string& step) {
  Playthrough& play = *s.play;
  Talked talked;
  const auto here = play.top();
  const auto talk = GameScreens::TALKING();
  if (!play.tap(who->name)) return talked;
  const bool came = play.waitUntil(
      step + ": a conversation",
      [&] {
        talked.talkMenu = talked.talkMenu || play.top() == GameScreens::TALKING_OPTIONS();
        return play.settled() && (play.top() == talk || play.top() == GameScreens::TALKING_OPTIONS());
      },
      60);
  if (!came || play.top() != talk) return talked;
  play.wait(5);
  play.shot(step);
  bool chosen = option == 1;
  EXPECT_TRUE(s.playConversation([&] {
    if (talked.conversations.empty() || talked.conversations.back() != talk->conversation)
      talked.conversations.push_back(talk->conversation);
    talked.talkMenu = talked.talkMenu || play.top() == GameScreens::TALKING_OPTIONS();
    const std::string answer = "option" + std::to_string(option);
    if (!chosen && play.settled() && play.top() == talk && talk->convo() &&
        talk->convo()->getChildByName(answer))
      chosen = play.tap(answer);
    return play.settled() && play.top() == here;
  })) << step;
  return talked;
}

// ---- The office key.

// The officer in chapter 1 plays his help (special 3) and its three
// branches, none with the key; so the outside office's door shows its own
// pages and never the key puzzle. (The walk to the office without the key,
// [9, 10], is the tour's.)
TEST_F(CaseScript, theOfficeKeyCannotBeHadInChapterOneSoTheOfficeNeverKeepsAChapterOnePlayerIn) {
  ASSERT_TRUE(newGameToTheDock());
  const std::uint32_t branches[] = {ZMChars::RARAD_HELP_1, ZMChars::RARAD_HELP_2, ZMChars::RARAD_HELP_3};
  for (int option = 1; option <= 3; ++option) {
    SCOPED_TRACE(option);
    const Talked talked = talkTo(*this, ZMChars::OFFICER_RARAD, option,
                                 "the officer in chapter 1, answer " + std::to_string(option));
    EXPECT_EQ(talked.conversations,
              (std::vector<std::uint32_t>{Conversations::special(ZMChars::RARAD_HELP_OPTIONS),
                                          Conversations::special(branches[option - 1])}));
    EXPECT_FALSE(ZMClues::OFFICE_KEY->hasFound) << "no key in chapter 1";
    ASSERT_TRUE(settleOn(*this, dock(), "after the officer"));
  }

  ASSERT_TRUE(toTheClearing());
  const auto outside = walkTo(area(A::ID_AREA_L_Outside_Office)->name);
  ASSERT_TRUE(outside);
  EXPECT_EQ(examine(outside->id, {AreaLOutsideOffice::kDoorPage, 10}, "the door without the key"),
            (Pages{AreaLOutsideOffice::kDoorPage, 10}));
  play->wait(15);
  EXPECT_EQ(play->top(), outside->screen) << "no key puzzle";
  EXPECT_FALSE(A::MINIGAME_Key->hasFound) << "the key puzzle never opened";
  EXPECT_FALSE(A::AREA_M_Office->hasFound) << "the office never entered";
  EXPECT_FALSE(ZMClues::OFFICE_KEY->hasFound);
}

// ---- The outside office's lock.

// Until its note is found the outside office refuses every map pick (the
// map closes again and [15] says why) and the way back [15]; once the note
// is found the way back walks, and after the suspects' visit a map pick goes
// where it was meant to. (One refused pick, the way back refused and the
// first pick after the note ending at the clearing are the tour's.)
TEST_F(CaseScript, theOutsideOfficeKeepsThePlayerInUntilItsNoteAndLetsThemGoOnceItIsFound) {
  ASSERT_TRUE(newGameToTheDock());
  ASSERT_TRUE(toTheCrossroads());
  ASSERT_TRUE(crossroadsTutorial());
  for (std::uint32_t id : {A::ID_AREA_D_Protest, A::ID_AREA_E_Clearing, A::ID_AREA_L_Outside_Office})
    ASSERT_TRUE(walkTo(area(id)->name));
  const auto outside = area(A::ID_AREA_L_Outside_Office);

  // Every other place the map shows so far.
  for (std::uint32_t id : {A::ID_AREA_A_Dock, A::ID_AREA_B_Entrance, A::ID_AREA_C_Crossroads,
                           A::ID_AREA_D_Protest, A::ID_AREA_E_Clearing}) {
    SCOPED_TRACE(area(id)->name);
    EXPECT_EQ(travelTo(id), outside) << "the map closed again";
    EXPECT_EQ(readTheBoxWhenItOpens("locked in: " + area(id)->name), Pages{AreaLOutsideOffice::kLockedPage});
  }
  EXPECT_EQ(GameData::areaList->currentAreaID, static_cast<std::int32_t>(outside->id));

  // The note; then the way back walks.
  examine(outside->id, {pageOf({standin::FactList::Note, outside->id, 2})}, "the outside office's note");
  ASSERT_TRUE(outside->info.get(1));
  const auto clearing = walkTo(area(A::ID_AREA_E_Clearing)->name);
  ASSERT_TRUE(clearing);
  EXPECT_EQ(readTheBoxWhenItOpens("the suspects' remark", 90), (Pages{9, 10}));

  // Back at the outside office, the map takes the player where they pick.
  ASSERT_TRUE(walkTo(outside->name));
  EXPECT_EQ(travelTo(A::ID_AREA_A_Dock), area(A::ID_AREA_A_Dock)) << "let go";
  EXPECT_FALSE(play->find("next")) << "no locked page";
}

// ---- The girl.

// Her first fact comes with special 10 and her second only with special 12
// (the crossroads'), so each later tap plays her next special: special 11 in
// the woods, special 12 at the crossroads. None opens her talk menu, whose
// topics she has none of; once she has spoken at the crossroads she is gone.
TEST_F(CaseScript, afterHerFirstFactTheGirlsNextTapsPlayHerSpecialsAndNeverAnEmptyTalkMenu) {
  ASSERT_TRUE(newGameToTheDock());
  const auto& girl = ZMChars::LITTLE_GIRL;
  ASSERT_TRUE(toTheClearing());  // special 10 at the entrance
  EXPECT_TRUE(girl->info.get(0)) << "her first fact, from special 10";
  EXPECT_FALSE(girl->info.get(1)) << "not her second";
  // STANDING IN for the stretches before: chapter 2, in which she waits in
  // the woods, by its developer shortcut.
  play->type("lunqmaw2");
  ASSERT_EQ(GameData::story->chapter, 2);

  const auto woods = area(A::ID_AREA_G_Woods);
  ASSERT_TRUE(tryToWalkTo(area(A::ID_AREA_F_Path)->name));
  ASSERT_TRUE(settleOn(*this, area(A::ID_AREA_F_Path)->screen, "the path"));  // the shortcut's clue pages
  ASSERT_TRUE(walkTo(woods->name));
  Talked talked = talkTo(*this, girl, 1, "the girl in the woods");
  EXPECT_EQ(talked.conversations,
            std::vector<std::uint32_t>{Conversations::special(ZMChars::LITTLE_GIRL_CONVO_2)});
  EXPECT_FALSE(talked.talkMenu) << "no talk menu";
  EXPECT_FALSE(girl->info.get(1)) << "special 11 does not give her second fact";
  ASSERT_TRUE(settleOn(*this, woods->screen, "back in the woods"));
  EXPECT_FALSE(play->find(girl->name)) << "she has left the woods";

  const auto crossroads = area(A::ID_AREA_C_Crossroads);
  for (std::uint32_t id :
       {A::ID_AREA_F_Path, A::ID_AREA_E_Clearing, A::ID_AREA_D_Protest, A::ID_AREA_C_Crossroads})
    ASSERT_TRUE(walkTo(area(id)->name));
  talked = talkTo(*this, girl, 1, "the girl at the crossroads");
  EXPECT_EQ(talked.conversations,
            std::vector<std::uint32_t>{Conversations::special(ZMChars::LITTLE_GIRL_CONVO_3)});
  EXPECT_FALSE(talked.talkMenu) << "no talk menu";
  EXPECT_TRUE(girl->info.get(1)) << "her second fact, from special 12";
  ASSERT_TRUE(settleOn(*this, crossroads->screen, "back at the crossroads"));
  EXPECT_FALSE(play->find(girl->name)) << "she has gone for good";
}

// ---- The chapter video.

// The opening to the chapter video (newGameToTheDock's first half): every
// step of it is a step of the fixture.
std::shared_ptr<Chapter1VideoScreen> toTheChapterVideo(CaseScript& s) {
  Playthrough& play = *s.play;
  if (!play.waitForScreen<TitleScreen>(120) || !s.openSlot1("new game")) return nullptr;
  if (!play.waitForScreen<VideoScreen>() || !play.waitForScreen<RaradIntroScreen>(240)) return nullptr;
  if (!s.briefing("first briefing", ZMChars::RARAD_INTRO_1) || !play.waitForScreen<MenuClueScreen>())
    return nullptr;
  play.wait(10);
  if (!play.tap("backButton") || !s.briefing("second briefing", ZMChars::RARAD_INTRO_2)) return nullptr;
  return play.waitForScreen<Chapter1VideoScreen>();
}

// "vorn" ends any other video at once; this one plays on, before its start
// button and after it, and the button comes only once the play time has
// reached its time; its tap goes to the Dock. (That the button comes at its
// time is also checked in every new game, newGameToTheDock.)
TEST_F(CaseScript, theChapterVideosStartButtonComesOnlyAtItsTimeAndVornCannotSkipTheVideo) {
  const auto chapter = toTheChapterVideo(*this);
  ASSERT_TRUE(chapter);
  play->wait(30);
  play->type(VideoScreen::SKIP_SEQUENCE);
  play->wait(30);
  play->shot("vorn typed over the chapter video");
  EXPECT_EQ(play->top(), chapter) << "the video plays on";
  EXPECT_FALSE(chapter->buttonShown());

  double shownAt = -1;
  ASSERT_TRUE(play->waitUntil(
      "the start button",
      [&] {
        EXPECT_EQ(play->top(), chapter);
        if (chapter->buttonShown()) shownAt = VideoScreen::stageVideoPlayer()->time();
        return shownAt >= 0;
      },
      400));
  EXPECT_GE(shownAt, Chapter1VideoScreen::BUTTON_TIME) << "not before its time";
  play->type(VideoScreen::SKIP_SEQUENCE);
  play->wait(30);
  play->shot("vorn typed over the start button");
  EXPECT_EQ(play->top(), chapter) << "only the button leaves";
  ASSERT_TRUE(play->tap(Chapter1VideoScreen::START_BUTTON));
  ASSERT_TRUE(play->waitForScreen(dock()));
  play->wait(10);
  play->shot("the dock");
}

}  // namespace
}  // namespace zmtest
