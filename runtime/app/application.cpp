/*
 * Runs a single application on SDL, in a window or on a software surface in memory. SDL events,
 * scripted events and direct calls become entries in one queue, which the frame loop's input phase
 * hands on to the life cycle, the layers, the GPU stage and the signals; its render phase then
 * composes the GPU stage with the layers above it. The run loop paces these frames and, while
 * paused, takes window changes alone. Once opened, the stage size changes through a queued resize,
 * so input, layers and drawing agree on it within a frame. SDL objects depend on one another, so
 * they are released in a fixed order: textures, renderer, surface, window.
 */
#include "runtime/app/application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/core/clock.h"
#include "runtime/core/frame_loop.h"
#include "runtime/core/trace.h"

namespace rt::app {
namespace {

// Gives a reference, so that create() can fill the slot and the destructor can empty it through
// the same function.
Application*& currentSlot() {
  static Application* app = nullptr;
  return app;
}

}  // namespace

// SDL's base path ends in a separator, so parent_path() strips just that: "/opt/game/bin/" gives
// "/opt/game/bin". The string belongs to the caller and is released with SDL_free. Without a base
// path the link to the running executable is read, and if that fails too, the current directory is
// taken.
std::filesystem::path Application::locateInstallDirectory() {
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path p(base);
    SDL_free(base);
    return p.lexically_normal().parent_path();
  }
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

namespace {

std::filesystem::path findDataDirectory(const std::string& appName) {
  // A relative XDG_DATA_HOME is passed over as if unset, since it would make the data directory
  // depend on where the program was started. With "/data" and the name "app" the result is
  // "/data/app".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / appName;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / appName;
  return std::filesystem::current_path() / appName;
}

}  // namespace

Application* current() { return currentSlot(); }

// One added layer with its drawing state. The StageLayer is not owned; the texture is, and has to
// be destroyed before the renderer that made it. The buffer lives on between frames, so a layer
// can repaint just the parts that changed.
struct Application::Layer {
  StageLayer* layer = nullptr;
  std::vector<std::uint32_t> buffer;  // what the layer drew (premultiplied)
  SDL_Texture* texture = nullptr;     // the same, straight alpha
  SDL_Rect drawn{0, 0, 0, 0};         // the part that is not transparent
  int width = 0, height = 0;
};

// One waiting input of any kind. Only the fields that belong to `kind` carry meaning; the others
// keep their defaults.
struct Application::Queued {
  // Start: the first frame runs (the life cycle's start).
  enum class Kind { Pointer, Key, Window, Resize, Start } kind = Kind::Pointer;
  PointerInput pointer;
  KeyEvent key;
  WindowEvent window = WindowEvent::Shown;
  int width = 0, height = 0;
};

// The application enters the slot only after open() succeeds. If open() fails, the unique_ptr
// destroys the half-opened object, so the destructor has to cope with members that are still null.
std::unique_ptr<Application> Application::create(const Options& options, std::string& error) {
  if (currentSlot() != nullptr) {
    error = "an application is already running";
    return nullptr;
  }
  std::unique_ptr<Application> app(new Application());
  if (!app->open(options, error)) return nullptr;
  currentSlot() = app.get();
  return app;
}

bool Application::open(const Options& options, std::string& error) {
  headless_ = options.headless;
  drawWhenRead_ = headless_ && options.drawWhenRead;
  // A size of zero or less falls back to the default, which keeps designToStage() from dividing by
  // zero.
  designWidth_ = options.designWidth > 0 ? options.designWidth : 1024;
  designHeight_ = options.designHeight > 0 ? options.designHeight : 683;
  installDir_ = locateInstallDirectory();
  dataDir_ = findDataDirectory(options.appName);
  if (headless_) {
    if (!makeHeadlessSurface(options.width, options.height, error)) return false;
    launcher_ = [](const std::vector<std::string>& argv) {
      rt::trace("[Application.openUrl] headless: not opening", argv.back());
      return true;
    };
  } else {
    // The screen saver is ours to hold off (keep-awake), not SDL's.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    windowTrap_ = WindowTrap::install();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot open a window: ") + SDL_GetError() + " (try --headless)";
      return false;
    }
    sdlVideo_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError() + " (try --headless)";
      return false;
    }
    // Accelerated where the machine has a GPU, SDL's software renderer where not.
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer_) {
      rt::trace("[Application] no accelerated renderer, drawing in software:", SDL_GetError());
      sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
      error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    if (windowTrap_) windowTrap_->watch(window_);
    // The size is asked for rather than taken from the options: a fullscreen window has the
    // desktop's size, and on a high-density display the drawable area has more pixels than the
    // window has units.
    SDL_GetRendererOutputSize(sdlRenderer_, &width_, &height_);
    SDL_RendererInfo info{};
    // Remembered for compose(), which has to fetch the window's surface again for each frame when
    // SDL draws in software.
    softwareWindow_ =
        SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    renderer_ = std::make_unique<gpu::Renderer>(sdlRenderer_);
    launcher_ = processLauncher();
  }
  gpu_.windowResized(width_, height_);
  // The callback looks up renderer_ when it is called, so it still reaches the right one after a
  // headless resize has replaced it. The destructor takes the callback away again because it holds
  // `this`.
  gpu_.setReadbackSource(
      [this](const gpu::Stage& s, gpu::Bitmap& out) { return renderer_->readback(s, out); });
  frameLoop().input.add(this, [this] { deliverInput(); });
  frameLoop().render.add(this, [this] { render(); });
  // The stage tells its size, and the application comes up, in the first
  // frame. The headless stage is on show from the start; a window says so
  // itself, and is counted as shown now if it already is.
  queueResize(width_, height_);
  const bool shown = headless_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
  if (shown) queueWindowEvent(WindowEvent::Shown);
  // Start is queued last, so in the first frame the resize signal and the shown window come before
  // activate, and activate listeners find the stage size settled. Script events are queued later,
  // in deliverInput(), and so arrive after it.
  Queued start;
  start.kind = Queued::Kind::Start;
  queue_.push_back(start);
  return true;
}

// Builds the surface and its renderer, replacing earlier ones. Textures go before the SDL renderer
// that owns them, and that renderer before the surface it draws into. Nulling each layer's texture
// keeps a freed pointer from being destroyed twice and makes compose() create a new one where it
// needs it. On failure width_ and height_ keep their old values and sdlRenderer_ is null, which
// render() and readComposed() test for.
bool Application::makeHeadlessSurface(int width, int height, std::string& error) {
  renderer_.reset();  // its uploads go with the old renderer
  for (auto& l : layers_) {
    if (l->texture) SDL_DestroyTexture(l->texture);
    l->texture = nullptr;
  }
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
  sdlRenderer_ = nullptr;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdlRenderer_) {
    error = std::string("cannot make the headless stage: ") + SDL_GetError();
    return false;
  }
  width_ = width;
  height_ = height;
  renderer_ = std::make_unique<gpu::Renderer>(sdlRenderer_, surface_);
  return true;
}

// The frame loop callbacks go first, as they hold `this`. The rest is released from the dependent
// object to the one it depends on. The slot is cleared only if it holds this object: one whose
// open() failed was never put there.
Application::~Application() {
  frameLoop().input.remove(this);
  frameLoop().render.remove(this);
  gpu_.setReadbackSource({});
  for (auto& l : layers_)
    if (l->texture) SDL_DestroyTexture(l->texture);
  layers_.clear();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
  // A window destroyed from outside is left to the process's end: SDL's
  // teardown asks the X server about it, may take it for mapped still and
  // then waits for an unmap that never comes.
  const bool tearDownVideo = !windowGoneSeen_;
  if (window_ && tearDownVideo) SDL_DestroyWindow(window_);
  if (screenKeptAwake_ && sdlVideo_) SDL_EnableScreenSaver();
  if (sdlVideo_ && tearDownVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  windowTrap_.reset();  // only now: tearing down a destroyed window fails too
  if (currentSlot() == this) currentSlot() = nullptr;
}

// --- Layers -------------------------------------------------------------------

void Application::addLayer(StageLayer* layer) {
  if (!layer) return;
  for (auto& l : layers_)
    if (l->layer == layer) return;
  auto slot = std::make_unique<Layer>();
  slot->layer = layer;
  layers_.push_back(std::move(slot));
  layer->resize(width_, height_);
}

void Application::removeLayer(StageLayer* layer) {
  // Forgetting the press here keeps the coming release from being sent to a layer that is no
  // longer part of the stage.
  if (pressOwner_ == layer) pressOwner_ = nullptr;
  std::erase_if(layers_, [layer](const std::unique_ptr<Layer>& l) {
    if (l->layer != layer) return false;
    if (l->texture) SDL_DestroyTexture(l->texture);
    return true;
  });
}

// --- Life cycle ---------------------------------------------------------------

void Application::apply(LifeCycle::Change change) {
  // Done before the signals, so that a listener asking screenKeptAwake() gets the answer for the
  // new state.
  applyKeepAwake();
  switch (change) {
    case LifeCycle::Change::None:
      return;
    case LifeCycle::Change::Activate:
      activate.dispatch();
      return;
    case LifeCycle::Change::Deactivate:
      deactivate.dispatch();
      return;
    case LifeCycle::Change::Pause:
      rt::trace("[Application.pause] minimised at frame", frames_);
      pause.dispatch();
      return;
    case LifeCycle::Change::Resume:
      rt::trace("[Application.resume] restored at frame", frames_);
      resume.dispatch();
      return;
  }
}

// Takes effect at once instead of waiting in the queue, so the run can end even while it is paused
// and no frame delivers input.
void Application::close() {
  apply(lifeCycle_.window(WindowEvent::Closed));
  if (!exitRequested_) exit(0);
}

// Applies window entries in the order they came and drops them. Pointer, key and resize entries
// stay in the queue, in order, until the next frame delivers them.
void Application::applyQueuedWindowChanges() {
  std::erase_if(queue_, [this](const Queued& q) {
    if (q.kind != Queued::Kind::Window) return false;
    apply(lifeCycle_.window(q.window));
    return true;
  });
}

void Application::setKeepAwake(bool on) {
  keepAwake_ = on;
  applyKeepAwake();
}

void Application::applyKeepAwake() {
  const bool awake = keepAwake_ && lifeCycle_.active() && !lifeCycle_.paused();
  // SDL is called only when the answer changes. A headless run still keeps the flag up to date,
  // but has no screen saver to switch.
  if (awake == screenKeptAwake_) return;
  screenKeptAwake_ = awake;
  if (sdlVideo_) (awake ? SDL_DisableScreenSaver : SDL_EnableScreenSaver)();
}

void Application::exit(int code) {
  exitRequested_ = true;
  exitCode_ = code;
}

// The app:: prefix selects the free function; the plain name would find this member again.
bool Application::openUrl(std::string_view url) { return app::openUrl(url, launcher_); }

void Application::showMessage(const std::string& title, const std::string& text) {
  if (headless_ || !sdlVideo_) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), window_) != 0)
    rt::trace("[Application.showMessage] no message box:", SDL_GetError());
}

// --- Input --------------------------------------------------------------------

void Application::queuePointer(const PointerInput& in) {
  // The kind is left alone because Pointer is the default.
  Queued q;
  q.pointer = in;
  queue_.push_back(q);
}

void Application::queueKey(const KeyEvent& key) {
  Queued q;
  q.kind = Queued::Kind::Key;
  q.key = key;
  queue_.push_back(q);
}

void Application::queueWindowEvent(WindowEvent e) {
  Queued q;
  q.kind = Queued::Kind::Window;
  q.window = e;
  queue_.push_back(q);
}

void Application::queueResize(int width, int height) {
  Queued q;
  q.kind = Queued::Kind::Resize;
  q.width = width;
  q.height = height;
  queue_.push_back(q);
}

void Application::handleEvent(const SDL_Event& e) {
  // Mouse positions are in window units; the stage is in drawable pixels.
  auto toStage = [this](int x, int y) {
    int ww = width_, wh = height_;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // In a window 800 units wide with a stage of 1600 pixels, sx is 2 and a mouse x of 100 becomes
    // 200. A window size of zero gives a factor of 1 instead of a division by zero.
    const double sx = ww > 0 ? double(width_) / ww : 1, sy = wh > 0 ? double(height_) / wh : 1;
    return std::pair<double, double>(x * sx, y * sy);
  };
  switch (e.type) {
    case SDL_QUIT:
      close();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          close();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          int w = e.window.data1, h = e.window.data2;
          // The event carries window units; the stage needs the renderer's pixels, so the event's
          // values serve only as a fallback.
          if (sdlRenderer_ && window_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
          queueResize(w, h);
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
          queueWindowEvent(WindowEvent::Minimized);
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          queueWindowEvent(WindowEvent::Hidden);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          queueWindowEvent(WindowEvent::Restored);
          break;
        case SDL_WINDOWEVENT_SHOWN:
          queueWindowEvent(WindowEvent::Shown);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          queueWindowEvent(WindowEvent::FocusLost);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          queueWindowEvent(WindowEvent::FocusGained);
          break;
        case SDL_WINDOWEVENT_LEAVE:
          queuePointer({PointerInput::Kind::Leave, 0, 0});
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION: {
      const auto [x, y] = toStage(e.motion.x, e.motion.y);
      queuePointer({PointerInput::Kind::Move, x, y});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) break;
      const auto [x, y] = toStage(e.button.x, e.button.y);
      queuePointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Down : PointerInput::Kind::Up, x, y});
      break;
    }
    case SDL_KEYDOWN:
      queueKey(keyEventFor(e.key.keysym.sym, e.key.keysym.mod));
      break;
    default:
      break;
  }
}

void Application::pollEvents() {
  if (!sdlVideo_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
  // The trap is asked here because a window destroyed from outside need not show up as an SDL
  // event. The flag makes this close happen once, and the destructor reads it to leave the dead
  // window alone.
  if (!windowGoneSeen_ && windowTrap_ && windowTrap_->windowGone()) {
    windowGoneSeen_ = true;
    rt::trace("[Application.pollEvents] the window was destroyed from outside: closing");
    close();
  }
}

// The smaller of the two ratios is used, so the whole design area fits. With a design of 1024 by
// 683 on a stage of 2048 by 1366, s is 2 and the point (10, -20) lands on (1044, 643).
Point Application::designToStage(Point d) const {
  const double s = std::min(width_ / designWidth_, height_ / designHeight_);
  return {width_ / 2.0 + d.x * s, height_ / 2.0 + d.y * s};
}

void Application::queueDesignPointer(const PointerInput& design) {
  if (design.kind == PointerInput::Kind::Leave) {
    queuePointer({design.kind, 0, 0});
    return;
  }
  const Point p = designToStage({design.x, design.y});
  queuePointer({design.kind, p.x, p.y});
}

void Application::play(std::vector<ScriptEvent> events) {
  // The sort has to be stable: a press and its release given for the same frame must keep their
  // order. deliverInput() relies on the rising frame numbers to stop at the first event that is
  // not due.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  script_ = std::move(events);
  scriptNext_ = 0;
}

void Application::deliverInput() {
  reapFinishedChildren();
  // Counted before the script is read, so the first frame is number 1. Events for frame 0, or for
  // a frame already past when play() was called, are delivered in the next frame to run.
  ++frames_;
  for (; scriptNext_ < script_.size() && script_[scriptNext_].frame <= frames_; ++scriptNext_) {
    const ScriptEvent& e = script_[scriptNext_];
    if (e.kind == ScriptEvent::Kind::Key) {
      queueKey(e.key);
    } else {
      queueDesignPointer(e.pointer);
    }
  }
  // Input that listeners queue now waits for the next frame.
  delivering_.swap(queue_);
  // Listeners may queue input while this loop runs; it goes into queue_, so the vector being
  // walked does not change.
  for (const Queued& q : delivering_) {
    switch (q.kind) {
      case Queued::Kind::Resize:
        applyResize(q.width, q.height);
        break;
      case Queued::Kind::Window:
        apply(lifeCycle_.window(q.window));
        break;
      case Queued::Kind::Start:
        apply(lifeCycle_.start());
        break;
      case Queued::Kind::Pointer:
        deliverPointer(q.pointer);
        break;
      case Queued::Kind::Key:
        keyDown.dispatch(q.key);
        break;
    }
  }
  delivering_.clear();
}

// Routes one pointer input. A press goes down from the top layer until one takes it, and that
// layer becomes the owner; if none does, the GPU stage owns it. The matching release goes to the
// owner alone. Moves and leaves reach the layers and the GPU stage whatever the layers answer.
void Application::deliverPointer(const PointerInput& in) {
  switch (in.kind) {
    case PointerInput::Kind::Down:
      pressOwner_ = nullptr;
      gpuOwnsPress_ = false;
      for (std::size_t i = layers_.size(); i-- > 0;) {
        StageLayer* layer = layers_[i]->layer;
        if (layer->pointer(in)) {
          pressOwner_ = layer;
          return;
        }
      }
      gpuOwnsPress_ = true;
      gpu_.pointer(in);
      return;
    case PointerInput::Kind::Up:
      if (pressOwner_) {
        // The owner is cleared before the call, so the press is already over for anything the
        // layer does in response.
        StageLayer* owner = pressOwner_;
        pressOwner_ = nullptr;
        owner->pointer(in);
        return;
      }
      if (!gpuOwnsPress_) {
        // A release without a press here (it began outside the window).
        for (std::size_t i = layers_.size(); i-- > 0;) layers_[i]->layer->pointer(in);
      }
      gpuOwnsPress_ = false;
      gpu_.pointer(in);
      return;
    case PointerInput::Kind::Move:
    case PointerInput::Kind::Leave:
      for (std::size_t i = layers_.size(); i-- > 0;) layers_[i]->layer->pointer(in);
      gpu_.pointer(in);
      return;
  }
}

// A size of zero or less is ignored and the old one stays. The GPU stage and the layers are told
// before the signal goes out, so a resize listener finds them at the new size. A headless resize
// to the present size, such as the one queued by open(), does not remake the surface.
void Application::applyResize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (headless_ && (width != width_ || height != height_)) {
    std::string error;
    if (!makeHeadlessSurface(width, height, error)) {
      rt::trace("[Application.resize]", error);
      return;
    }
  }
  width_ = width;
  height_ = height;
  gpu_.windowResized(width, height);
  for (auto& l : layers_) l->layer->resize(width, height);
  resize.dispatch();
}

// --- Drawing ------------------------------------------------------------------

namespace {

// A repainted rectangle rounded out to whole pixels and kept on the stage.
SDL_Rect pixelRect(const Rectangle& r, int width, int height) {
  // Rounding outwards keeps partly covered edge pixels: a span from 10.3 to 20.2 becomes 10 to 21,
  // 11 pixels wide. A rectangle wholly off the stage ends with a width or height of 0, which the
  // callers treat as empty.
  const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
  const int x1 = std::min(width, static_cast<int>(std::ceil(r.right())));
  const int y1 = std::min(height, static_cast<int>(std::ceil(r.bottom())));
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect r;
  SDL_UnionRect(&a, &b, &r);
  return r;
}

bool covers(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Converts one rectangle of premultiplied pixels into straight alpha in
// `dst` (its rows `pitch` bytes apart; none: only looks) and gives the
// bounds of the pixels that are not transparent (empty when none).
SDL_Rect convertRect(const std::uint32_t* buffer, int width, const SDL_Rect& r, void* dst, int pitch) {
  if (!dst) {
    // The bounds start inverted, so the first visible pixel sets them, and a maxX still at -1
    // means that none was found.
    int minX = r.x + r.w, minY = r.y + r.h, maxX = -1, maxY = -1;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const std::uint32_t* row = &buffer[static_cast<std::size_t>(y) * width];
      int x = r.x;
      while (x < r.x + r.w && (row[x] >> 24) == 0) ++x;
      if (x == r.x + r.w) continue;
      // This backward search needs no bound of its own, since the forward one has just found a
      // visible pixel in the row.
      int last = r.x + r.w - 1;
      while ((row[last] >> 24) == 0) --last;
      minX = std::min(minX, x);
      maxX = std::max(maxX, last);
      minY = std::min(minY, y);
      maxY = y;
    }
    return maxX < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
  }
  int minX = r.x + r.w, minY = r.y + r.h, maxX = -1, maxY = -1;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::uint32_t* src = &buffer[static_cast<std::size_t>(y) * width];
    // The locked memory begins at the rectangle's corner, not the layer's. Shifting back by r.x
    // lets source and target share the index x: with r.x at 100, out[100] is the first pixel of
    // the locked row.
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst) + (y - r.y) * pitch) - r.x;
    int rowMin = -1, rowMax = -1;
    for (int x = r.x; x < r.x + r.w; ++x) {
      const std::uint32_t v = src[x];
      if ((v >> 24) == 0) {
        // Transparent pixels are written too, because a locked texture does not promise to hold
        // its earlier contents.
        out[x] = 0;
        continue;
      }
      // An opaque pixel is the same in both forms and is copied. Otherwise the colour is divided
      // by the alpha: a premultiplied red of 0x40 at alpha 0x80 is a straight red of about 0x80.
      out[x] = (v >> 24) == 0xFF ? v : gpu::unpremultiply(v);
      if (rowMin < 0) rowMin = x;
      rowMax = x;
    }
    if (rowMin < 0) continue;
    minX = std::min(minX, rowMin);
    maxX = std::max(maxX, rowMax);
    minY = std::min(minY, y);
    maxY = y;
  }
  return maxX < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace

void Application::uploadLayer(Layer& l) {
  // The layer's premultiplied pixels become straight alpha for the blend,
  // only where it repainted, and only the part that is not transparent is
  // drawn. That part is exact when the repaint covers what was drawn
  // before; otherwise the old part is kept as well (drawing transparent
  // pixels changes nothing).
  // Painted, the premultiplied buffer is drawn as it is: only its bounds
  // are looked for.
  const bool painted = renderer_->paints();
  if (!l.texture && !painted) return;
  const SDL_Rect whole{0, 0, l.width, l.height};
  const std::span<const Rectangle> repainted = l.layer->repainted();
  SDL_Rect drawn{0, 0, 0, 0};
  auto convert = [&](const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (painted) {
      drawn = unite(drawn, convertRect(l.buffer.data(), l.width, r, nullptr, 0));
      return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(l.texture, &r, &pixels, &pitch) != 0) return;
    drawn = unite(drawn, convertRect(l.buffer.data(), l.width, r, pixels, pitch));
    SDL_UnlockTexture(l.texture);
  };
  // A layer that names no rectangles is taken to have repainted everything.
  if (repainted.empty()) {
    convert(whole);
  } else {
    for (const Rectangle& r : repainted) convert(pixelRect(r, l.width, l.height));
  }
  // One rectangle holding the old part is enough to know it was repainted.
  bool oldRepainted = l.drawn.w <= 0 || repainted.empty();
  for (const Rectangle& r : repainted)
    oldRepainted = oldRepainted || covers(pixelRect(r, l.width, l.height), l.drawn);
  // Suppose the old part is 100 by 100 at the corner. A repaint of 20 by 20 inside it says nothing
  // about the rest, so the two are united; a repaint of the whole stage lets the part shrink to
  // what was found. Several rectangles that cover the old part only together are not recognised,
  // which costs some extra blending but leaves the picture the same.
  l.drawn = oldRepainted ? drawn : unite(l.drawn, drawn);
}

// Draws from the bottom up: the clear, the GPU stage, then the layers in the order added. Along
// the way composed_ adds up the pixels touched; a clear of a 1024 by 683 stage counts 699392.
void Application::compose() {
  SDL_SetRenderTarget(sdlRenderer_, nullptr);
  SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
  // The software renderer draws into the window's surface, which a resize remakes.
  if (softwareWindow_) renderer_->setSurface(SDL_GetWindowSurface(window_));
  // What an opaque first image covers whole needs no clearing.
  composed_ = 0;
  if (!renderer_->coversOpaquely(gpu_, width_, height_)) {
    SDL_RenderClear(sdlRenderer_);
    composed_ = double(width_) * height_;
  }
  renderer_->draw(gpu_);
  if (gpu_.shown()) composed_ += renderer_->composedPixels();
  // Painted, a layer's buffer is drawn as it is and needs no texture.
  const bool painted = renderer_->paints();
  for (auto& slot : layers_) {
    Layer& l = *slot;
    // True for a layer just added, after a stage resize, and when a headless remake has dropped
    // the texture. The buffer then starts fully transparent and nothing counts as drawn.
    if (l.width != width_ || l.height != height_ || (!painted && !l.texture)) {
      if (l.texture) SDL_DestroyTexture(l.texture);
      l.texture = nullptr;
      l.width = width_;
      l.height = height_;
      l.buffer.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
      if (!painted)
        l.texture = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      width_, height_);
      if (l.texture) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
      l.drawn = SDL_Rect{0, 0, 0, 0};
    }
    // When the layer reports nothing new, the upload is skipped and the pixels and bounds from an
    // earlier frame are drawn again.
    if (l.layer->draw(l.buffer.data(), l.width, l.height, l.width * 4)) uploadLayer(l);
    if (l.drawn.w <= 0) continue;
    if (painted) {
      renderer_->paintBuffer(l.buffer.data(), l.width, l.height, l.drawn.x, l.drawn.y, l.drawn.w, l.drawn.h);
    } else if (l.texture) {
      SDL_RenderCopy(sdlRenderer_, l.texture, &l.drawn, &l.drawn);
    }
    composed_ += double(l.drawn.w) * l.drawn.h;
  }
}

void Application::render() {
  if (!sdlRenderer_ || drawWhenRead_) return;
  compose();
  SDL_RenderPresent(sdlRenderer_);
}

bool Application::readTarget(gpu::Bitmap& out) {
  out = gpu::Bitmap(width_, height_);
  if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), width_ * 4) !=
      0) {
    rt::trace("[Application.readComposed] cannot read the stage", SDL_GetError());
    return false;
  }
  return true;
}

// With drawWhenRead the render phase leaves the surface untouched, so this is where the stage gets
// drawn, and the layers' draw() runs as part of the read.
bool Application::readComposed(gpu::Bitmap& out) {
  if (!sdlRenderer_) return false;
  // The headless surface holds the last frame; a window's back buffer is
  // not kept once presented, so the stage is composed again.
  if (headless_ && !drawWhenRead_)
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
  else
    compose();
  return readTarget(out);
}

// --- Running ------------------------------------------------------------------

int Application::run(long maxFrames) {
  const double began = clock().nowMs();
  double next = began;
  long frames = 0;
  while (!exitRequested_ && (maxFrames < 0 || frames < maxFrames)) {
    if (paused()) {
      // Minimised: no frame runs; only the window's changes are taken, so
      // that a restore (or a close) is seen.
      SDL_Event e;
      // The timeout makes pollEvents() run at least about every 100 ms, so a window destroyed from
      // outside is noticed even when no event arrives.
      if (SDL_WaitEventTimeout(&e, 100)) handleEvent(e);
      pollEvents();
      applyQueuedWindowChanges();
      // Time spent paused is not counted as lag, so the first frame after a restore starts no
      // burst of catch-up frames.
      next = clock().nowMs();
      continue;
    }
    const double now = clock().nowMs();
    if (now < next) {
      // Wait for input or for the next frame, whichever comes first.
      SDL_Event e;
      // The cast drops fractions, so with 0.4 ms left the wait would be 0 and the loop would spin;
      // at least 1 ms is waited.
      if (SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(next - now)))) handleEvent(e);
      pollEvents();
      continue;
    }
    pollEvents();
    beforeFrame.dispatch();
    frameLoop().step();
    ++frames;
    // The due time advances by a fixed step rather than from the present, so small delays do not
    // add up. A run three frames late does the missing frames back to back; one further behind
    // than the limit below starts afresh from now.
    next += FRAME_MS;
    if (now - next > 5 * FRAME_MS) next = now;  // far behind (a stall): do not race to catch up
  }
  const double seconds = (clock().nowMs() - began) / 1000;
  rt::trace("[Application.run]", frames, "frames in", seconds, "s, exit code", exitCode_);
  return exitCode_;
}

std::string Application::platformVersion() {
  // SDL_GetVersion reports the library loaded at run time, which can differ from the headers the
  // program was built with.
  SDL_version v;
  SDL_GetVersion(&v);
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace rt::app
