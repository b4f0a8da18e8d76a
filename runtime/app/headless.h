#pragma once
// The headless driver: an application without a window, drawn by SDL's
// software renderer, on a manual clock. Tests and smoke runs step frames,
// inject pointer and key input at design coordinates and save the composed
// stage as PNG.
//
// Design coordinates put the origin at the centre of the stage with one
// design unit = s pixels, s = min(stage width / design width, stage height /
// design height) - the fit the stage scaling of the game makes.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/app/application.h"
#include "runtime/app/input_script.h"
#include "runtime/core/clock.h"
#include "runtime/core/geom.h"

namespace rt::app {

struct HeadlessOptions {
  int width = 1024, height = 683;  // the stage in pixels
  double designWidth = 1024, designHeight = 683;
  std::string appName = "app";
  // Frames are not drawn; screenshot() draws the stage (Options::drawWhenRead).
  bool drawWhenRead = false;
  // The driver keeps every input it is given, as an input script's events
  // (recordedInput()): the run can be played again by the program itself.
  bool recordInput = false;
};

class HeadlessDriver {
 public:
  // Uses `clock` when given (it must already be the program's clock);
  // otherwise installs a manual clock of its own and removes it at the end.
  // Throws std::runtime_error when the headless stage cannot be made.
  explicit HeadlessDriver(HeadlessOptions options = {}, std::shared_ptr<ManualClock> clock = nullptr);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  Application& app() { return *app_; }
  gpu::Stage& gpu() { return app_->gpu(); }
  ManualClock& clock() { return *clock_; }

  // Advances the clock by one frame's time and runs the frame, n times.
  void step(int frames = 1);

  Point designToStage(Point design) const { return app_->designToStage(design); }
  // Input at design coordinates, delivered in the next frame.
  void pointerMove(double x, double y);
  void pointerDown(double x, double y);
  void pointerUp(double x, double y);
  // Move, press and release in the same frame.
  void tap(double x, double y);
  void pointerLeave();
  void key(const KeyEvent& key);
  // Each character as a key-down.
  void type(std::string_view text);
  // Events of an input script; frame n of the script is the app's frame n.
  void play(std::vector<ScriptEvent> events) { app_->play(std::move(events)); }

  // The input given so far, each event at the frame it is delivered in
  // (with recordInput; empty otherwise). Events played from a script are
  // not in it.
  const std::vector<ScriptEvent>& recordedInput() const { return recorded_; }

  // The composed stage (both display lists) as last drawn.
  gpu::Bitmap screenshot();
  bool saveScreenshot(const std::filesystem::path& path, std::string& error);

 private:
  void pointer(PointerInput::Kind kind, double x, double y);

  HeadlessOptions options_;
  std::shared_ptr<ManualClock> clock_;
  bool ownClock_ = false;
  std::unique_ptr<Application> app_;
  std::vector<ScriptEvent> recorded_;
};

}  // namespace rt::app
