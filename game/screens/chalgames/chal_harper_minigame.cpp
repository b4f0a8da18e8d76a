/*
 * A drop sets off the pour's sound, fading copy and topping animation at once, and a delayed step
 * then judges the topping. The right one ends the game; otherwise a remark opens, and closing it
 * leads to reset().
 */
#include "game/screens/chalgames/chal_harper_minigame.h"

#include <string>

ChalHarperMinigame::ChalHarperMinigame()
    : ChalDropMinigame({kPictures, kFrames, kTarget, kTargetRadius, {kQuestionPage}}) {}

void ChalHarperMinigame::enterStart(const Ptr& oldScreen) {
  ChalDropMinigame::enterStart(oldScreen);
  if (!_gamePlayer) return;
  _gamePlayer->stopAtFrame(1, kHotdog);
  renderAll();
}

void ChalHarperMinigame::onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                                     rt::Point /*target*/) {
  const auto index = pictureIndex(path);
  rt::Point* point = livePoint(path);
  if (!index || !point || !image || !_gamePlayer) return;
  playSound(std::string(kAudioPath) + kSounds[*index]);
  // The copy takes its position from the live point, so this has to come before the point is moved
  // away.
  showCopy(*image, *point, 1, 0);
  *point = kPouredPoint;
  _gamePlayer->stopAtFrame(kFrames[*index], kHotdog);
  onFrameOnce(kToppingStopFrame, kTopping, [this] { _gamePlayer->stopAtFrame(kToppingStopFrame, kTopping); });
  // With the layer deaf, no second drop can queue another outcome while this one is pending.
  _gamePlayer->graphic->setTouchable(false);
  later(kOutcomeDelayMs, [this, picture = *index] { outcome(picture); });
}

void ChalHarperMinigame::outcome(std::size_t picture) {
  // Both names are C strings; making one a std::string compares their text and not their
  // addresses.
  if (std::string(kPictures[picture]) == kRightPicture) {
    endMinigame();
    return;
  }
  if (_gamePlayer) _gamePlayer->graphic->setTouchable(true);
  showExamineBox({kWrongPage});
}

void ChalHarperMinigame::handleExamine(std::uint32_t page) {
  ChalDropMinigame::handleExamine(page);
  if (page == kWrongPage) reset();
}

void ChalHarperMinigame::reset() {
  if (_gamePlayer) _gamePlayer->stopAtFrame(1, kHotdog);
  picturesHome();
  removeCopy();
}
