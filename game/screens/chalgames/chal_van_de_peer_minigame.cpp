#include "game/screens/chalgames/chal_van_de_peer_minigame.h"

using D = ChalDrawing;

ChalVanDePeerMinigame::ChalVanDePeerMinigame()
    : ChalDropMinigame({kPictures, kFrames, kTarget, D::kTargetRadius, kIntroPages}) {}

void ChalVanDePeerMinigame::enterStart(const Ptr& oldScreen) {
  ChalDropMinigame::enterStart(oldScreen);
  drawings_ = 0;
  if (!_gamePlayer) return;
  _gamePlayer->stopAtFrame(D::kRestFrame, D::kQuorDraw);
  _gamePlayer->stopAtFrame(D::kRestFrame, D::kDrawing);
  renderAll();
}

void ChalVanDePeerMinigame::onHitTarget(const std::shared_ptr<rt::gpu::Image>& /*image*/,
                                        const std::string& path, rt::Point /*target*/) {
  const auto index = pictureIndex(path);
  if (!index || !_gamePlayer) return;
  drawIdeaAtHome(path);
  _gamePlayer->stopAtFrame(D::kDrawingFrame, D::kQuorDraw);
  ++drawings_;
  _gamePlayer->graphic->setTouchable(false);
  playSound(D::soundPath(*index));
  const std::size_t picture = *index;
  later(D::kDrawnDelayMs, [this, picture] {
    if (!_gamePlayer) return;
    _gamePlayer->stopAtFrame(kFrames[picture], D::kDrawing);
    _gamePlayer->playFromFrame(D::kPopFrom, kPop);
    onFrameOnce(D::kPopAt, kPop, [this] { _gamePlayer->stopAtFrame(D::kPopStop, kPop); });
  });
  later(D::kRestDelayMs, [this] {
    if (--drawings_ <= 0) {
      drawings_ = 0;
      if (_gamePlayer) _gamePlayer->stopAtFrame(D::kRestFrame, D::kQuorDraw);
    }
  });
  later(kOutcomeDelayMs, [this, picture] {
    showExamineBox({std::string(kPictures[picture]) == kRightPicture ? kRightPage : kWrongPage});
  });
}

void ChalVanDePeerMinigame::handleExamine(std::uint32_t page) {
  ChalDropMinigame::handleExamine(page);
  if (page == kWrongPage) reset();
  if (page == kRightPage) endMinigame();
}

void ChalVanDePeerMinigame::reset() {
  if (!_gamePlayer) return;
  _gamePlayer->graphic->setTouchable(true);
  _gamePlayer->stopAtFrame(D::kRestFrame, D::kDrawing);
  picturesHome();
  removeCopy();
}
