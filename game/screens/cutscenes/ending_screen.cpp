// Sections: the steps' table; arrival; the steps.
#include "game/screens/cutscenes/ending_screen.h"

#include <memory>

#include "framework/data/areas/area_list.h"
#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/minigames/minigame_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_minds.h"
#include "game/zm_videos.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/app/application.h"
#include "runtime/core/trace.h"

namespace {

// ---- The steps' table.

enum class Kind { Talk, SoundPuzzle, CostumePuzzle, Deduction, Video, Title };

// The defaults let a row name only what its kind uses; special, challenge and titleLevel are read
// for Talk rows alone.
struct Step {
  Kind kind;
  std::uint32_t special = 0;  // the detective's special conversation
  bool challenge = false;
  int titleLevel = TalkingScreen::TITLE_NORMAL;
};

constexpr int kDramatic = TalkingScreen::TITLE_DRAMATIC;
// Step n is row n - 1. More rows than kSteps will not compile, but fewer would leave trailing rows
// that default to Talk with special 0, so change the count and the table together.
constexpr Step kChain[EndingScreen::kSteps] = {
    {Kind::Talk, ZMChars::QUORVELL_ENDING_1, true},
    {Kind::Talk, ZMChars::QUORVELL_ENDING_2, true, kDramatic},
    {Kind::Talk, ZMChars::QUORVELL_ENDING_3, false, kDramatic},
    {Kind::SoundPuzzle},
    {Kind::Talk, ZMChars::QUORVELL_ENDING_4, false, kDramatic},
    {Kind::CostumePuzzle},
    {Kind::Talk, ZMChars::QUORVELL_ENDING_5, false, kDramatic},
    {Kind::Talk, ZMChars::QUORVELL_ENDING_6, false, kDramatic},
    {Kind::Deduction},
    {Kind::Talk, ZMChars::QUORVELL_ENDING_7, false, TalkingScreen::TITLE_INTENSE},
    {Kind::Video},
    {Kind::Talk, ZMChars::QUORVELL_EPILOGUE},
    {Kind::Title},
};

rt::gpu::Stage* gpuStage() {
  auto* app = rt::app::current();
  return app ? &app->gpu() : nullptr;
}

}  // namespace

void EndingScreen::startAgain() {
  // Zero, not one: the next enterStart raises the counter before anything runs, so the chain opens
  // on step 1.
  _step = 0;
  _backOut = false;
}

// ---- Arrival.

bool EndingScreen::leftByBackOut(const Ptr& oldScreen) const {
  // A conversation decides the answer by itself, so one that ran to its end returns false here and
  // lets the chain advance.
  if (const auto* talk = dynamic_cast<const TalkingScreen*>(oldScreen.get())) {
    rt::trace("[EndingScreen.enterStart] from the conversation; backOut", talk->backOut);
    return talk->backOut;
  }
  const auto* game = dynamic_cast<const MinigameScreen*>(oldScreen.get());
  if (game && game->leftByBackButton()) {
    rt::trace("[EndingScreen.enterStart] the puzzle was left by its back button", game->traceName());
    return true;
  }
  return false;
}

void EndingScreen::enterStart(const Ptr& oldScreen) {
  VectorScreen::enterStart(oldScreen);
  rt::trace("[EndingScreen.enterStart]");
  _backOut = leftByBackOut(oldScreen);
  // The counter stays put on a back-out, and enterFinish then lowers it. Backing out of step 5
  // leaves 5 here and 4 there; the next arrival raises it to 5 and replays that conversation.
  if (_backOut) return;
  if (auto* area = dynamic_cast<AreaScreen*>(oldScreen.get())) area->showDrawnBackground(screenManager);
  ++_step;
}

void EndingScreen::enterFinish(const Ptr& oldScreen) {
  VectorScreen::enterFinish(oldScreen);
  rt::trace("[EndingScreen.enterFinish]", _step);
  // The step methods use screenManager without testing it, so this check has to come before any of
  // them.
  if (!screenManager) return;
  if (!_backOut) return nextInSequence();
  _backOut = false;
  // The counter is unsigned, so taking one from 0 would wrap to a huge number.
  if (_step > 0) --_step;
  // Looked up after the counter has been lowered, so the step is kept for replay even when there
  // is no Dock screen to show.
  const auto& dock = ZMAreas::AREA_A_Dock;
  if (!dock || !dock->screen) {
    rt::trace("[EndingScreen.enterFinish] no Dock screen to go back to");
    return;
  }
  screenManager->replaceScreen(dock->screen);
}

// ---- The steps.

void EndingScreen::nextInSequence() {
  // Guards the table index below: 0 would read before the first row and 14 past the last. Ending
  // through finish also puts the counter back to 0.
  if (_step < 1 || _step > kSteps) {
    rt::trace("[EndingScreen.nextInSequence] no step", _step, "; back to the title");
    return finish();
  }
  const Step& step = kChain[_step - 1];
  rt::trace("[EndingScreen.nextInSequence]", _step);
  switch (step.kind) {
    case Kind::Talk:
      return talk(step.special, step.challenge, step.titleLevel);
    case Kind::SoundPuzzle:
      return pushArea(ZMAreas::ID_MINIGAME_Sound);
    case Kind::CostumePuzzle:
      return pushArea(ZMAreas::ID_MINIGAME_Costume);
    case Kind::Deduction:
      return pushDeduction();
    case Kind::Video:
      return pushVideo();
    case Kind::Title:
      return finish();
  }
}

void EndingScreen::talk(std::uint32_t special, bool challenge, int titleLevel) {
  const auto& talking = GameScreens::TALKING();
  talking->setChar(ZMChars::QUORVELL);  // first: it turns challenge mode off
  // Every setting is written on each call, so a step never inherits challenge mode or a title
  // level from the one before; step 3, for example, must switch off the challenge of step 2.
  talking->conversation = Conversations::special(special);
  talking->challenge = challenge;
  talking->alwaysPop = true;
  talking->titleLevel = titleLevel;
  screenManager->pushScreen(talking);
}

void EndingScreen::pushArea(std::uint32_t areaID) {
  auto record = GameData::areaList ? GameData::areaList->byID(areaID) : nullptr;
  if (!record || !record->screen) {
    // Nothing to push: the step counts as played and the chain goes on.
    rt::trace("[EndingScreen.pushArea] no screen for area", areaID, "; the step is passed");
    // With no push there is no return to this screen, so enterStart will not raise the counter and
    // it is done here. A missing sound puzzle turns step 4 into 5 and starts special 19 at once.
    // Both puzzle rows are followed by a Talk row, so the recursion goes one level deep.
    ++_step;
    return nextInSequence();
  }
  screenManager->pushScreen(record->screen);
}

void EndingScreen::pushDeduction() {
  // The mind is chosen before the push, so it is already set when the screen's entry runs.
  GameScreens::MIND()->mind = ZMMinds::ENDING;
  screenManager->pushScreen(GameScreens::MIND());
}

void EndingScreen::pushVideo() {
  screenManager->display().vectorBack->removeChildren();
  screenManager->pushScreen(std::make_shared<VideoScreen>(ZMVideos::ENDING));
}

void EndingScreen::finish() {
  // Either track may be absent, and each is tested on its own.
  for (const auto& track : {Audio::music, Audio::ambient})
    if (track) track->fadeOutAndStopLongAudio(kAudioFadeSeconds);
  // The one instance is used again for a later game, so it must leave here ready for step 1.
  _step = 0;
  if (auto* gpu = gpuStage()) gpu->show();
  screenManager->display().vectorBack->removeChildren();
  // Last, because the title takes this screen's place once the tracks, the counter and the display
  // have been dealt with.
  screenManager->replaceScreen(std::make_shared<TitleScreen>());
}
