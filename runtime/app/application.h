#pragma once
// The application: its window (or, headless, a software surface), the stage
// the layers above see, input, the life cycle and the desktop services.
//
// One frame (docs/frame-order.md): input queued since the last frame is
// delivered in the frame loop's `input` phase - window changes, then pointer
// and key input in the order it came - and the stage is drawn in the
// `render` phase: the GPU display list, then every stage layer above it.
//
// Pointer input goes to the stage layers first, topmost first; a press a
// layer takes (and its release) does not reach the GPU list. Moves reach all.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/app/browser.h"
#include "runtime/app/input_script.h"
#include "runtime/app/keys.h"
#include "runtime/app/life_cycle.h"
#include "runtime/app/window_trap.h"
#include "runtime/core/signal.h"
#include "runtime/core/stage_layer.h"
#include "runtime/gpu/bitmap.h"
#include "runtime/gpu/renderer.h"
#include "runtime/gpu/stage.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace rt::app {

struct Options {
  bool headless = false;
  int width = 1024, height = 683;  // the window (or surface) in pixels
  bool fullscreen = false;
  std::string title;
  // The folder name of the user's data directory.
  std::string appName = "app";
  // The designed stage size, for input given at design coordinates.
  double designWidth = 1024, designHeight = 683;
  // Headless only: frames are run but not drawn; the stage is drawn when it
  // is read (readComposed). A scripted run that pictures some steps of many
  // thousand frames spends its time on game logic, not on pixels.
  bool drawWhenRead = false;
};

class Application {
 public:
  // Opens the window (or the headless surface). On failure gives none and a
  // one-line message in `error`.
  static std::unique_ptr<Application> create(const Options& options, std::string& error);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // --- The stage -----------------------------------------------------------
  // The stage's size in pixels (the window's drawable area).
  int width() const { return width_; }
  int height() const { return height_; }
  // After every change of the stage size, and once in the first frame.
  Signal<> resize;
  Signal<KeyEvent> keyDown;
  gpu::Stage& gpu() { return gpu_; }
  // Layers drawn above the GPU list, in the order added (the last on top).
  void addLayer(StageLayer* layer);
  void removeLayer(StageLayer* layer);

  // --- Life cycle (life_cycle.h) -------------------------------------------
  // Activate in the first frame; deactivate when the window is closed (or
  // destroyed from outside), after which the run ends; pause when the
  // player minimises it once it has been shown (no frame runs until it is
  // restored) and resume when it comes back. The window's own creation,
  // hiding it and the focus are none of these.
  Signal<> activate;
  Signal<> deactivate;
  Signal<> pause;
  Signal<> resume;
  bool active() const { return lifeCycle_.active(); }
  bool paused() const { return lifeCycle_.paused(); }
  // The window is closed: deactivate, then the run ends with 0 unless a
  // listener has ended it already.
  void close();
  // Keeps the screen awake while the application is active and not paused.
  void setKeepAwake(bool on);
  bool keepAwake() const { return keepAwake_; }
  bool screenKeptAwake() const { return screenKeptAwake_; }
  // Ends the run after the current frame.
  void exit(int code = 0);
  bool exitRequested() const { return exitRequested_; }
  int exitCode() const { return exitCode_; }

  // --- Desktop services ----------------------------------------------------
  // A desktop message box over the window (nothing headless); it waits for
  // the player. See notice.h.
  void showMessage(const std::string& title, const std::string& text);
  // Opens an http or https page in the system browser (never through a
  // shell). A headless run only traces it.
  bool openUrl(std::string_view url);
  void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
  static std::string_view playerType() { return "Desktop"; }
  // The version of the window and input library the runtime runs on, as
  // "major.minor.patch", for the start-up trace.
  static std::string platformVersion();
  // Where the program is installed (videos play from here).
  const std::filesystem::path& installDirectory() const { return installDir_; }
  static std::filesystem::path locateInstallDirectory();
  // Where the user's data lives: $XDG_DATA_HOME/appName or
  // ~/.local/share/appName. Not created here.
  const std::filesystem::path& userDataDirectory() const { return dataDir_; }
  bool headless() const { return headless_; }

  // --- Input (queued; delivered in the next frame's input phase) -----------
  void queuePointer(const PointerInput& in);
  void queueKey(const KeyEvent& key);
  void queueWindowEvent(WindowEvent e);
  // The stage's new size; headless, the surface is remade at that size.
  void queueResize(int width, int height);
  // Turns one SDL event into queued input.
  void handleEvent(const SDL_Event& e);
  // Takes every waiting SDL event (windowed).
  void pollEvents();
  // Design coordinates (origin at the stage centre, one unit = s pixels with
  // s = min(width / designWidth, height / designHeight), the fit the game's
  // stage scaling makes) to stage pixels.
  Point designToStage(Point design) const;
  // Queues a pointer event given at design coordinates (a leave has no place).
  void queueDesignPointer(const PointerInput& design);
  // Plays an input script: the events of frame n are queued at the start of
  // this application's n-th frame.
  void play(std::vector<ScriptEvent> events);
  // Frames this application has run.
  long frames() const { return frames_; }

  // --- Running -------------------------------------------------------------
  // Just before each frame runs (the window loop and the headless driver),
  // outside the frame's phases: the sound mixer's update hangs here
  // (docs/sound.md).
  Signal<> beforeFrame;
  // The window loop: frames at the stage frame rate on the program's clock,
  // until exit(), the window closes or `maxFrames` frames (when not negative)
  // have run. Returns the exit code.
  int run(long maxFrames = -1);
  // The composed stage (the GPU list and the layers) as it stands after the
  // last frame, straight ARGB. Windowed, the stage is composed again for it
  // and not presented (what the last frame showed, as nothing has run since).
  bool readComposed(gpu::Bitmap& out);
  // The pixels the last frame composited: the clear (when there was one),
  // the GPU list's images and the layers' drawn parts; its pixel load.
  double composedPixels() const { return composed_; }

  gpu::Renderer& renderer() { return *renderer_; }

 private:
  struct Layer;
  struct Queued;

  Application() = default;
  bool open(const Options& options, std::string& error);
  bool makeHeadlessSurface(int width, int height, std::string& error);
  void deliverInput();
  void deliverPointer(const PointerInput& in);
  void applyResize(int width, int height);
  void apply(LifeCycle::Change change);
  void applyKeepAwake();
  // While paused: the queued window changes, the rest left for the frame.
  void applyQueuedWindowChanges();
  // Draws the GPU list and the layers into the renderer's target.
  void compose();
  void render();
  void uploadLayer(Layer& layer);
  bool readTarget(gpu::Bitmap& out);

  bool headless_ = false;
  bool drawWhenRead_ = false;
  double designWidth_ = 1024, designHeight_ = 683;
  long frames_ = 0;
  std::vector<ScriptEvent> script_;
  std::size_t scriptNext_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<gpu::Renderer> renderer_;
  bool softwareWindow_ = false;
  double composed_ = 0;  // SDL's software renderer draws the window
  bool sdlVideo_ = false;
  int width_ = 0, height_ = 0;

  gpu::Stage gpu_;
  std::vector<std::unique_ptr<Layer>> layers_;
  StageLayer* pressOwner_ = nullptr;
  bool gpuOwnsPress_ = false;

  std::vector<Queued> queue_;
  std::vector<Queued> delivering_;

  LifeCycle lifeCycle_;
  // Watches for the window being destroyed from outside (X11).
  std::unique_ptr<WindowTrap> windowTrap_;
  bool windowGoneSeen_ = false;
  bool keepAwake_ = false;
  bool screenKeptAwake_ = false;
  bool exitRequested_ = false;
  int exitCode_ = 0;

  Launcher launcher_;
  std::filesystem::path installDir_;
  std::filesystem::path dataDir_;
};

// The running application, or none.
Application* current();

}  // namespace rt::app
