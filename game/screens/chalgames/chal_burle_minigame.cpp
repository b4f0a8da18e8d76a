// ChalBurleMinigame. Sections: loading and the life cycle; the brush.
#include "game/screens/chalgames/chal_burle_minigame.h"

#include "library/screens/screen_manager.h"
#include "library/utils/bitmap_utils.h"
#include "runtime/core/trace.h"

using rt::display::BitmapData;
using rt::display::EventType;
using rt::display::MovieClip;

// This covers a game destroyed without exitFinish. After a normal exit the pointers are already
// empty and release does nothing.
ChalBurleMinigame::~ChalBurleMinigame() { release(); }

std::string ChalBurleMinigame::moviePath() { return vectorMoviePath(MOVIE_STEM); }

// ---- Loading and the life cycle.

void ChalBurleMinigame::load() {
  _assetsToLoad[MOVIE_KEY] = moviePath();
  ChalMinigame::load();
}

void ChalBurleMinigame::enterStart(const Ptr& oldScreen) {
  ChalMinigame::enterStart(oldScreen);
  // The count and the flag start afresh at each entry, so the game can be played again on the same
  // object.
  uncovered_ = false;
  worn_ = 0;
  if (loadFailed() || !screenManager) return;
  clip_ = std::dynamic_pointer_cast<MovieClip>(getLoadedMovie(MOVIE_KEY));
  fluid_ = clip_ ? clip_->getChildByName(kFluidName) : nullptr;
  const auto cover = clip_ ? clip_->getChildByName(kCoverName) : nullptr;
  coverBmp_ = cover ? BitmapUtils::drawDOToBmp(*cover, 1) : nullptr;
  // Without a brush or a cover, coverBmp_ stays null, and handleExamine then never starts
  // listening for a press.
  if (!fluid_ || !coverBmp_ || !coverBmp_->bitmapData()) {
    rt::trace("[ChalBurleMinigame.enterStart] no brush or cover to draw in", moviePath());
    coverBmp_ = nullptr;
    return;
  }
  // The bitmap covers the cover where the movie puts it.
  coverBmp_->setX(cover->x() + coverBmp_->x() * cover->scaleX());
  coverBmp_->setY(cover->y() + coverBmp_->y() * cover->scaleY());
  coverBmp_->setScaleX(cover->scaleX());
  coverBmp_->setScaleY(cover->scaleY());
  cover_ = coverBmp_->bitmapData();
  // The copy gives the count a buffer of the same size to write into, so that counting leaves the
  // visible cover as it is.
  counting_ = cover_->clone();
  // The count may start above zero: pixels that are transparent from the outset, such as those
  // around the cover's shape, already pass as worn.
  worn_ = wornShareOf(*cover_, *counting_);
  screenManager->display().vectorView->addChild(coverBmp_);
}

void ChalBurleMinigame::enterFinish(const Ptr& oldScreen) {
  ChalMinigame::enterFinish(oldScreen);
  if (!loadFailed()) showExamineBox(kIntroPages);
}

void ChalBurleMinigame::exitStart(const Ptr& newScreen) {
  ChalMinigame::exitStart(newScreen);
  // Strokes and the fade stop as the exit begins, while the bitmap and buffers are still there;
  // exitFinish releases them later.
  stopListeningToStage();
  fade_.stop();
}

void ChalBurleMinigame::exitFinish(const Ptr& newScreen) {
  ChalMinigame::exitFinish(newScreen);
  release();
  if (clip_) returnLoadedMovie(MOVIE_KEY, clip_);
  clip_ = nullptr;
  fluid_ = nullptr;
}

// Each pointer is checked and then emptied, so a second call is harmless. The bitmap leaves its
// parent before the pixels it shows are disposed of.
void ChalBurleMinigame::release() {
  if (auto parent = coverBmp_ ? coverBmp_->parentShared() : nullptr) parent->removeChild(coverBmp_);
  for (auto* buffer : {&cover_, &counting_}) {
    if (*buffer) (*buffer)->dispose();
    buffer->reset();
  }
  coverBmp_ = nullptr;
}

void ChalBurleMinigame::handleExamine(std::uint32_t page) {
  ChalMinigame::handleExamine(page);
  if (page == kLastIntroPage && coverBmp_ && !uncovered_)
    listenToStage(EventType::MouseDown, [this](rt::display::Event&) { onPress(); });
}

// ---- The brush.

void ChalBurleMinigame::onPress() {
  // Moves are followed only between a press and its release, so a pointer that merely passes over
  // the cover wears nothing. The press listener stays, so the next press starts a new stroke.
  listenToStage(EventType::MouseMove, [this](rt::display::Event& e) { onMove(e); });
  listenToStage(EventType::MouseUp, [this](rt::display::Event&) {
    stopListeningToStage(EventType::MouseMove);
    stopListeningToStage(EventType::MouseUp);
  });
}

void ChalBurleMinigame::onMove(const rt::display::Event& e) {
  if (!coverBmp_ || !cover_ || !counting_ || !fluid_ || uncovered_) return;
  // The pointer itself must be on the cover, although the brush is drawn a little away from it.
  if (!coverBmp_->hitTestPoint(e.stageX, e.stageY, true)) return;
  // The pointer is read in the bitmap's own coordinates, so the offset counts cover pixels, not
  // stage pixels, when the cover is scaled.
  const rt::Point at{coverBmp_->mouseX() + kBrushOffset, coverBmp_->mouseY() + kBrushOffset};
  rt::trace("[ChalBurleMinigame.onMouseMove]", at.x, at.y);
  worn_ = brush(*cover_, *counting_, *fluid_, at);
  if (worn_ > kUncoveredShare) onUncovered();
}

double ChalBurleMinigame::brush(BitmapData& cover, BitmapData& counting,
                                const rt::display::DisplayObject& fluid, rt::Point at) {
  rt::display::ColorTransform raise;
  // With a brush alpha of 20 the factor is 220 / 255, so a full pixel goes 255, 220, 190, 164, 141
  // and is worn at the fourth stroke, below 153. A brush alpha of 55 or more gives a factor of 1
  // and wears nothing.
  raise.alphaOffset = kBrushAlphaOffset;
  cover.draw(fluid, rt::Matrix::translation(at.x, at.y), &raise, rt::display::BlendMode::Alpha);
  return wornShareOf(cover, counting);
}

double ChalBurleMinigame::wornShareOf(const BitmapData& cover, BitmapData& counting) {
  const double pixels = double(cover.width()) * double(cover.height());
  if (pixels <= 0) return 0;
  // The mask keeps the alpha byte only, so colour plays no part: alpha 0x98 counts, 0x99 does not.
  // The source is the cover each time, so zeros left in the buffer by earlier counts do not affect
  // the result.
  const int worn = counting.threshold(cover, cover.rect(), {0, 0}, BitmapData::Compare::Less,
                                      kWornAlpha << 24, 0, 0xFF000000);
  return worn / pixels;
}

void ChalBurleMinigame::onUncovered() {
  // The flag and the stopped listeners keep further strokes from starting a second fade or a
  // second end.
  uncovered_ = true;
  stopListeningToStage();
  rt::TweenOptions options;
  options.life = lifetime().token();
  fade_ = rt::tweens().to(
      {rt::prop(coverBmp_, &rt::display::DisplayObject::alpha, &rt::display::DisplayObject::setAlpha)}, {0},
      kFadeSeconds, rt::Ease::QuadInOut, std::move(options));
  // The end comes 3 s after the uncovering, which leaves the photo in full view for about a second
  // after the 2 s fade.
  later(kEndDelayMs, [this] { endMinigame(); });
}
