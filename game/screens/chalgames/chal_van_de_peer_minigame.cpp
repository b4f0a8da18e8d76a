/*
 * A drop starts the drawing and queues three late steps: showing it, finishing it and opening a
 * remark. Closing that remark either ends the game or calls reset() for another try.
 */
#include "game/screens/chalgames/chal_van_de_peer_minigame.h"

ChalVanDePeerMinigame::ChalVanDePeerMinigame()
    : ChalDrawingMinigame({kPictures, kFrames, kTarget, kTargetRadius, kIntroPages}, kPop) {}

void ChalVanDePeerMinigame::onHitTarget(const std::shared_ptr<rt::gpu::Image>& /*image*/,
                                        const std::string& path, rt::Point /*target*/) {
  const auto index = pictureIndex(path);
  if (!index || !_gamePlayer) return;
  const std::size_t picture = *index;
  startDrawing(path, picture);
  // Touches stay off until reset(), so the steps of two drops cannot overlap.
  _gamePlayer->graphic->setTouchable(false);
  later(kDrawnDelayMs, [this, picture] { showDrawn(picture); });
  later(kRestDelayMs, [this] { drawingDone(); });
  // The index is captured by value: money, index 3, opens page 5, while sword, index 2, opens page
  // 4.
  later(kOutcomeDelayMs, [this, picture] {
    showExamineBox({std::string(kPictures[picture]) == kRightPicture ? kRightPage : kWrongPage});
  });
}

void ChalVanDePeerMinigame::handleExamine(std::uint32_t page) {
  ChalDrawingMinigame::handleExamine(page);
  if (page == kWrongPage) reset();
  if (page == kRightPage) endMinigame();
}

void ChalVanDePeerMinigame::reset() {
  if (!_gamePlayer) return;
  _gamePlayer->graphic->setTouchable(true);
  _gamePlayer->stopAtFrame(kRestFrame, kDrawing);
  picturesHome();
  removeCopy();
}
