/*
 * Shows a motionless notice and, when its button is pressed, replaces itself with the screen it
 * was given. Loading builds the animation and records any failure; entering then either wires the
 * button and displays the graphic or, without a player, moves on at once. Leaving works in two
 * steps: the button is disconnected first, and the graphic and animation are released once the
 * exit finishes. A later entry therefore needs a fresh load.
 */
#include "game/screens/title/headphones_screen.h"

#include "framework/audio/sfx.h"
#include "game/screens/title/title_screen.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

HeadphonesScreen::HeadphonesScreen(std::shared_ptr<AbstractScreen> nextScreen)
    : _nextScreen(std::move(nextScreen)) {
  shouldLoad = true;
}

HeadphonesScreen::~HeadphonesScreen() {
  // Covers a notice destroyed without finishing an exit; after a finished one the pointer is
  // already null.
  if (_animation) _animation->unload();
}

void HeadphonesScreen::load() {
  // The notice traces under the title's name, as it always has.
  rt::trace("[TitleScreen.load]");
  _animation = std::make_unique<VrimSolo>(ANIMATION_PATH, ANIMATION_PREFIX);
  _failure.clear();
  // A failure does not stop the load: the base still completes it, and enterStart deals with the
  // missing player.
  if (!_animation->load()) {
    _failure = _animation->failure();
    rt::trace("[HeadphonesScreen.load] the notice cannot be shown:", ANIMATION_PATH);
  }
  GpuScreen::load();
}

void HeadphonesScreen::enterStart(const Ptr& oldScreen) {
  GpuScreen::enterStart(oldScreen);
  rt::trace("[TitleScreen.enterStart]");
  const auto& player = _animation ? _animation->player : nullptr;
  if (!player) {
    goOnWithoutNotice();
    return;
  }
  player->setButtonTouchListener([this](const std::string&) { onOK(); }, BUTTON_PATH);
  player->render();
  player->graphic->setTouchable(true);
  graphic->setTouchable(true);
  graphic->addChild(player->graphic);
}

void HeadphonesScreen::goOnWithoutNotice() {
  if (!screenManager) return;
  const std::string why = "[HeadphonesScreen.enterStart] the notice cannot be built (" +
                          (_failure.empty() ? std::string(ANIMATION_PATH) : _failure) + ")";
  // The fallback title is only for a notice without a next screen; otherwise the player skips
  // ahead as if the button had been pressed.
  if (_nextScreen) {
    rt::trace(why + "; on to", _nextScreen->traceName());
    screenManager->replaceScreen(_nextScreen);
    return;
  }
  rt::trace(why + " and has no screen to go on to; back to the title");
  screenManager->replaceScreen(std::make_shared<TitleScreen>());
}

void HeadphonesScreen::update() {
  // Not advanced: the notice stands still.
  if (_animation && _animation->player) _animation->player->render();
}

void HeadphonesScreen::exitStart(const Ptr& newScreen) {
  GpuScreen::exitStart(newScreen);
  // Disconnected as the exit begins, so a second press cannot replace the screen again.
  if (_animation && _animation->player) _animation->player->setButtonTouchListener({}, BUTTON_PATH);
}

void HeadphonesScreen::exitFinish(const Ptr& newScreen) {
  GpuScreen::exitFinish(newScreen);
  if (!_animation) return;
  if (const auto& player = _animation->player) {
    // The graphic leaves the display and is disposed of before the animation that supplied it is
    // unloaded.
    graphic->removeChild(*player->graphic);
    player->graphic->dispose();
  }
  _animation->unload();
  _animation.reset();
}

void HeadphonesScreen::onOK() {
  if (!screenManager) return;
  if (!_nextScreen) {
    rt::trace("[HeadphonesScreen.onOK] no screen to go on to; the notice stays");
    return;
  }
  Audio::sfx->playShortAudioID(Sfx::TITLE_CONTINUE);
  screenManager->replaceScreen(_nextScreen);
}
