// ChalWeybridgeMinigame. Sections: loading and the life cycle; the drag.
#include "game/screens/chalgames/chal_weybridge_minigame.h"

#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

using rt::display::EventType;
using rt::display::MovieClip;

std::string ChalWeybridgeMinigame::moviePath() { return vectorMoviePath(MOVIE_STEM); }

// ---- Loading and the life cycle.

void ChalWeybridgeMinigame::load() {
  // The entry is added before the base load runs, so that call already finds the movie in the map.
  _assetsToLoad[MOVIE_KEY] = moviePath();
  ChalMinigame::load();
}

void ChalWeybridgeMinigame::enterStart(const Ptr& oldScreen) {
  ChalMinigame::enterStart(oldScreen);
  backFound_ = false;
  if (loadFailed() || !screenManager) return;
  clip_ = std::dynamic_pointer_cast<MovieClip>(getLoadedMovie(MOVIE_KEY));
  page_ = clip_ ? clip_->child<MovieClip>(kPageName) : nullptr;
  // When the clip or its page is missing, the clip is not put on the display and no press listener
  // is set, so no drag can start.
  if (!clip_ || !page_) {
    rt::trace("[ChalWeybridgeMinigame.enterStart] no page to turn in", moviePath());
    return;
  }
  screenManager->display().vectorView->addChild(clip_);
  page_->setRotationY(0);
  page_->gotoAndStop(kFrontFrame);
  listenToStage(EventType::MouseDown, [this](rt::display::Event&) { onPress(); });
}

void ChalWeybridgeMinigame::enterFinish(const Ptr& oldScreen) {
  ChalMinigame::enterFinish(oldScreen);
  if (!loadFailed()) showExamineBox({kIntroPage});
}

void ChalWeybridgeMinigame::exitStart(const Ptr& newScreen) {
  ChalMinigame::exitStart(newScreen);
  stopListeningToStage();
  // A page still settling would otherwise go on turning while the screen leaves.
  settle_.stop();
}

void ChalWeybridgeMinigame::exitFinish(const Ptr& newScreen) {
  ChalMinigame::exitFinish(newScreen);
  // Only the clip is handed back; the page is its child and just has its pointer dropped.
  if (clip_) returnLoadedMovie(MOVIE_KEY, clip_);
  clip_ = nullptr;
  page_ = nullptr;
}

double ChalWeybridgeMinigame::pageTurn() const { return page_ ? page_->rotationY() : 0; }

void ChalWeybridgeMinigame::handleExamine(std::uint32_t page) {
  ChalMinigame::handleExamine(page);
  if (page == kLastPage) endMinigame();
}

// ---- The drag.

void ChalWeybridgeMinigame::onPress() {
  if (!clip_ || backFound_) return;
  // Each press takes a new starting x, so the page does not jump by the distance the pointer moved
  // between drags.
  lastX_ = clip_->mouseX();
  listenToStage(EventType::MouseMove, [this](rt::display::Event&) { onMove(); });
  listenToStage(EventType::MouseUp, [this](rt::display::Event&) {
    stopListeningToStage(EventType::MouseMove);
    stopListeningToStage(EventType::MouseUp);
  });
}

void ChalWeybridgeMinigame::onMove() {
  if (!clip_ || !page_ || backFound_) return;
  const double x = clip_->mouseX();
  // The turn follows the change since the last move, one degree for each unit of the clip's x, and
  // a drag to the right lowers it: from x 300 to 340 a turn of 0 becomes -40.
  const double dx = x - lastX_;
  lastX_ = x;
  page_->setRotationY(page_->rotationY() - dx);
  const double turn = page_->rotationY();
  // The two limits lie 180 degrees apart: -90 still shows the front, while -102 and 80 show the
  // back.
  page_->gotoAndStop(turn < kBackShowsBelow || turn > kBackShowsAbove ? kBackFrame : kFrontFrame);
  if (turn < kFoundBelow || turn > kFoundAbove) onBackFound();
}

void ChalWeybridgeMinigame::onBackFound() {
  // The flag makes onPress and onMove return early, so the finding starts once per arrival.
  backFound_ = true;
  stopListeningToStage();
  rt::TweenOptions options;
  options.life = lifetime().token();
  // The page finishes on the side it was dragged to: found at -165 it settles on -180, found at
  // 172 on 180.
  settle_ = rt::tweens().to(
      {rt::prop(page_, &rt::display::DisplayObject::rotationY, &rt::display::DisplayObject::setRotationY)},
      {page_->rotationY() < kSettleSide ? -180.0 : 180.0}, kSettleSeconds, rt::Ease::QuadInOut,
      std::move(options));
  // Settling takes one second, so the page has rested for about another second when the finding
  // opens.
  later(kFindingDelayMs, [this] { showExamineBox(kFindingPages); });
}
