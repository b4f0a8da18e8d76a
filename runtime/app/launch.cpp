#include "runtime/app/launch.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "runtime/app/headless.h"
#include "runtime/core/random.h"
#include "runtime/files/files.h"

namespace rt::app {
namespace {

int fail(const LaunchInfo& info, const std::string& message, int code) {
  std::fprintf(stderr, "%s: %s\n", info.program.c_str(), message.c_str());
  return code;
}

// The script is whatever file the person running the program names, but
// only a regular file within the cap: a FIFO or a device would block the
// game or never end, and a folder is no script.
bool readText(const std::string& path, std::string& out, std::string& error) {
  auto read = files::readPath(path, files::capFor(files::Kind::InputScript));
  if (!read) {
    error = "cannot read " + read.error;
    return false;
  }
  out.assign(read.bytes.begin(), read.bytes.end());
  return true;
}

// Blocks of a quarter megabyte and more (pictures, stage buffers, decoded
// sound) get pages of their own, handed back to the system when freed.
// Left alone, the C library raises that limit each time such a block is
// freed, so later pictures land in its heap, whose freed pages it keeps: a
// session played through then holds several megabytes more than it uses.
void keepLargeBlocksApart() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace

int launch(const CommandLine& cl, const LaunchInfo& info,
           const std::function<void(Application&, ExpansionFiles&)>& start) {
  keepLargeBlocksApart();
  const char* setting = info.assetSetting.empty() ? nullptr : std::getenv(info.assetSetting.c_str());
  ExpansionFiles files(
      ExpansionFiles::resolveMainRoot(cl.assets ? std::optional<std::string_view>(*cl.assets) : std::nullopt,
                                      setting, Application::locateInstallDirectory()));
  if (files.mountRoot().empty())
    return fail(
        info, "no asset tree at \"" + files.mainRoot().string() + "\" (give its directory with --assets DIR)",
        EXIT_FAILED);

  std::vector<ScriptEvent> script;
  if (cl.input) {
    std::string text, error;
    if (!readText(*cl.input, text, error)) return fail(info, error, EXIT_FAILED);
    auto parsed = parseInputScript(text, *cl.input, error);
    if (!parsed) return fail(info, error, EXIT_FAILED);
    script = std::move(*parsed);
  }

  // Before the game starts: it draws from the program's randomness at once.
  if (cl.seed) rt::random().seed(*cl.seed);

  std::string error;
  if (cl.headless) {
    HeadlessOptions o;
    o.width = cl.width;
    o.height = cl.height;
    o.appName = info.appName;
    std::unique_ptr<HeadlessDriver> driver;
    try {
      driver = std::make_unique<HeadlessDriver>(o);
    } catch (const std::exception& e) {
      return fail(info, e.what(), EXIT_FAILED);
    }
    driver->play(std::move(script));
    if (start) start(driver->app(), files);
    for (long f = 0; f < *cl.frames && !driver->app().exitRequested(); ++f) driver->step();
    if (cl.screenshot && !driver->saveScreenshot(*cl.screenshot, error))
      return fail(info, error, EXIT_FAILED);
    return driver->app().exitCode();
  }

  Options o;
  o.width = cl.width;
  o.height = cl.height;
  o.fullscreen = cl.fullscreen;
  o.title = info.title;
  o.appName = info.appName;
  auto app = Application::create(o, error);
  if (!app) return fail(info, error, EXIT_FAILED);
  app->play(std::move(script));
  if (start) start(*app, files);
  const int code = app->run(cl.frames ? *cl.frames : -1);
  if (cl.screenshot) {
    gpu::Bitmap shot;
    if (!app->readComposed(shot) || !gpu::writePng(*cl.screenshot, shot, error))
      return fail(info, error.empty() ? "no frame to save" : error, EXIT_FAILED);
  }
  return code;
}

int launchMain(int argc, char** argv, const LaunchInfo& info,
               const std::function<void(Application&, ExpansionFiles&)>& start) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string error;
  const auto cl = parseCommandLine(args, error);
  if (!cl) return fail(info, error, EXIT_BAD_FLAG);
  if (cl->help) {
    std::fputs(usage(info.program, info.assetSetting).c_str(), stdout);
    return 0;
  }
  return launch(*cl, info, start);
}

}  // namespace rt::app
