// The case's last stretch (case_script.h): from chapter 4 in a main area to
// the title. The Dock by the map, the officer tapped once, then the
// detective's summing-up played step by step as a player plays it
// (docs/ending.md): the challenge-mode specials answered rightly, the sound
// puzzle and the costume pad (ending_steps.h), the last deduction, the
// ending video to its end, the epilogue, and the title's main page.
//
// Sections: the chain's table; its steps; the stretch; its development test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/cutscenes/ending_screen.h"
#include "game/screens/title/save_slot.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_minds.h"
#include "game/zm_story.h"
#include "tests/tools/standin/case_script.h"
#include "tests/tools/standin/ending_steps.h"

namespace zmtest {

namespace {

// ---- The chain's table: what each step of the ending puts on top.

struct ChainStep {
  enum Kind { Talk, SoundPuzzle, CostumePuzzle, Deduction, Video, Title } kind;
  std::uint32_t special = 0;  // the detective's special conversation
  bool challenge = false;
};

constexpr ChainStep kChain[EndingScreen::kSteps] = {
    {ChainStep::Talk, ZMChars::QUORVELL_ENDING_1, true},
    {ChainStep::Talk, ZMChars::QUORVELL_ENDING_2, true},
    {ChainStep::Talk, ZMChars::QUORVELL_ENDING_3},
    {ChainStep::SoundPuzzle},
    {ChainStep::Talk, ZMChars::QUORVELL_ENDING_4},
    {ChainStep::CostumePuzzle},
    {ChainStep::Talk, ZMChars::QUORVELL_ENDING_5},
    {ChainStep::Talk, ZMChars::QUORVELL_ENDING_6},
    {ChainStep::Deduction},
    {ChainStep::Talk, ZMChars::QUORVELL_ENDING_7},
    {ChainStep::Video},
    {ChainStep::Talk, ZMChars::QUORVELL_EPILOGUE},
    {ChainStep::Title},
};

// The ending video, the longest wait of the chain, in frames (the pack's
// cutscenes are a few seconds long).
constexpr int kVideoMostFrames = 30 * 20;

const EndingScreen& ending() { return *ZMStory::ENDING_SCREEN(); }

std::string stepName(unsigned step) { return "step " + std::to_string(step); }

std::shared_ptr<AbstractScreen> areaScreen(std::uint32_t id) {
  const auto record = GameData::areaList ? GameData::areaList->byID(id) : nullptr;
  return record ? record->screen : nullptr;
}

// ---- Its steps.

// Until the ending has run `step` and put `screen` on top, settled.
bool atStep(CaseScript& s, unsigned step, const std::shared_ptr<AbstractScreen>& screen, int most = 120) {
  if (!screen) {
    ADD_FAILURE() << stepName(step) << ": no screen to wait for";
    return false;
  }
  return s.play->waitUntil(
      stepName(step) + " on top",
      [&] { return s.play->settled() && s.play->top() == screen && ending().step() == step; }, most);
}

// The conversation of a talk step on top, checked against the table.
bool atTalkStep(CaseScript& s, unsigned step) {
  const auto talk = GameScreens::TALKING();
  if (!atStep(s, step, talk)) return false;
  const ChainStep& row = kChain[step - 1];
  EXPECT_EQ(talk->getChar(), ZMChars::QUORVELL) << stepName(step);
  EXPECT_EQ(talk->conversation, Conversations::special(row.special)) << stepName(step);
  EXPECT_EQ(talk->challenge, row.challenge) << stepName(step);
  EXPECT_TRUE(talk->alwaysPop) << stepName(step);
  s.play->wait(10);
  s.play->shot(stepName(step) + ": special " + std::to_string(row.special));
  return true;
}

// The chain has left `step`: a later step, or the title after the last.
bool movedOn(CaseScript& s, unsigned step) {
  return ending().step() != step || std::dynamic_pointer_cast<TitleScreen>(s.play->top()) != nullptr;
}

// One step of the chain, from the screen it pushes to its return.
bool playStep(CaseScript& s, unsigned step) {
  auto& play = *s.play;
  switch (kChain[step - 1].kind) {
    case ChainStep::Talk:
      // The first answer of every question: in challenge mode the right one.
      return atTalkStep(s, step) && s.playConversation([&] { return movedOn(s, step); });
    case ChainStep::SoundPuzzle:
      return atStep(s, step, areaScreen(ZMAreas::ID_MINIGAME_Sound)) &&
             ending_steps::playTheSoundPuzzle(play);
    case ChainStep::CostumePuzzle:
      return atStep(s, step, areaScreen(ZMAreas::ID_MINIGAME_Costume)) &&
             ending_steps::playTheCostumePuzzle(play);
    case ChainStep::Deduction:
      if (!atStep(s, step, GameScreens::MIND())) return false;
      EXPECT_EQ(GameScreens::MIND()->mind, ZMMinds::ENDING);
      play.shot(stepName(step) + ": the last deduction");
      return s.solveDeduction(stepName(step) + " the last deduction");
    case ChainStep::Video: {
      const auto video = play.waitForScreen<VideoScreen>(60);
      if (!video) return false;
      EXPECT_EQ(ending().step(), step);
      play.wait(45);
      play.shot(stepName(step) + ": the ending video");
      // To its end: it pops itself.
      return play.waitUntil(
          "the ending video's end", [&] { return play.settled() && play.top() != video; }, kVideoMostFrames);
    }
    case ChainStep::Title: {
      const auto title = play.waitForScreen<TitleScreen>(60);
      if (!title) return false;
      EXPECT_EQ(title->frame(), TitleScreen::FRAME_MAIN);
      EXPECT_EQ(ending().step(), 0u) << "the chain starts again";
      play.wait(10);
      play.shot("the title");
      return true;
    }
  }
  return false;
}

// Steps `first` to the last, the title.
bool playTheChain(CaseScript& s, unsigned first) {
  for (unsigned step = first; step <= EndingScreen::kSteps; ++step)
    if (!playStep(s, step)) return false;
  return true;
}

// From a main area: the Dock, by the map unless the player is there.
bool toTheDock(CaseScript& s) {
  if (s.play->settled() && s.play->top() == s.dock()) return true;
  const auto area = s.travelTo(ZMAreas::ID_AREA_A_Dock);
  return area && area->screen == s.dock();
}

// The officer at the Dock in chapter 4, tapped once: no conversation; the
// ending replaces the Dock a second later.
bool tapTheOfficer(CaseScript& s, const std::string& step) {
  const auto officer = GameData::charList ? GameData::charList->byID(ZMChars::ID_OFFICER_RARAD) : nullptr;
  if (!officer || !s.play->tap(officer->name)) return false;
  s.play->wait(5);
  s.play->shot(step + ": the officer tapped");
  return true;
}

// A challenge step answered wrongly at its question (its second option):
// the detective's failure reply to its end, then the Dock with the step
// kept, so the chain has run one step fewer.
bool answerWronglyAt(CaseScript& s, unsigned step) {
  auto& play = *s.play;
  const auto talk = GameScreens::TALKING();
  if (!atTalkStep(s, step)) return false;
  EXPECT_TRUE(kChain[step - 1].challenge) << stepName(step) << " is no challenge";
  const auto atQuestion = [&] {
    return play.settled() && talk->convo() && talk->convo()->getChildByName("option2");
  };
  if (!s.playConversation(atQuestion)) return false;
  play.shot(stepName(step) + ": the question");
  if (!play.tap("option2")) return false;
  play.wait(10);
  play.shot(stepName(step) + ": a wrong answer");
  if (!s.playConversation([&] { return play.settled() && play.top() == s.dock(); })) return false;
  play.wait(10);
  play.shot(stepName(step) + ": backed out to the dock");
  EXPECT_TRUE(talk->backOut);
  EXPECT_EQ(ending().step(), step - 1) << "the step is kept for the next visit";
  EXPECT_EQ(play.manager().stackLength(), 1u) << "the Dock alone: the ending has gone";
  return play.top() == s.dock();
}

}  // namespace

// ---- The stretch.

// A chain left half-way in this game resumes at the step left.
bool CaseScript::theEnding() {
  return toTheDock(*this) && tapTheOfficer(*this, "the ending") && playTheChain(*this, ending().step() + 1);
}

// ---- Its development test.

// From a new game, the Dock in chapter 4 by the developer shortcut; the
// ending played with one back-out (a wrong challenge answer in step 2),
// resumed at that step by the officer, to the title; the finished slot as
// the title's save-slot page draws it and as the store's file holds it.
TEST_F(CaseScript, theEndingBacksOutOnceResumesAtThatStepAndReturnsToTheTitle) {
  ASSERT_TRUE(newGameToTheDock());
  // STANDING IN for the stretches before: chapter 4 by the developer
  // shortcut, then a walk to the entrance, whose arrival saves it; the
  // stretch travels back to the Dock by the map.
  play->type("lunqmaw4");
  ASSERT_EQ(GameData::story->chapter, 4);
  const auto entrance = walkTo(GameData::areaList->byID(ZMAreas::ID_AREA_B_Entrance)->name);
  ASSERT_TRUE(entrance);
  // Its story check shows the clue the shortcut found last: back.
  for (int pages = 0; pages < 3 && !(play->settled() && play->top() == entrance->screen); ++pages) {
    ASSERT_TRUE(play->waitForScreen<MenuClueScreen>(30));
    play->wait(20);
    play->shot("the shortcut's last clue");
    ASSERT_TRUE(play->tap("backButton"));
    play->waitUntil(
        "back from the clue", [&] { return play->settled() && play->top() != GameScreens::CLUE(); }, 60);
  }
  ASSERT_EQ(play->top(), entrance->screen);

  ASSERT_TRUE(toTheDock(*this));
  const unsigned percentage = GameData::getPercentage();
  ASSERT_TRUE(tapTheOfficer(*this, "first visit"));
  ASSERT_TRUE(playStep(*this, 1));
  ASSERT_TRUE(answerWronglyAt(*this, 2));
  EXPECT_EQ(GameData::story->chapter, 4);

  // The stretch itself from here: the officer again, the chain resumed at
  // the step left (its talk step checks the conversation), to the title.
  ASSERT_TRUE(theEnding());

  // The finished slot on the title's save-slot page, and in the store.
  const auto title = std::dynamic_pointer_cast<TitleScreen>(play->top());
  ASSERT_TRUE(title && title->title());
  ASSERT_TRUE(play->tap("playButton"));
  play->wait(10);
  play->shot("the finished slot");
  EXPECT_EQ(title->frame(), TitleScreen::FRAME_SLOTS);
  EXPECT_EQ(slotLabel(1), SaveSlot::LABEL_SAVE_UP);
  const auto saved = slotOnDisk(1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->storyChapter, 4);
  EXPECT_EQ(saved->challenges, 7u) << "every suspect's challenge";
  EXPECT_EQ(saved->percentage, percentage);
  EXPECT_EQ(saved->areaCurrent, static_cast<std::int32_t>(ZMAreas::ID_AREA_A_Dock));
  const auto& player = *title->title()->player;
  EXPECT_EQ(player.getCurrentFrame("saveSlot1.challenges"), static_cast<std::int32_t>(saved->challenges) + 1);
  EXPECT_EQ(player.getCurrentFrame("saveSlot1.percentage"), static_cast<std::int32_t>(saved->percentage) + 1);
  EXPECT_EQ(player.getCurrentFrame("saveSlot1.area"), saved->areaCurrent + 1);
}

}  // namespace zmtest
