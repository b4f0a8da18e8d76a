#include "game/screens/cutscenes/chapter1_video_screen.h"

#include "framework/audio/sfx.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "library/utils/key_log.h"
#include "runtime/core/trace.h"
#include "runtime/display/movie_file.h"

using rt::display::DisplayObject;
using rt::display::EventType;

Chapter1VideoScreen::Chapter1VideoScreen(std::shared_ptr<AbstractScreen> nextScreen,
                                         std::shared_ptr<AbstractTransition> nextTransition)
    : VideoScreen(VIDEO, std::move(nextScreen), std::move(nextTransition)),
      _startButton(rt::display::instantiateBuiltin(START_BUTTON_SYMBOL)) {
  _videoHeight = VIDEO_HEIGHT;
  if (!_startButton) {
    // The built-in movie always has it; an empty sprite keeps the way on.
    rt::trace("[Chapter1VideoScreen.Chapter1VideoScreen] no built-in", START_BUTTON_SYMBOL);
    _startButton = rt::display::Sprite::create();
  }
  _startButton->setName(START_BUTTON);
  _startButton->setX(BUTTON_X);
  _startButton->setY(BUTTON_Y);
  _startButton->setScaleX(BUTTON_SCALE);
  _startButton->setScaleY(BUTTON_SCALE);
  _startButton->setAlpha(0);
}

Chapter1VideoScreen::~Chapter1VideoScreen() { stopListening(); }

void Chapter1VideoScreen::enterStart(const Ptr& oldScreen) {
  // Shown again (a Dock that could not be built comes back here), the
  // button comes again.
  _shown = false;
  _startButton->setAlpha(0);
  VideoScreen::enterStart(oldScreen);
  rt::trace("[Chapter1VideoScreen.enterStart]");
}

void Chapter1VideoScreen::startVideo() {
  VideoScreen::startVideo();
  if (!screenManager) return;
  if (_stageVideoPlayer) _stageVideoPlayer->setPauseOnFinalFrame(true);
  KeyLog::removeKeyCheck(SKIP_SEQUENCE);
}

void Chapter1VideoScreen::onEnterFrame() {
  if (_shown || !_stageVideoPlayer) return;
  if (_stageVideoPlayer->time() >= BUTTON_TIME) {
    showButton("its time");
  } else if (_stageVideoPlayer->canFinish() &&
             _stageVideoPlayer->duration() * 1000 < StageVideoPlayer::FINISH_GUARD_MS) {
    // Its only end report came while the player still ignored end reports:
    // it will never complete.
    showButton("the video is shorter than the player's guard");
  }
}

void Chapter1VideoScreen::onComplete() {
  // Nothing ends the screen but the button; a video that ended or failed
  // before the button's time brings it now.
  showButton("the video has ended");
}

void Chapter1VideoScreen::showButton(const char* why) {
  if (_shown || !screenManager) return;
  _shown = true;
  rt::trace("[Chapter1VideoScreen.showButton]", why);
  graphic->addChild(_startButton);
  _startButton->addEventListener(EventType::Click, this, [this](rt::display::Event&) { onStartTapped(); });
  _buttonTween =
      rt::tweens().fromTo({rt::prop(_startButton, &DisplayObject::alpha, &DisplayObject::setAlpha)}, {0}, {1},
                          BUTTON_FADE_SECONDS, rt::Ease::QuadInOut, {.life = lifetime().token()});
}

void Chapter1VideoScreen::onStartTapped() {
  // One tap: a second one in the same swap would hand over twice.
  stopListening();
  if (!screenManager) return;
  const auto self = shared_from_this();  // the swap may drop the last other reference
  if (Audio::sfx) Audio::sfx->playShortAudioID(Sfx::TITLE_CONTINUE);
  handOver();
}

void Chapter1VideoScreen::exitStart(const Ptr& newScreen) {
  VideoScreen::exitStart(newScreen);
  if (_stageVideoPlayer) {
    _stageVideoPlayer->stopVideo();
    _stageVideoPlayer->setPauseOnFinalFrame(false);
  }
  stopListening();
}

void Chapter1VideoScreen::exitFinish(const Ptr& newScreen) {
  VideoScreen::exitFinish(newScreen);
  _buttonTween.stop();
  if (_startButton->parent() == graphic.get()) graphic->removeChild(_startButton);
}

void Chapter1VideoScreen::stopListening() { _startButton->removeEventListener(EventType::Click, this); }
