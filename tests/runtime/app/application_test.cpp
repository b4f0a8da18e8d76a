#include "runtime/app/application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/app/headless.h"
#include "tests/support/test_support.h"

namespace {

using rt::PointerInput;
using rt::app::HeadlessDriver;
using rt::app::KeyEvent;
using rt::app::WindowEvent;
using Kind = PointerInput::Kind;

class App : public zmtest::CoreFixture {
 protected:
  // Must stay declared before app: members are initialised in declaration order, and the reference
  // below binds to this driver's application.
  HeadlessDriver driver{{}, clock};
  rt::app::Application& app = driver.app();
  std::string log;
  // Logs only what is dispatched from now on. Call it before the first step to see that frame's
  // resize and activation, or after it to leave them out.
  void logSignals() {
    app.resize.add(this, [this] { log += "resize "; });
    app.activate.add(this, [this] { log += "activate "; });
    app.deactivate.add(this, [this] { log += "deactivate "; });
  }
};

TEST_F(App, TheFirstFrameTellsTheSizeThenActivates) {
  logSignals();
  EXPECT_EQ(log, "");
  driver.step();
  EXPECT_EQ(log, "resize activate ");
  EXPECT_EQ(app.width(), 1024);
  EXPECT_EQ(app.height(), 683);
  EXPECT_TRUE(app.active());
  EXPECT_EQ(rt::app::current(), &app);
  EXPECT_EQ(rt::app::Application::playerType(), "Desktop");
}

// Window changes as SDL reports them, queued between frames ("|" runs one);
// the log is what the life cycle dispatched, the first frame's activation
// included. A minimised window pauses and a restored one resumes; only
// closing it (SDL_QUIT, the window's CLOSE, or the window destroyed from
// outside) sends the application away. Each case has an application of its
// own.
class AppLifeCycle : public zmtest::CoreFixture {};

TEST_F(AppLifeCycle, MinimisingPausesRestoringResumesAndOnlyClosingSendsTheApplicationAway) {
  struct Case {
    const char* name;
    const char* events;
    const char* log;
  };
  const Case cases[] = {
      // What X11 reports as the window and its renderer are made.
      {"creation", "SHOWN HIDDEN SHOWN EXPOSED ENTER FOCUS_GAINED | |", "activate "},
      {"minimise", "| HIDDEN MINIMIZED LEAVE FOCUS_LOST |", "activate pause "},
      {"minimise and restore", "| HIDDEN MINIMIZED FOCUS_LOST | RESTORED SHOWN FOCUS_GAINED EXPOSED |",
       "activate pause resume "},
      {"shown again after minimising", "| MINIMIZED HIDDEN | SHOWN |", "activate pause resume "},
      {"maximised from minimised", "| MINIMIZED | MAXIMIZED |", "activate pause resume "},
      {"focus lost", "| FOCUS_LOST | FOCUS_GAINED | FOCUS_LOST |", "activate "},
      {"hidden alone", "| HIDDEN | SHOWN | HIDDEN |", "activate "},
      {"minimised twice", "| MINIMIZED | MINIMIZED |", "activate pause "},
      {"restored while active", "| RESTORED MAXIMIZED SHOWN |", "activate "},
      {"closed", "| CLOSE |", "activate deactivate "},
      {"quit", "| QUIT |", "activate deactivate "},
      {"closed while minimised", "| MINIMIZED | CLOSE |", "activate pause deactivate "},
      {"closed twice", "| CLOSE QUIT | |", "activate deactivate "},
      {"restored after closing", "| CLOSE | RESTORED SHOWN |", "activate deactivate "},
  };
  const std::map<std::string, Uint8> kinds = {
      {"SHOWN", SDL_WINDOWEVENT_SHOWN},           {"HIDDEN", SDL_WINDOWEVENT_HIDDEN},
      {"EXPOSED", SDL_WINDOWEVENT_EXPOSED},       {"MINIMIZED", SDL_WINDOWEVENT_MINIMIZED},
      {"MAXIMIZED", SDL_WINDOWEVENT_MAXIMIZED},   {"RESTORED", SDL_WINDOWEVENT_RESTORED},
      {"ENTER", SDL_WINDOWEVENT_ENTER},           {"LEAVE", SDL_WINDOWEVENT_LEAVE},
      {"FOCUS_LOST", SDL_WINDOWEVENT_FOCUS_LOST}, {"FOCUS_GAINED", SDL_WINDOWEVENT_FOCUS_GAINED},
      {"CLOSE", SDL_WINDOWEVENT_CLOSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessDriver d({}, clock);
    std::string got;
    d.app().activate.add(this, [&] { got += "activate "; });
    d.app().deactivate.add(this, [&] { got += "deactivate "; });
    d.app().pause.add(this, [&] { got += "pause "; });
    d.app().resume.add(this, [&] { got += "resume "; });
    d.app().setKeepAwake(true);
    std::istringstream words(c.events);
    for (std::string w; words >> w;) {
      if (w == "|") {
        d.step();
        continue;
      }
      SDL_Event e{};
      if (w == "QUIT") {
        e.type = SDL_QUIT;
      } else {
        ASSERT_TRUE(kinds.contains(w)) << w;
        e.type = SDL_WINDOWEVENT;
        e.window.event = kinds.at(w);
      }
      d.app().handleEvent(e);
    }
    EXPECT_EQ(got, c.log);
    const bool away = got.ends_with("deactivate ");
    const bool paused = got.ends_with("pause ");
    EXPECT_EQ(d.app().active(), !away);
    EXPECT_EQ(d.app().paused(), paused);
    EXPECT_EQ(d.app().exitRequested(), away) << "closing ends the run, nothing else does";
    EXPECT_EQ(d.app().screenKeptAwake(), !away && !paused) << "awake only while running";
    d.app().setKeepAwake(false);
    EXPECT_FALSE(d.app().screenKeptAwake());
  }
}

// The same mapping on its own, where the order against the first frame and
// the window's first showing matters.
TEST(LifeCycle, PausesOnlyOnceShownAndStartedAndGoesAwayOnlyWhenClosed) {
  using rt::app::LifeCycle;
  struct Case {
    const char* events;
    const char* changes;
  };
  const Case cases[] = {
      {"shown hidden shown focusGained start", "activate "},  // creation before the first frame
      {"start shown hidden shown focusGained", "activate "},  // or delivered in it
      {"start shown hidden minimized focusLost", "activate pause "},
      {"start shown minimized restored shown", "activate pause resume "},
      {"shown minimized start", "activate "},  // minimised before the frame loop ran
      {"start minimized shown", "activate "},  // minimised before it was ever shown
      {"start shown hidden hidden", "activate "},
      {"minimized restored shown", ""},  // nothing before the first frame
      {"start shown closed", "activate deactivate "},
      {"start shown minimized closed restored", "activate pause deactivate "},
      {"closed start", ""},  // closed before the first frame: nothing comes up
      {"start closed closed shown", "activate deactivate "},
  };
  const std::map<std::string, WindowEvent> kinds = {
      {"shown", WindowEvent::Shown},         {"hidden", WindowEvent::Hidden},
      {"minimized", WindowEvent::Minimized}, {"restored", WindowEvent::Restored},
      {"focusLost", WindowEvent::FocusLost}, {"focusGained", WindowEvent::FocusGained},
      {"closed", WindowEvent::Closed},
  };
  const std::map<LifeCycle::Change, std::string> names = {
      {LifeCycle::Change::None, ""},
      {LifeCycle::Change::Activate, "activate "},
      {LifeCycle::Change::Deactivate, "deactivate "},
      {LifeCycle::Change::Pause, "pause "},
      {LifeCycle::Change::Resume, "resume "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    LifeCycle life;
    std::string got;
    std::istringstream words(c.events);
    for (std::string w; words >> w;) got += names.at(w == "start" ? life.start() : life.window(kinds.at(w)));
    EXPECT_EQ(got, c.changes);
    EXPECT_EQ(life.paused(), got.ends_with("pause "));
    EXPECT_EQ(life.active(), !got.empty() && !got.ends_with("deactivate "));
  }
}

TEST_F(App, SdlEventsBecomeStageInput) {
  driver.step();
  logSignals();
  std::vector<KeyEvent> keys;
  app.keyDown.add(this, [&](KeyEvent k) { keys.push_back(k); });
  auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  auto key = [](SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  };
  app.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
  app.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
  app.handleEvent(window(SDL_WINDOWEVENT_RESTORED));
  app.handleEvent(key(SDLK_a, 0));
  app.handleEvent(key(SDLK_a, KMOD_LSHIFT));
  app.handleEvent(key(SDLK_LEFT, 0));
  app.handleEvent(key(SDLK_RETURN, 0));
  app.handleEvent(key(SDLK_7, 0));
  EXPECT_TRUE(keys.empty());  // nothing is delivered before the frame
  driver.step();
  EXPECT_EQ(log, "");  // a minimise and a restore: the application pauses and comes back
  EXPECT_EQ(keys, (std::vector<KeyEvent>{{'a', 65}, {'A', 65}, {0, 37}, {13, 13}, {'7', 55}}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  app.handleEvent(quit);
  EXPECT_TRUE(app.exitRequested());
  EXPECT_EQ(app.exitCode(), 0);
}

// A layer that takes presses left of x = 100 and records what it is given.
class FakeLayer : public rt::StageLayer {
 public:
  explicit FakeLayer(std::string name) : name_(std::move(name)) {}
  std::string* log = nullptr;
  double takeLeftOf = 100;
  std::uint32_t paint = 0;  // premultiplied pixel to put at (1, 1) on the first draw
  std::uint32_t seen = 0;   // what (1, 1) held when drawing was asked again
  int draws = 0;
  int width = 0, height = 0;

  // Claims only a press, and only when x is below takeLeftOf; moves, releases and leaves return
  // false. The names are indexed by the enum's value, so their order must match that of
  // PointerInput::Kind.
  bool pointer(const PointerInput& in) override {
    static const char* kinds[] = {"move", "down", "up", "leave"};
    if (log) *log += name_ + ":" + kinds[static_cast<int>(in.kind)] + " ";
    return in.kind == Kind::Down && in.x < takeLeftOf;
  }
  void resize(int w, int h) override {
    width = w;
    height = h;
  }
  // Paints on the first call only and returns true for it; later calls read the pixel back and
  // return false, leaving the buffer as it was. The stride is in bytes and a pixel takes four, so
  // stride / 4 + 1 is (1, 1): with a stride of 4096 that is index 1025.
  bool draw(std::uint32_t* pixels, int w, int, int stride) override {
    ++draws;
    std::uint32_t& p = pixels[static_cast<std::size_t>(stride / 4 + 1)];
    if (draws == 1) {
      p = paint;
      pixels[static_cast<std::size_t>(stride / 4 + 2)] = 0x80800000;  // half red, premultiplied
      // Holds only if resize() reached the layer before its first draw.
      EXPECT_EQ(w, width);
      return true;
    }
    seen = p;
    return false;
  }

 private:
  std::string name_;
};

TEST_F(App, PressesGoToTheLayersFirstAndOnlyUntakenOnesReachTheGpuList) {
  FakeLayer lower("lower"), upper("upper");
  lower.log = upper.log = &log;
  upper.takeLeftOf = 50;
  app.addLayer(&lower);
  app.addLayer(&upper);
  auto img = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::solid(1024, 683, 0xFF000000));
  app.gpu().root()->addChild(img);
  img->onTouch.add(this, [&](rt::gpu::TouchEvent& e) {
    if (auto* t = e.getTouch(*img))
      log += std::string("gpu:") + std::string(rt::gpu::phaseName(t->phase)) + " ";
  });
  driver.step();
  struct Case {
    double x;
    const char* expected;
  };
  const Case cases[] = {
      {20, "upper:down upper:up "},                                   // the top layer takes it
      {70, "upper:down lower:down lower:up "},                        // the lower layer does
      {300, "upper:down lower:down gpu:hover gpu:began gpu:ended "},  // nobody: the GPU list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    app.queuePointer({Kind::Down, c.x, 10});
    app.queuePointer({Kind::Up, c.x, 10});
    driver.step();
    EXPECT_EQ(log, c.expected);
    log.clear();
  }
  app.queuePointer({Kind::Move, 20, 10});  // moves reach everybody
  driver.step();
  EXPECT_EQ(log, "upper:move lower:move gpu:hover ");
  app.removeLayer(&upper);
  app.removeLayer(&lower);
}

TEST_F(App, LayersAreComposedAboveTheGpuListAndKeepTheirBuffer) {
  FakeLayer layer("layer");
  layer.paint = 0xFF00FF00;
  app.addLayer(&layer);
  auto back = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::solid(1024, 683, 0xFF0000FF));
  app.gpu().root()->addChild(back);
  driver.step();
  rt::gpu::Bitmap shot = driver.screenshot();
  EXPECT_EQ(shot.at(1, 1), 0xFF00FF00u);     // the layer's opaque pixel
  EXPECT_EQ(shot.at(5, 5), 0xFF0000FFu);     // the GPU list where the layer is clear
  const std::uint32_t half = shot.at(2, 1);  // half red over blue
  EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 127, 2);
  driver.step(2);
  EXPECT_EQ(layer.seen, 0xFF00FF00u);  // what it drew before is still there
  EXPECT_EQ(driver.screenshot().at(1, 1), 0xFF00FF00u);
  app.gpu().hide();  // the video screen hides the GPU layer
  driver.step();
  EXPECT_EQ(driver.screenshot().at(5, 5), 0xFF000000u);
  app.removeLayer(&layer);
}

// A layer that paints a pattern into given rectangles and tells them as
// its repaint; with no rectangles it tells a whole-stage repaint.
class RegionLayer : public rt::StageLayer {
 public:
  std::vector<rt::Rectangle> rects;  // where the next draw paints
  std::uint32_t shade = 0;           // a pattern seed, changed between draws
  bool changed = true;
  bool retell = false;  // the next draw paints nothing but tells a whole repaint

  bool pointer(const PointerInput&) override { return false; }
  void resize(int, int) override {}
  bool draw(std::uint32_t* pixels, int w, int h, int stride) override {
    if (retell) {
      retell = false;
      told_.clear();
      return true;
    }
    if (!changed) return false;
    changed = false;
    const std::vector<rt::Rectangle> whole{{0, 0, double(w), double(h)}};
    for (const rt::Rectangle& r : rects.empty() ? whole : rects)
      for (int y = std::max(0, int(r.y)); y < std::min(h, int(std::ceil(r.bottom()))); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(w, int(std::ceil(r.right()))); ++x)
          pixels[static_cast<std::size_t>(y) * (stride / 4) + x] = patternAt(x, y);
    told_ = rects;
    return true;
  }
  std::span<const rt::Rectangle> repainted() const override { return told_; }

 private:
  // Transparent, half-covered and opaque pixels; none at all for shade 0.
  std::uint32_t patternAt(int x, int y) const {
    if (shade == 0) return 0;
    const std::uint32_t a = ((x / 7 + y / 5 + shade) % 3) * 0x7F + ((x + y) % 3 == 0 ? 1 : 0);
    const std::uint32_t c = std::min<std::uint32_t>(a, (shade * 40 + x) & 0xFF);
    return a << 24 | c << 16 | (a / 2) << 8 | std::min(a, c / 3 + 10);
  }
  std::vector<rt::Rectangle> told_;
};

// A frame that repaints some rectangles of the layer shows what a
// whole-stage upload of the same buffer shows: the repainted parts new, the
// rest as before, and the layer's drawn part growing and shrinking with it.
TEST_F(App, ALayerUploadedWhereItRepaintedShowsWhatAWholeUploadShows) {
  struct Case {
    const char* name;
    std::uint32_t before;  // the first, whole picture (0: nothing drawn)
    std::vector<rt::Rectangle> repaint;
    std::uint32_t after;  // what the repaint paints (0: clears)
  };
  const Case cases[] = {
      {"none", 1, {}, 0},  // nothing repainted: the layer is not drawn again
      {"one corner", 1, {{0, 0, 40.5, 30.25}}, 2},
      {"two far apart", 2, {{3, 5, 20, 10}, {980.5, 650, 43.5, 33}}, 1},
      {"a corner onto an empty layer", 0, {{1000, 660, 24, 23}}, 2},
      {"clearing what was drawn", 1, {{0, 0, 1024, 683}}, 0},
      {"the whole stage", 1, {{0, 0, 1024, 683}}, 2},
  };
  auto back = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::solid(1024, 683, 0xFF2040A0));
  app.gpu().root()->addChild(back);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegionLayer layer;
    layer.shade = c.before;
    app.addLayer(&layer);
    driver.step();
    layer.rects = c.repaint;
    layer.shade = c.after;
    layer.changed = !c.repaint.empty();
    driver.step();
    const rt::gpu::Bitmap partial = driver.screenshot();
    layer.retell = true;  // the same buffer, uploaded whole
    driver.step();
    const rt::gpu::Bitmap whole = driver.screenshot();
    ASSERT_EQ(partial.pixels.size(), whole.pixels.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < whole.pixels.size(); ++i) differ += partial.pixels[i] != whole.pixels[i];
    EXPECT_EQ(differ, 0u);
    app.removeLayer(&layer);
  }
}

// The stage is cleared unless its first image covers it opaquely: either
// way nothing of the frame before shows through.
TEST_F(App, AFrameShowsNothingOfTheFrameBeforeWhetherOrNotItIsCleared) {
  struct Case {
    const char* name;
    double x, alpha;
    std::uint32_t argb;
  };
  const Case cases[] = {
      {"an opaque back over the stage", 0, 1, 0xFF2040A0},
      {"an opaque back a pixel short", 1, 1, 0xFF2040A0},
      {"a back at half alpha", 0, 0.5, 0xFF2040A0},
      {"a see-through back", 0, 1, 0x802040A0},
  };
  auto scene = [this](const Case& c) {
    app.gpu().root()->removeChildren();
    auto back = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::solid(1024, 683, c.argb));
    back->setX(c.x);
    back->setAlpha(c.alpha);
    app.gpu().root()->addChild(back);
    auto piece = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::solid(30, 20, 0x80FFFFFF));
    piece->setX(500);
    app.gpu().root()->addChild(piece);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // After a frame all green...
    app.gpu().root()->removeChildren();
    app.gpu().root()->addChild(
        std::make_shared<rt::gpu::Image>(rt::gpu::Texture::solid(1024, 683, 0xFF00FF00)));
    driver.step();
    scene(c);
    driver.step();
    const rt::gpu::Bitmap afterGreen = driver.screenshot();
    // ... and after one that was cleared to black.
    app.gpu().hide();
    driver.step();
    app.gpu().show();
    driver.step();
    const rt::gpu::Bitmap afterBlack = driver.screenshot();
    std::size_t differ = 0;
    for (std::size_t i = 0; i < afterBlack.pixels.size(); ++i)
      differ += afterGreen.pixels[i] != afterBlack.pixels[i];
    EXPECT_EQ(differ, 0u);
    EXPECT_NE(afterBlack.at(10, 10), 0xFF000000u);  // the back is drawn
  }
}

// A scripted run that pictures only some of its steps.
class AppDrawWhenRead : public zmtest::CoreFixture {
 protected:
  static rt::app::HeadlessOptions drawnWhenRead() {
    rt::app::HeadlessOptions options;
    options.drawWhenRead = true;
    return options;
  }
  HeadlessDriver driver{drawnWhenRead(), clock};
};

TEST_F(AppDrawWhenRead, FramesRunUndrawnAndAScreenshotDrawsTheStageAsItIsNow) {
  FakeLayer layer("layer");
  layer.paint = 0xFF00FF00;
  driver.app().addLayer(&layer);
  auto back = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::solid(1024, 683, 0xFF0000FF));
  driver.gpu().root()->addChild(back);
  int frames = 0;
  driver.app().beforeFrame.add(&frames, [&frames] { ++frames; });
  driver.step(5);
  EXPECT_EQ(frames, 5);       // the frames ran
  EXPECT_EQ(layer.draws, 0);  // but nothing was drawn
  EXPECT_EQ(driver.screenshot().at(5, 5), 0xFF0000FFu);
  EXPECT_EQ(layer.draws, 1);
  back->setVisible(false);  // a change after the last picture shows in the next one
  driver.step();
  EXPECT_EQ(driver.screenshot().at(5, 5), 0xFF000000u);
  EXPECT_EQ(driver.screenshot().at(1, 1), 0xFF00FF00u);
  driver.app().beforeFrame.remove(&frames);
  driver.app().removeLayer(&layer);
}

TEST_F(App, AResizeReachesTheStageTheLayersAndTheGpuList) {
  FakeLayer layer("layer");
  app.addLayer(&layer);
  driver.step();
  logSignals();
  app.queueResize(800, 600);
  driver.step();
  // A resize after the first frame comes without another activation.
  EXPECT_EQ(log, "resize ");
  EXPECT_EQ(app.width(), 800);
  EXPECT_EQ(layer.width, 800);
  EXPECT_EQ(layer.height, 600);
  EXPECT_EQ(app.gpu().viewport(), (rt::Rectangle{0, 0, 800, 600}));
  EXPECT_EQ(driver.screenshot().width, 800);
  // Once the game places the viewport, a resize leaves it to the game.
  app.gpu().setViewport({10, 0, 780, 600});
  app.queueResize(1000, 600);
  driver.step();
  EXPECT_EQ(app.gpu().viewport().x, 10);
  app.removeLayer(&layer);
}

TEST_F(App, KeysAndExitAndBrowser) {
  std::string typed;
  app.keyDown.add(this, [&](KeyEvent k) { typed += static_cast<char>(k.charCode); });
  driver.type("lunqmaw2");
  driver.key({0, 37});
  driver.step();
  // The left arrow has character code 0 and adds a real NUL, so nine characters are expected.
  // Adding the char '\0' keeps it, while a "\0" literal would append nothing.
  EXPECT_EQ(typed, std::string("lunqmaw2") + '\0');

  std::vector<std::string> launched;
  // Takes the place of the real launcher, so no browser is started and the arguments can be
  // inspected.
  app.setLauncher([&](const std::vector<std::string>& argv) {
    launched = argv;
    return true;
  });
  EXPECT_TRUE(app.openUrl("https://example.org/a?b=c"));
  EXPECT_EQ(launched, (std::vector<std::string>{"xdg-open", "https://example.org/a?b=c"}));
  EXPECT_FALSE(app.openUrl("file:///etc/passwd"));

  app.exit(3);
  EXPECT_TRUE(app.exitRequested());
  EXPECT_EQ(app.exitCode(), 3);
}

// Logs every pointer event and key-down it is given with the frame it
// came in, pointers in stage pixels.
struct InputLog : rt::StageLayer {
  rt::app::Application* app = nullptr;
  std::string log;
  bool pointer(const PointerInput& in) override {
    static const char* kinds[] = {"move", "down", "up", "leave"};
    std::ostringstream line;
    line << app->frames() << ":" << kinds[static_cast<int>(in.kind)] << "(" << in.x << "," << in.y << ") ";
    log += line.str();
    return false;
  }
  void resize(int, int) override {}
  bool draw(std::uint32_t*, int, int, int) override { return false; }
};

class AppRecording : public zmtest::CoreFixture {};

TEST_F(AppRecording, ARecordedRunPlayedFromItsScriptGivesTheSameInputAtTheSameFrames) {
  auto run = [&](auto&& give) {
    rt::app::HeadlessOptions options;
    options.recordInput = true;
    HeadlessDriver d(options, clock);
    InputLog layer;
    layer.app = &d.app();
    d.app().addLayer(&layer);
    d.app().keyDown.add(this, [&](KeyEvent k) {
      layer.log += std::to_string(d.app().frames()) + ":key" + std::to_string(k.keyCode) + " ";
    });
    give(d);
    d.app().keyDown.remove(this);
    d.app().removeLayer(&layer);
    return std::pair{layer.log, d.recordedInput()};
  };
  // A tap, a drag at fractional places, a leave and keys, frames apart.
  const auto [given, recorded] = run([](HeadlessDriver& d) {
    d.tap(-100.25, 40);
    d.step(3);
    d.pointerDown(0.1, -341.5);
    d.step();
    d.pointerMove(7.3, 1e-7);
    d.pointerUp(7.3, 1e-7);
    d.step(2);
    d.pointerLeave();
    d.type("a;");
    KeyEvent escape;
    ASSERT_TRUE(rt::app::keyEventForName("Escape", escape));
    d.key(escape);
    d.step(4);
  });
  ASSERT_FALSE(given.empty());
  const std::string script = rt::app::writeInputScript(recorded);
  std::string error;
  auto events = rt::app::parseInputScript(script, "recorded.txt", error);
  ASSERT_TRUE(events) << error << "\n" << script;
  const auto [played, none] = run([&](HeadlessDriver& d) {
    d.play(*events);
    d.step(10);
  });
  EXPECT_TRUE(none.empty()) << "played events are not recorded";
  EXPECT_EQ(played, given) << script;
}

TEST(AppDesign, DesignCoordinatesFitTheStage) {
  struct Case {
    int w, h;
    rt::Point design, stage;
  };
  // The design origin is the middle of the stage, and the scale is the smaller of w / 1024 and h /
  // 683. For 1280x720 these are 1.25 and about 1.054, so x = 512 lands at 640 + 512 * 720 / 683,
  // about 1179.7. For 1024x768 the width gives 1, so y = 384 lands at 384 + 384 = 768.
  const Case cases[] = {
      {1024, 683, {0, 0}, {512, 341.5}},
      {1024, 683, {-512, -341.5}, {0, 0}},
      {2048, 1366, {100, 10}, {1024 + 200, 683 + 20}},
      {1280, 720, {512, 0}, {640 + 512 * 720.0 / 683, 360}},  // wider: the height fits
      {1024, 768, {0, 384}, {512, 768}},                      // taller: the width fits
  };
  for (const Case& c : cases) {
    auto clock = std::make_shared<rt::ManualClock>();
    rt::setClock(clock);
    HeadlessDriver d({c.w, c.h}, clock);
    const rt::Point p = d.designToStage(c.design);
    EXPECT_NEAR(p.x, c.stage.x, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(p.y, c.stage.y, 1e-9) << c.w << "x" << c.h;
  }
  // Uninstalls the last case's clock so that it does not stay in force for later tests.
  rt::setClock(nullptr);
}

}  // namespace
