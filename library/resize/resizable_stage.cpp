/*
 * Fits the designed picture to the stage and publishes the result in statics that other code
 * reads. Set-up and every later resize take the same path: updateScales turns the host's size into
 * the rectangles and the scale, then positionBars lays the letterbox bars out from those statics.
 * A resize ends with the resize signal, so its listeners see finished values. Because the statics
 * are shared, a newly set-up stage overwrites the results of the one before it.
 */
#include "library/resize/resizable_stage.h"

#include "runtime/core/number_format.h"
#include "runtime/core/trace.h"

ResizableStage* ResizableStage::resizableStage = nullptr;
rt::Rectangle ResizableStage::stageArea;
rt::Rectangle ResizableStage::viewport;
rt::Rectangle ResizableStage::viewportScaled;
double ResizableStage::scale = 1;
rt::Signal<> ResizableStage::resize;

std::string rectangleText(const rt::Rectangle& r) {
  return "(x=" + rt::numberToString(r.x) + ", y=" + rt::numberToString(r.y) +
         ", w=" + rt::numberToString(r.width) + ", h=" + rt::numberToString(r.height) + ")";
}

namespace {

rt::Rectangle centred(double width, double height) {
  return {-width / 2, -height / 2, width, height};
}

}  // namespace

void ResizableStage::resetStatics() {
  resizableStage = nullptr;
  stageArea = viewport = viewportScaled = rt::Rectangle{};
  scale = 1;
  resize.removeAll();
}

std::shared_ptr<ResizableStage> ResizableStage::create(Host& host, double designWidth,
                                                       double designHeight, double maxWidth,
                                                       double maxHeight, bool showBlackBars) {
  std::shared_ptr<ResizableStage> stage(
      new ResizableStage(host, designWidth, designHeight, maxWidth, maxHeight, showBlackBars));
  stage->setUpStage();
  return stage;
}

// The limits are the widest and narrowest aspect ratios that still need no bars. A 1000x500 design
// with a maximum of 1200x800 gives 1200/500 = 2.4 and 1000/800 = 1.25.
ResizableStage::ResizableStage(Host& host, double designWidth, double designHeight,
                               double maxWidth, double maxHeight, bool showBlackBars)
    : Sprite(Kind::Sprite),
      host_(&host),
      designWidth_(designWidth),
      designHeight_(designHeight),
      designRatio_(designWidth / designHeight),
      maxWidth_(maxWidth),
      maxHeight_(maxHeight),
      wideLimit_(maxWidth / designHeight),
      tallLimit_(designWidth / maxHeight),
      _showBlackBars(showBlackBars) {}

// The comparison keeps an older stage from clearing the pointer after a newer one has taken it.
ResizableStage::~ResizableStage() {
  // The resize listener is bound to life_ and goes quiet with it; the host
  // may already be gone, so it is not touched here.
  if (resizableStage == this) resizableStage = nullptr;
}

void ResizableStage::setUpStage() {
  if (setUp_) return;
  setUp_ = true;
  host_->setDisplayModes();

  // Published before updateScales runs, so an override can already reach the instance through the
  // static.
  resizableStage = this;
  // Until a stage with an area is seen, the viewport is the designed size.
  stageArea = rt::Rectangle{};
  viewport = viewportScaled = centred(designWidth_, designHeight_);
  scale = 1;

  updateScales();  // virtual: a subclass's override runs here

  // One opaque black pixel is shared by all four bars; positionBars stretches it.
  black_ = rt::display::BitmapData::create(1, 1, false, 0xFF000000);
  bars_ = rt::display::Sprite::create();
  bars_->setName("letterbox");
  for (auto& b : bar_) {
    b = rt::display::Bitmap::create(black_);
    bars_->addChild(b);
  }
  positionBars();
  bars_->setVisible(_showBlackBars);

  // Subscribed last, so a resize finds the bars already made.
  host_->stageResized().add(life_.bind([this] {
    ResizeEvent e{host_->stageWidth(), host_->stageHeight()};
    onStageResize(&e);
  }));
}

void ResizableStage::setShowBlackBars(bool show) {
  _showBlackBars = show;
  if (bars_) bars_->setVisible(show);
}

void ResizableStage::updateScales() {
  const double sw = host_->stageWidth();
  const double sh = host_->stageHeight();
  // Returning before the first assignment also leaves the need for bars unchanged and avoids
  // dividing by a zero height.
  if (!(sw > 0 && sh > 0)) return;  // no area: keep the last values

  stageArea = centred(sw, sh);
  const double r = sw / sh;
  double vw = designWidth_, vh = designHeight_;
  // With the 1000x500 design and 1200x800 maximum, an 1100x500 stage (ratio 2.2) has scale 1 and a
  // viewport 1100 wide, without bars. A 1500x500 stage (ratio 3, over the limit 2.4) keeps scale
  // 1, but its viewport stops at 1200 and bars are needed.
  if (r > designRatio_) {  // wider than designed
    scale = sh / designHeight_;
    _needBlackBars = r > wideLimit_;
    vw = _needBlackBars ? maxWidth_ : sw / scale;
  } else if (r < designRatio_) {  // taller than designed
    scale = sw / designWidth_;
    _needBlackBars = r < tallLimit_;
    vh = _needBlackBars ? maxHeight_ : sh / scale;
  } else {
    scale = sw / designWidth_;
    _needBlackBars = false;
  }
  viewport = centred(vw, vh);
  viewportScaled = centred(vw * scale, vh * scale);
}

// A resize to a stage without area still lays out the bars and dispatches the signal, with the
// earlier values.
void ResizableStage::onStageResize(const ResizeEvent* event) {
  _resized = true;
  updateScales();
  rt::trace("[ResizableStage.onStageResize]",
            event ? "resize " + std::to_string(event->width) + "x" + std::to_string(event->height)
                  : std::string("null"));
  rt::trace("[ResizableStage.onStageResize] STAGE", rectangleText(stageArea));
  rt::trace("[ResizableStage.onStageResize] VIEWPORT", rectangleText(viewport));
  rt::trace("[ResizableStage.onStageResize] SCALED", rectangleText(viewportScaled));
  positionBars();
  resize.dispatch();
}

void ResizableStage::positionBars() {
  if (!bars_) return;
  // From the last computation, so that a stage without area changes nothing.
  const double sw = stageArea.width;
  const double sh = stageArea.height;
  // The rectangles are centred on (0, 0), while the root's origin is the stage's top-left corner,
  // so the container moves to the middle.
  bars_->setX(sw / 2);
  bars_->setY(sh / 2);
  const bool attached = bars_->parent() == this;
  if (_needBlackBars && !attached)
    addChild(bars_);
  else if (!_needBlackBars && attached)
    removeChild(bars_);

  // Each bitmap shows one pixel, so its scale is its size in pixels.
  const rt::Rectangle& vs = viewportScaled;
  auto place = [](rt::display::Bitmap& b, double x, double y, double w, double h) {
    b.setScaleX(w);
    b.setScaleY(h);
    b.setX(x);
    b.setY(y);
  };
  // Each bar starts at a viewport edge and runs outwards for half the stage, enough for any
  // margin. For a 1500x500 stage with a 1200 wide viewport, the left bar spans x -1350 to -600 and
  // hides the 150 pixels from the stage edge at -750; the top bar ends at y -250, just off the
  // stage.
  place(*bar_[TOP], -sw / 2, vs.top() - sh / 2, sw, sh / 2);
  place(*bar_[BOTTOM], -sw / 2, vs.bottom(), sw, sh / 2);
  place(*bar_[LEFT], vs.left() - sw / 2, -sh / 2, sw / 2, sh);
  place(*bar_[RIGHT], vs.right(), -sh / 2, sw / 2, sh);
}
