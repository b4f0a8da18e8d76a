/*
 * Drives a cutscene through the screen's own callbacks: enterStart covers the stage and sets a
 * timer, the timer calls startVideo, and onEnterFrame watches the clock for the closing fade. Both
 * the player's completion signal and the skip sequence lead to onComplete, which calls handOver to
 * swap or pop the screen. The player is static and outlives a single screen, so playerOwner_
 * records which screen may take it off the stage. exitStart cuts off timer, frame and key input
 * first; exitFinish then gives back the shared display state.
 */
#include "framework/screens/video/video_screen.h"

#include "library/resize/resizable_stage.h"
#include "library/screens/screen_manager.h"
#include "library/utils/key_log.h"
#include "runtime/app/application.h"
#include "runtime/core/trace.h"

namespace {

// The GPU display list, when there is an application to draw it.
void showGpuList(bool shown) {
  if (auto* app = rt::app::current()) app->gpu().setShown(shown);
}

}  // namespace

VideoScreen::VideoScreen(const std::string& videoName, std::shared_ptr<AbstractScreen> nextScreen,
                         std::shared_ptr<AbstractTransition> nextTransition)
    : _videoPath(videoSource + videoName + videoExtension),
      _blackBox(rt::display::Bitmap::create(rt::display::BitmapData::create(1, 1, false, BOX_COLOUR))),
      _nextScreen(std::move(nextScreen)),
      _nextTransition(std::move(nextTransition)) {
  _blackBox->setName("blackBox");
  fitBlackBox();
  graphic->addChildAt(_blackBox, 0);
}

// Also covers a screen destroyed without exitFinish. The resize callback and playerOwner_ hold its
// bare address, so neither may outlast it.
VideoScreen::~VideoScreen() {
  if (playerOwner_ == this) playerOwner_ = nullptr;
  ResizableStage::resize.remove(this);
  if (_stageVideoPlayer) _stageVideoPlayer->onComplete.remove(this, &VideoScreen::onComplete);
}

void VideoScreen::resetStatics() {
  videoSource = "assets-vid-mp4/";
  videoExtension = ".mp4";
  _stageVideoPlayer.reset();
  playerOwner_ = nullptr;
}

// The bitmap is 1 x 1, so its scale is its size. With a stage x of -640, a width of 1280 and a
// scale of 2, x becomes -480 and the width 960, so the box runs from -480 to 480.
void VideoScreen::fitBlackBox() {
  // In the graphic's units (design units around the stage centre), so that
  // it covers the stage whatever the scale.
  const rt::Rectangle& stage = ResizableStage::stageArea;
  const double scale = ResizableStage::scale > 0 ? ResizableStage::scale : 1;
  _blackBox->setX(BOX_SPAN * stage.x / scale);
  _blackBox->setY(BOX_SPAN * stage.y / scale);
  _blackBox->setScaleX(BOX_SPAN * stage.width / scale);
  _blackBox->setScaleY(BOX_SPAN * stage.height / scale);
}

void VideoScreen::fadeBlackBox(double from, double to) {
  _boxTween.stop();
  _boxTween =
      rt::tweens().fromTo({rt::prop(_blackBox, &rt::display::Bitmap::alpha, &rt::display::Bitmap::setAlpha)},
                          {from}, {to}, FADE_SECONDS, rt::Ease::QuadInOut, {.life = lifetime().token()});
}

void VideoScreen::enterStart(const Ptr& oldScreen) {
  VectorScreen::enterStart(oldScreen);
  showGpuList(false);
  if (showHideBlackBars) showHideBlackBars(false);
  // A fade still running would overwrite the full alpha set next.
  _boxTween.stop();
  _blackBox->setAlpha(1);
  fitBlackBox();
  ResizableStage::resize.add(this, [this] { fitBlackBox(); });
  rt::clearTimeout(_startTimer);
  _startTimer = rt::setTimeout(
      START_DELAY_MS, [this] { startVideo(); }, lifetime().token());
}

void VideoScreen::startVideo() {
  if (!screenManager) return;
  fadeBlackBox(1, 0);
  if (!_stageVideoPlayer) _stageVideoPlayer = StageVideoPlayer::create();
  _stageVideoPlayer->start(_videoPath, _videoWidth, _videoHeight, false, true);
  _stageVideoPlayer->onComplete.add(this, &VideoScreen::onComplete);
  playerOwner_ = this;
  // The play begins when the player arrives on the stage; the screen this
  // one replaces may not have taken it off yet.
  if (auto* placed = _stageVideoPlayer->parent()) placed->removeChild(_stageVideoPlayer);
  screenManager->display().vectorBack->addChild(_stageVideoPlayer);
  graphic->addEventListener(rt::display::EventType::EnterFrame, this,
                            [this](rt::display::Event&) { onEnterFrame(); });
  KeyLog::addKeyCheck(SKIP_SEQUENCE, lifetime().bind([this] { onComplete(); }));
}

void VideoScreen::onEnterFrame() {
  // The flag lets the closing fade start only once, though the time test stays true on later
  // frames.
  if (_blackBoxActivated || !_stageVideoPlayer) return;
  // For a 30 s video the fade starts just after 29.4 s and, lasting 0.5 s, is done about 0.1 s
  // before the end.
  if (_stageVideoPlayer->time() > _stageVideoPlayer->duration() - CLOSING_LEAD_SECONDS) {
    _blackBoxActivated = true;
    fadeBlackBox(0, 1);
  }
}

void VideoScreen::onComplete() {
  const auto self = shared_from_this();  // the swap may drop the last other reference
  if (_stageVideoPlayer) _stageVideoPlayer->stopVideo();
  showGpuList(true);
  handOver();
}

void VideoScreen::handOver() {
  if (!screenManager) {
    rt::trace("[VideoScreen.handOver] not shown; no hand-over", _videoPath);
    return;
  }
  if (_nextScreen)
    screenManager->replaceScreen(_nextScreen, _nextTransition);
  else
    screenManager->popScreen(_nextTransition);
}

// Clearing the timer keeps a screen that leaves within the first 500 ms from starting its video.
void VideoScreen::exitStart(const Ptr& newScreen) {
  VectorScreen::exitStart(newScreen);
  rt::clearTimeout(_startTimer);
  graphic->removeEventListener(rt::display::EventType::EnterFrame, this);
  KeyLog::removeKeyCheck(SKIP_SEQUENCE);
}

void VideoScreen::exitFinish(const Ptr& newScreen) {
  VectorScreen::exitFinish(newScreen);
  if (showHideBlackBars) showHideBlackBars(true);
  ResizableStage::resize.remove(this);
  // Repeats what onComplete does, for a screen that leaves by another route.
  showGpuList(true);
  if (_stageVideoPlayer) {
    // Done even when another screen owns the player, since its completion must no longer reach
    // this one.
    _stageVideoPlayer->onComplete.remove(this, &VideoScreen::onComplete);
    // Only while it still plays this screen's video: the next video screen
    // may have placed it for its own already.
    if (playerOwner_ == this) {
      playerOwner_ = nullptr;
      if (screenManager) screenManager->display().vectorBack->removeChild(_stageVideoPlayer);
    }
  }
}
