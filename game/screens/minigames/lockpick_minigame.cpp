/*
 * Sets up six weed buttons over a vines timeline and answers each tap with a sound and a pair of
 * pages. The right weed's pages drive the ending through handleExamine: leaving the first breaks
 * the vines, leaving the second ends the game. The found state of the lock pick clue decides at
 * entry whether the puzzle is live or shown finished.
 */
#include "game/screens/minigames/lockpick_minigame.h"

#include "framework/data/game_data.h"
#include "game/zm_clues.h"
#include "library/audio/audio.h"

bool LockpickMinigame::pickFound() {
  const auto clue = GameData::clueList ? GameData::clueList->byID(ZMClues::ID_LOCK_PICK) : nullptr;
  return clue && clue->hasFound;
}

void LockpickMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  if (!_gamePlayer) return;
  // Returning before the listeners are set is what keeps a finished puzzle from reacting.
  if (pickFound()) {
    _gamePlayer->stopAtFrame(kVinesBroken, kVines);
    return;
  }
  _gamePlayer->stopAtFrame(kVinesWhole, kVines);
  for (int n = 1; n <= kWeeds; ++n) {
    const std::string path = weedPath(n);
    if (path == kRightWeed)
      _gamePlayer->setButtonTouchListener([this](const std::string& p) { onClickRight(p); }, path);
    else
      _gamePlayer->setButtonTouchListener([this](const std::string& p) { onClickWrong(p); }, path);
  }
}

void LockpickMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (!loadFailed() && !pickFound()) showExamineBox(kIntroPages);
}

void LockpickMinigame::exitStart(const Ptr& newScreen) {
  MinigameScreen::exitStart(newScreen);
  if (!_gamePlayer) return;
  // The listeners capture this screen as a plain pointer, so they are replaced with empty ones as
  // it leaves.
  for (int n = 1; n <= kWeeds; ++n) _gamePlayer->setButtonTouchListener({}, weedPath(n));
}

void LockpickMinigame::handleExamine(std::uint32_t page) {
  if (page == kBreakPage && _gamePlayer) _gamePlayer->stopAtFrame(kVinesBroken, kVines);
  if (page == kEndPage) endMinigame();
}

void LockpickMinigame::onClickBackground(const std::string& /*path*/, const rt::gpu::Touch& /*touch*/) {}

void LockpickMinigame::onClickRight(const std::string& /*path*/) {
  if (Audio::sfx) Audio::sfx->playShortAudioFile(_audioPath + kSnapSound);
  showExamineBox(kRightPages);
}

void LockpickMinigame::onClickWrong(const std::string& /*path*/) {
  if (Audio::sfx) Audio::sfx->playShortAudioFile(_audioPath + kTugSound);
  showExamineBox(kWrongPages);
}
