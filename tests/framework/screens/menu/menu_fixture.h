#pragma once
// The menu screens' fixture: a 1024 x 768 vector stage at scale 1 with the
// screen layers centred on it (one design unit a pixel), a manager that
// loads through AssetManager from movie files held in memory, an effects
// track whose ids name their files ("sfx/5"), and the menu statics fresh for
// each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/area/area_screen.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/resize/resizable_stage.h"
#include "library/screens/screen_manager.h"
#include "runtime/display/stage.h"
#include "tests/library/audio/audio_fixture.h"
#include "tests/library/screens/screen_fixture.h"

namespace zmtest {

// The fixture movies of the menus and widgets, under "movies/".
inline const std::string kMenuMovieData = ZM_SOURCE_DIR "/tests/framework/screens/menu/data";
inline const std::string kUiMovieData = ZM_SOURCE_DIR "/tests/framework/ui/data";

// An area screen that does none of an area's own work: only what its bases
// do, so a menu can leave for it.
class BareArea : public AreaScreen {
 public:
  BareArea() { shouldLoad = false; }
  std::string traceName() const override { return "area"; }
  void load() override { GpuScreen::load(); }
  void unload() override { GpuScreen::unload(); }
  void enterStart(const Ptr& old) override { GpuScreen::enterStart(old); }
  void enterFinish(const Ptr& old) override { GpuScreen::enterFinish(old); }
  void exitStart(const Ptr& next) override { GpuScreen::exitStart(next); }
  void exitFinish(const Ptr& next) override { GpuScreen::exitFinish(next); }
  void addToDisplay(bool top) override { GpuScreen::addToDisplay(top); }
  void removeFromDisplay() override { GpuScreen::removeFromDisplay(); }
  void update() override {}
};

class MenuFixture : public CoreFixture {
 protected:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  MenuFixture() {
    rt::display::resetDisplayServices();
    Audio::reset();
    AbstractMenuScreen::resetStatics();
    ResizableStage::resetStatics();
    ResizableStage::viewport = {-kWidth / 2.0, -kHeight / 2.0, kWidth, kHeight};
    ScreenManager::screenWidth = kWidth;
    ScreenManager::screenHeight = kHeight;
    VectorScreen::showHideBlackBars = nullptr;
    FadeOutInCoverGpu::resetSharedCover();
    addMovies(kMenuMovieData);
    addMovies(kUiMovieData);
    AssetManager::setAssetSource(assets);
    for (unsigned id = 1; id <= 46; ++id) {
      const std::string path = "sfx/" + std::to_string(id);
      sfxList->addAudioFile(id, path);
      assets->add(path);
    }
    Audio::sfx = std::make_shared<AudioTrack>(sfxList);
    stage = rt::display::Stage::create(kWidth, kHeight);
    manager = std::make_unique<ScreenManager>(
        [](const AbstractScreen::AssetList& list, std::function<void(AbstractScreen::LoadedAssets)> done) {
          AssetManager::loadImageList(list, std::move(done));
        });
    const auto& container = manager->display().vectorContainer;
    container->setX(kWidth / 2.0);
    container->setY(kHeight / 2.0);
    stage->addChild(container);
    rt::frameLoop().step();  // the first frame has no step
  }
  ~MenuFixture() override {
    manager.reset();
    stage.reset();
    AbstractMenuScreen::resetStatics();
    AbstractMenuScreen::isCheating = false;
    AssetManager::setAssetSource(nullptr);
    Audio::reset();
    ResizableStage::resetStatics();
    ScreenManager::screenWidth = 1024;
    ScreenManager::screenHeight = 683;
    FadeOutInCoverGpu::resetSharedCover();
    rt::display::resetDisplayServices();
  }

  // Every movie file below dir/movies, under its path from dir.
  void addMovies(const std::string& dir) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir + "/movies")) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      assets->files[std::filesystem::relative(entry.path(), dir).generic_string()] = text.str();
    }
  }

  // Shows a first screen that is not a menu, without a transition.
  void showBase() {
    manager->pushScreen(base);
    settle();
  }
  // Frames until no swap is under way (loads and transitions done).
  void settle(int most = 120) {
    runFrames(1);
    for (int i = 0; i < most && manager->currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
  }

  // A tap on the shared back button and what follows it: the 80 ms wait,
  // then the swap.
  void goBack() {
    tap(*AbstractMenuScreen::backButton());
    runFrames(3);
    settle();
  }

  // The effect ids played so far, in order.
  std::vector<unsigned> effects() const {
    std::vector<unsigned> out;
    for (const auto& p : sound.mixer->plays) {
      const std::string text = p->soundText();
      if (text.rfind("sfx/", 0) == 0) out.push_back(static_cast<unsigned>(std::stoul(text.substr(4))));
    }
    return out;
  }

  // Frames with the fades stepped, as the entry steps them.
  void fadeFrames(int n) {
    for (int i = 0; i < n; ++i) {
      Audio::update();
      runFrames(1);
    }
  }
  // The channels that played a file, in order.
  std::vector<std::shared_ptr<FakeChannel>> playsOf(const std::string& file) const {
    std::vector<std::shared_ptr<FakeChannel>> out;
    for (const auto& p : sound.mixer->plays)
      if (p->soundText() == file) out.push_back(p);
    return out;
  }

  // The middle of an object, in stage pixels.
  static rt::Point centreOf(const rt::display::DisplayObject& object) {
    const rt::Rectangle b = object.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void pointer(rt::PointerInput::Kind kind, rt::Point at) { stage->pointer({kind, at.x, at.y}); }
  void press(rt::Point at) { pointer(rt::PointerInput::Kind::Down, at); }
  void release(rt::Point at) { pointer(rt::PointerInput::Kind::Up, at); }
  void tap(rt::Point at) {
    press(at);
    release(at);
  }
  void tap(const rt::display::DisplayObject& object) { tap(centreOf(object)); }

  // A design point on the stage (the layers are centred at scale 1).
  static rt::Point stagePoint(double x, double y) { return {x + kWidth / 2.0, y + kHeight / 2.0}; }

  std::vector<std::string> stackNames() const {
    std::vector<std::string> out;
    for (const auto& s : manager->screenStack()) out.push_back(s->traceName());
    return out;
  }

  FakeSoundService sound;
  std::shared_ptr<MemoryAssetSource> assets = std::make_shared<MemoryAssetSource>();
  std::shared_ptr<TestAudioList> sfxList = std::make_shared<TestAudioList>();
  std::shared_ptr<rt::display::Stage> stage;
  std::unique_ptr<ScreenManager> manager;
  HookLog log;
  std::shared_ptr<VScreen> base = std::make_shared<VScreen>("base", log, std::vector<std::string>{});
};

}  // namespace zmtest
