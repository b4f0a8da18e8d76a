#pragma once
// ResizableStage: fits a game drawn for one designed size to any stage.
//
// The fit keeps the aspect ratio and always fills the stage along one axis
// with the designed size; along the other it lets the visible area (the
// viewport) grow up to a maximum size. What lies beyond the maximum is
// covered by four black letterbox bars. Everything else reads the results
// through the statics: the stage rectangle, the viewport in design units and
// in stage pixels, and the scale between them (docs/stage.md).
//
// Two-phase construction. The constructor only stores the sizes; create()
// then runs setUpStage(), which computes the scales through the virtual
// updateScales() - so a subclass's override runs during construction - and
// makes the bars. A subclass gives itself a create() that does the same:
//
//   auto game = std::shared_ptr<MyEntry>(new MyEntry(host));
//   game->setUpStage();   // the override of updateScales runs here
//
// The stage object must be the root sprite on the vector stage, at (0, 0).
#include <array>
#include <memory>
#include <string>

#include "runtime/core/geom.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/signal.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/display/display_object.h"

class ResizableStage : public rt::display::Sprite {
 public:
  // What the scaling fits: the stage's size in pixels and a report after
  // every change of it. The host must last while the stage object listens;
  // the stage object may outlive it.
  class Host {
   public:
    virtual ~Host() = default;
    virtual int stageWidth() const = 0;
    virtual int stageHeight() const = 0;
    virtual rt::Signal<>& stageResized() = 0;
    // No scaling, top-left alignment, full-screen interactive display. A
    // desktop window already behaves so; hosts that need to ask override it.
    virtual void setDisplayModes() {}
  };

  // The event onStageResize is given: the stage's new size.
  struct ResizeEvent {
    int width = 0, height = 0;
  };

  enum Bar { TOP, BOTTOM, LEFT, RIGHT };

  static std::shared_ptr<ResizableStage> create(Host& host, double designWidth, double designHeight,
                                                double maxWidth, double maxHeight,
                                                bool showBlackBars = false);
  ~ResizableStage() override;

  // --- Results, read by everyone -------------------------------------------
  // The one instance (the last one constructed).
  static ResizableStage* resizableStage;
  // The stage in pixels, centred on (0, 0).
  static rt::Rectangle stageArea;
  // The visible area in design units, centred on (0, 0).
  static rt::Rectangle viewport;
  // viewport × scale (stage pixels), centred on (0, 0).
  static rt::Rectangle viewportScaled;
  // Stage pixels per design unit; 1 until the first computation.
  static double scale;
  // After every handled stage resize, once all of the above and the bars are
  // up to date.
  static rt::Signal<> resize;
  // Tests: no instance, scale 1, empty rectangles, no resize listeners.
  static void resetStatics();

  // Whether the bars may show. Setting it changes the bar container's
  // visibility only; the container is on the display only while the stage's
  // shape needs bars.
  bool showBlackBars() const { return _showBlackBars; }
  void setShowBlackBars(bool show);

  bool needBlackBars() const { return _needBlackBars; }
  const std::shared_ptr<rt::display::Sprite>& barContainer() const { return bars_; }
  const std::shared_ptr<rt::display::Bitmap>& bar(Bar which) const { return bar_[which]; }

 protected:
  ResizableStage(Host& host, double designWidth, double designHeight, double maxWidth,
                 double maxHeight, bool showBlackBars = false);

  // The second phase of construction; see the top of this file. Runs once.
  void setUpStage();

  // On every stage resize; the event may be absent.
  virtual void onStageResize(const ResizeEvent* event);
  // Recomputes stageArea, scale, viewport, viewportScaled and whether bars
  // are needed. A stage with no area (a minimised window) keeps the last
  // values.
  virtual void updateScales();

  Host& host() const { return *host_; }

  // False until the first stage resize has been handled.
  bool _resized = false;

 private:
  void positionBars();

  Host* host_;
  double designWidth_, designHeight_, designRatio_;
  double maxWidth_, maxHeight_;
  double wideLimit_, tallLimit_;
  bool _showBlackBars;
  bool _needBlackBars = false;
  bool setUp_ = false;
  std::shared_ptr<rt::display::BitmapData> black_;
  std::shared_ptr<rt::display::Sprite> bars_;
  std::array<std::shared_ptr<rt::display::Bitmap>, 4> bar_;
  rt::Lifetime life_;
};

// "(x=-640, y=-360, w=1280, h=720)": rectangles in traces.
std::string rectangleText(const rt::Rectangle& r);
