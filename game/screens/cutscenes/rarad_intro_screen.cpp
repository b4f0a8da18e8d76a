/*
 * Runs the opening as a chain of steps, one for each arrival at this screen. enterStart raises the
 * counter and enterFinish acts on it: a briefing, the police file, a second briefing, then the
 * chapter video. The first three push a screen after a short delay, and coming back from it is the
 * next arrival. The last step replaces this screen instead, so the chain ends there. A looping
 * backdrop is made at the first step and kept until the video.
 */
#include "game/screens/cutscenes/rarad_intro_screen.h"

#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/screens/cutscenes/chapter1_video_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "library/screens/transitions/slide_in.h"
#include "runtime/app/application.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

RaradIntroScreen::RaradIntroScreen() { shouldLoad = false; }

RaradIntroScreen::~RaradIntroScreen() {
  // Still set only if the screen goes before the chapter video step has dropped it.
  if (_backdrop) _backdrop->destroy();
}

void RaradIntroScreen::enterStart(const Ptr& oldScreen) {
  VectorScreen::enterStart(oldScreen);
  if (auto* app = rt::app::current()) app->gpu().setShown(true);
  ++_step;
  if (_step == STEP_FIRST_BRIEFING) {
    _backdrop = RaradLoop::create();
    _backdrop->setY(BACKDROP_Y);
    _backdrop->setScaleX(BACKDROP_SCALE);
    _backdrop->setScaleY(BACKDROP_SCALE);
  }
  // Repeated at every arrival while the backdrop exists, so it is in place again after each pushed
  // screen.
  if (_backdrop && screenManager) screenManager->display().gpuBack->addChild(_backdrop);
  rt::trace("[RaradIntroScreen.enterStart]", _step);
}

void RaradIntroScreen::enterFinish(const Ptr& oldScreen) {
  VectorScreen::enterFinish(oldScreen);
  switch (_step) {
    case STEP_FIRST_BRIEFING:
      briefing(ZMChars::RARAD_INTRO_1);
      break;
    case STEP_POLICE_FILE:
      policeFile();
      break;
    case STEP_SECOND_BRIEFING:
      briefing(ZMChars::RARAD_INTRO_2);
      break;
    case STEP_CHAPTER_VIDEO:
      chapterVideo();
      break;
    default:
      rt::trace("[RaradIntroScreen.enterFinish] the opening is over; nothing for step", _step);
  }
}

void RaradIntroScreen::briefing(unsigned special) {
  const auto& talk = GameScreens::TALKING();
  talk->setChar(ZMChars::OFFICER_RARAD);
  talk->conversation = Conversations::special(special);
  pushLater(talk, false);
}

void RaradIntroScreen::policeFile() {
  const auto& page = GameScreens::CLUE();
  page->clue = ZMClues::POLICE_FILE;
  pushLater(page, true);
}

void RaradIntroScreen::pushLater(std::shared_ptr<AbstractScreen> screen, bool slideFromLeft) {
  // The callback holds the screen to push but only a bare this, so the timer is tied to this
  // screen's lifetime token. The manager is tested when the timer fires, since it may have changed
  // during the wait.
  rt::setTimeout(
      PUSH_DELAY_MS,
      [this, screen = std::move(screen), slideFromLeft] {
        if (!screenManager) return;
        screenManager->pushScreen(
            screen, slideFromLeft ? std::make_shared<SlideIn>(POLICE_FILE_SLIDE_SECONDS, true) : nullptr);
      },
      lifetime().token());
}

void RaradIntroScreen::chapterVideo() {
  const auto dock = GameData::areaList ? GameData::areaList->byID(ZMAreas::ID_AREA_A_Dock) : nullptr;
  // Tested before anything is torn down, so a failure leaves the backdrop, the music and the
  // talking screen's handler as they were.
  if (!dock || !dock->screen) {
    // The title opens a game only with the tables built; nothing to go on to.
    rt::trace("[RaradIntroScreen.enterFinish] no Dock to open after the chapter video; the opening stays");
    return;
  }
  dropBackdrop();
  GameScreens::TALKING()->frameIDHandler = nullptr;
  if (Audio::music) Audio::music->fadeLongAudio(0, MUSIC_FADE_SECONDS);
  const auto self = shared_from_this();  // the replace drops the stack's reference
  if (screenManager) screenManager->replaceScreen(std::make_shared<Chapter1VideoScreen>(dock->screen));
}

void RaradIntroScreen::dropBackdrop() {
  if (!_backdrop) return;
  _backdrop->destroy();
  _backdrop->removeFromParent();
  // Emptying the pointer keeps the destructor from destroying the backdrop again and stops
  // enterStart from putting it back on the display.
  _backdrop.reset();
}
