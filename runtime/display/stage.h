#pragma once
// The vector stage: the root of the vector display list, its pointer input,
// its redrawing, and the per-frame phases of every display object.
//
// A stage frame (docs/display.md, docs/frame-order.md):
//   enterFrame  - EnterFrame to every listener, on the display or not
//   advance     - playing clips on a stage move their playheads and build the
//                 new frame's children; FrameConstructed to every listener;
//                 then the frame scripts of the frames entered
//   exitFrame   - ExitFrame to every listener
//   render      - the application calls Stage::draw
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/stage_layer.h"
#include "runtime/display/display_object.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace rt::display {

class BitmapData;
class MovieClip;

class Stage final : public DisplayObjectContainer, public rt::StageLayer {
 public:
  static std::shared_ptr<Stage> create(int width = 1024, int height = 768);
  ~Stage() override;

  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }

  // rt::StageLayer. pointer() returns true when a press lands on an object
  // that takes pointer input (anything but the stage itself).
  bool pointer(const PointerInput& in) override;
  void resize(int width, int height) override;
  bool draw(std::uint32_t* pixels, int width, int height, int stride) override;

  // Headless: the whole stage drawn into a new transparent buffer of its size.
  std::shared_ptr<BitmapData> snapshot();
  // The rectangles (stage pixels) that the last draw() repainted.
  const std::vector<Rectangle>& lastRepaint() const { return repainted_; }
  std::span<const Rectangle> repainted() const override { return repainted_; }

  Point pointerPosition() const { return pointer_; }
  bool pointerDown() const { return pressed_ != nullptr; }
  // Adds an area to repaint at the next draw.
  void addDamage(const Rectangle& r);

 private:
  Stage(int width, int height);
  DisplayObject* findTarget(Point p) const;
  void updateOver(DisplayObject* target, Point p);
  void dispatchMouse(DisplayObject* target, EventType type, Point p);
  void collectDamage(DisplayObject& obj, const Homography& parent, bool hidden, bool forced);
  Rectangle computeDrawn(DisplayObject& obj, const Homography& parent, bool hidden);

  int width_, height_;
  Point pointer_{};
  std::weak_ptr<DisplayObject> over_;
  DisplayObject* pressed_ = nullptr;
  std::weak_ptr<DisplayObject> pressedWeak_;
  std::vector<DisplayObjectPtr> path_;  // reused for event paths
  std::vector<Rectangle> damage_, repainted_;
  bool fullRepaint_ = true;
  // The application's buffer as cairo sees it (kept while it does not move).
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::uint32_t* surfacePixels_ = nullptr;
  int surfaceW_ = 0, surfaceH_ = 0, surfaceStride_ = 0;
};

// Per-frame work of the whole vector display list, hung on rt::frameLoop().
class FramePhases {
 public:
  // Hooks the frame loop's enterFrame, advance and exitFrame phases (again
  // after rt::resetCoreServices); a stage does this when it is made.
  void attach();
  void addStage(Stage* s);
  void removeStage(Stage* s);
  const std::vector<Stage*>& stages() const { return stages_; }

  // Objects with EnterFrame, FrameConstructed or ExitFrame listeners.
  void registerBroadcast(EventType type, const std::weak_ptr<DisplayObject>& obj);
  void broadcast(EventType type);

  void runEnterFrame();
  void runAdvance();
  void runExitFrame();

  // Frame scripts of frames entered while the frame loop moves playheads or
  // runs scripts wait for the script step; otherwise they run at once.
  bool deferScripts() const { return deferring_; }
  void queueScript(const std::weak_ptr<MovieClip>& clip);
  void runQueuedScripts();

  void reset();

 private:
  std::vector<Stage*> stages_;
  std::vector<std::weak_ptr<DisplayObject>> broadcast_[3];
  std::vector<std::shared_ptr<MovieClip>> clips_;  // reused each frame
  std::vector<std::weak_ptr<MovieClip>> scripts_;
  bool deferring_ = false;
};

FramePhases& framePhases();

// The stage the application shows (service locator; the app sets it).
std::shared_ptr<Stage> currentStage();
void setCurrentStage(std::shared_ptr<Stage> s);

// Fresh display services for tests: no broadcast listeners, no queued
// scripts, no current stage.
void resetDisplayServices();

}  // namespace rt::display
