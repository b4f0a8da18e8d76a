#pragma once
// Shared helpers of the screen tests: a hook log, recording screens on both
// display lists, an asset-list loader the test completes by hand, and a
// fixture with a manager on the manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/screens/screen_manager.h"
#include "library/screens/screens/gpu_screen.h"
#include "library/screens/screens/vector_screen.h"
#include "library/screens/transitions/fade_out_in_cover_gpu.h"
#include "runtime/display/stage.h"
#include "tests/support/test_support.h"

namespace zmtest {

// Lines of what happened, in order. A line equal to the last one is kept
// once, so a run of per-step calls shows as one line.
struct HookLog {
  std::vector<std::string> lines;
  void add(const std::string& line) {
    if (collapseRepeats && !lines.empty() && lines.back() == line) return;
    lines.push_back(line);
  }
  bool collapseRepeats = true;
};

inline std::string nameOf(const std::shared_ptr<AbstractScreen>& s) { return s ? s->traceName() : ""; }

// A screen that logs every hook as "name.hook(argument)", with " +run" when
// it is running at the call and " -mgr" when it has no manager. enterStart
// and enterFinish also give the manager's operation (" op=1").
template <class Base>
class Recording : public Base {
 public:
  using Ptr = AbstractScreen::Ptr;

  Recording(std::string name, HookLog& log, std::vector<std::string> assetNames = {})
      : assets(std::move(assetNames)), name_(std::move(name)), log_(log) {
    this->shouldLoad = !this->assets.empty();
  }

  std::string traceName() const override { return name_; }

  void load() override {
    note("load");
    for (const auto& a : assets) this->_assetsToLoad[a] = "files/" + a;
    Base::load();
  }
  void unload() override {
    note("unload");
    Base::unload();
  }
  void enterStart(const Ptr& old) override {
    note("enterStart(" + nameOf(old) + ")" + op());
    Base::enterStart(old);
    act("enterStart");
  }
  void enterFinish(const Ptr& old) override {
    note("enterFinish(" + nameOf(old) + ")" + op());
    Base::enterFinish(old);
    act("enterFinish");
  }
  void exitStart(const Ptr& next) override {
    note("exitStart(" + nameOf(next) + ")");
    Base::exitStart(next);
    act("exitStart");
  }
  void exitFinish(const Ptr& next) override {
    note("exitFinish(" + nameOf(next) + ")");
    Base::exitFinish(next);
    act("exitFinish");
  }
  void addToDisplay(bool top) override {
    note(top ? "add" : "addBottom");
    Base::addToDisplay(top);
  }
  void removeFromDisplay() override {
    note("remove");
    Base::removeFromDisplay();
  }
  void transitionUpdate() override { note("step"); }
  void update() override {
    if (logUpdates) note("update");
  }

  // Sets runInBackground in exitStart, as a screen does that stays loaded
  // while the next one covers it.
  void keepLoadedWhenCovered() {
    onHook = [this](const std::string& hook) {
      if (hook == "exitStart") this->runInBackground = true;
    };
  }

  // Runs inside a hook, after the base hook, with the hook's name.
  std::function<void(const std::string& hook)> onHook;
  std::vector<std::string> assets;
  bool logUpdates = false;

  using Base::getLoadedBitmap;
  using Base::getLoadedBitmapData;
  using Base::getLoadedMovie;
  using Base::returnLoadedMovie;

 private:
  void note(const std::string& hook) {
    std::string line = name_ + "." + hook;
    if (this->isRunning) line += " +run";
    if (!this->screenManager) line += " -mgr";
    log_.add(line);
  }
  std::string op() const {
    return this->screenManager ? " op=" + std::to_string(this->screenManager->currentOperation()) : "";
  }
  void act(const std::string& hook) {
    if (onHook) onHook(hook);
  }

  std::string name_;
  HookLog& log_;
};

using VScreen = Recording<VectorScreen>;
using GScreen = Recording<GpuScreen>;

// An asset-list loader that keeps each request until the test completes it,
// or completes it within the call when `immediate` is set. Each loaded name
// gets an empty loader.
class ManualListLoader {
 public:
  struct Request {
    AbstractScreen::AssetList list;
    std::function<void(AbstractScreen::LoadedAssets)> done;
  };

  ScreenManager::AssetListLoader function() {
    return [this](const AbstractScreen::AssetList& list,
                  std::function<void(AbstractScreen::LoadedAssets)> done) {
      if (immediate) {
        done(loadersFor(list));
        return;
      }
      pending.push_back({list, std::move(done)});
    };
  }

  // Completes the oldest request (false when there is none).
  bool completeNext() {
    if (pending.empty()) return false;
    Request r = std::move(pending.front());
    pending.erase(pending.begin());
    r.done(loadersFor(r.list));
    return true;
  }

  static AbstractScreen::LoadedAssets loadersFor(const AbstractScreen::AssetList& list) {
    AbstractScreen::LoadedAssets out;
    for (const auto& [name, path] : list) out[name] = rt::display::Loader::create();
    return out;
  }

  bool immediate = false;
  std::vector<Request> pending;
};

// A manager on the manual clock, with screens sized 1000 x 600 and the
// statics of the screen classes fresh for each test.
class ScreenFixture : public CoreFixture {
 protected:
  ScreenFixture() {
    rt::display::resetDisplayServices();
    ScreenManager::screenWidth = 1000;
    ScreenManager::screenHeight = 600;
    VectorScreen::showHideBlackBars = nullptr;
    FadeOutInCoverGpu::resetSharedCover();
    manager = std::make_unique<ScreenManager>(loader.function());
    manager->onSwapStart.add(this, [this] { log.add("swapStart"); });
    manager->onSwapFinish.add(this, [this] { log.add("swapFinish"); });
    rt::frameLoop().step();  // the first frame has no step; later ones do
  }
  ~ScreenFixture() override {
    manager.reset();
    VectorScreen::showHideBlackBars = nullptr;
    FadeOutInCoverGpu::resetSharedCover();
    ScreenManager::screenWidth = 1024;
    ScreenManager::screenHeight = 683;
    rt::display::resetDisplayServices();
  }

  template <class T = VScreen>
  std::shared_ptr<T> screen(const std::string& name, std::vector<std::string> assets = {"art"}) {
    return std::make_shared<T>(name, log, std::move(assets));
  }

  // Shows a first screen and forgets its log lines.
  void showFirst(const std::shared_ptr<AbstractScreen>& s) {
    const bool was = loader.immediate;
    loader.immediate = true;
    manager->pushScreen(s);
    loader.immediate = was;
    log.lines.clear();
  }

  std::vector<std::string> stackNames() const {
    std::vector<std::string> out;
    for (const auto& s : manager->screenStack()) out.push_back(s->traceName());
    return out;
  }

  HookLog log;
  ManualListLoader loader;
  std::unique_ptr<ScreenManager> manager;
};

}  // namespace zmtest
