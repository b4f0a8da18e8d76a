/*
 * Runs an Application without a window, one frame at a time, on a clock that moves only when
 * step() is called. Input is queued on the application and optionally recorded as script events on
 * the way. The clock may be shared with the caller, so the driver removes it only if it installed
 * it.
 */
#include "runtime/app/headless.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/core/frame_loop.h"

namespace rt::app {

HeadlessDriver::HeadlessDriver(HeadlessOptions options, std::shared_ptr<ManualClock> clock)
    : options_(std::move(options)), clock_(std::move(clock)) {
  // The clock is in place before the application is created, and `ownClock_` remembers who must
  // remove it.
  if (!clock_) {
    clock_ = std::make_shared<ManualClock>();
    setClock(clock_);
    ownClock_ = true;
  }
  Options o;
  o.headless = true;
  o.width = options_.width;
  o.height = options_.height;
  o.appName = options_.appName;
  o.drawWhenRead = options_.drawWhenRead;
  o.designWidth = options_.designWidth;
  o.designHeight = options_.designHeight;
  std::string error;
  app_ = Application::create(o, error);
  if (!app_) {
    // The destructor does not run when a constructor throws, so the clock is taken out here.
    if (ownClock_) setClock(nullptr);
    throw std::runtime_error(error);
  }
}

HeadlessDriver::~HeadlessDriver() {
  // Destroyed by hand so that the application is gone before its clock is removed; members would
  // otherwise outlive this body.
  app_.reset();
  if (ownClock_) setClock(nullptr);
}

void HeadlessDriver::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Time moves first, so the handlers and the frame both see the new time.
    clock_->advance(FRAME_MS);
    app_->beforeFrame.dispatch();
    frameLoop().step();
  }
}

void HeadlessDriver::pointer(PointerInput::Kind kind, double x, double y) {
  // Queued input belongs to the coming frame: after 4 frames it is recorded at 5.
  if (options_.recordInput) recorded_.push_back(ScriptEvent::pointerAt(app_->frames() + 1, {kind, x, y}));
  app_->queueDesignPointer({kind, x, y});
}

void HeadlessDriver::pointerMove(double x, double y) { pointer(PointerInput::Kind::Move, x, y); }
void HeadlessDriver::pointerDown(double x, double y) { pointer(PointerInput::Kind::Down, x, y); }
void HeadlessDriver::pointerUp(double x, double y) { pointer(PointerInput::Kind::Up, x, y); }
void HeadlessDriver::pointerLeave() { pointer(PointerInput::Kind::Leave, 0, 0); }

void HeadlessDriver::tap(double x, double y) {
  pointerMove(x, y);
  pointerDown(x, y);
  pointerUp(x, y);
}

void HeadlessDriver::key(const KeyEvent& k) {
  if (options_.recordInput) recorded_.push_back(ScriptEvent::keyAt(app_->frames() + 1, k));
  app_->queueKey(k);
}

void HeadlessDriver::type(std::string_view text) {
  for (char c : text) key(keyEventForChar(c));
}

gpu::Bitmap HeadlessDriver::screenshot() {
  gpu::Bitmap b;
  app_->readComposed(b);
  return b;
}

bool HeadlessDriver::saveScreenshot(const std::filesystem::path& path, std::string& error) {
  gpu::Bitmap b;
  if (!app_->readComposed(b)) {
    error = "cannot read the stage";
    return false;
  }
  return gpu::writePng(path, b, error);
}

}  // namespace rt::app
