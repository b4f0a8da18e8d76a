#pragma once
// The opening's fixture: the title's (the real tables with a plain Dock, the
// effects, music and ambience tracks, a GPU stage with the manager's GPU
// layers), a scaled stage for the video player, fake video streams, and the
// backdrop's atlas: six textures of distinct colours, the five front layers
// 2240 units wide.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/game_screens.h"
#include "game/screens/cutscenes/chapter1_video_screen.h"
#include "game/screens/cutscenes/rarad_intro_screen.h"
#include "game/screens/cutscenes/rarad_loop.h"
#include "library/utils/omni_tick.h"
#include "tests/game/title/title_fixture.h"
#include "tests/library/video/fake_video.h"

namespace zmtest {

class OpeningFixture : public TitleFixture {
 protected:
  static constexpr int kLayerWidth = 1600;

  OpeningFixture() {
    OmniTick::reset();
    GameScreens::reset();
    ResizableStage::scale = 1;
    ResizableStage::stageArea = {0, 0, kWidth, kHeight};
    VideoScreen::videoSource = "assets-vid-flv/";
    VideoScreen::videoExtension = ".flv";
    std::vector<titletest::Texture> textures{{RaradLoop::layerTexture(1), 64, 32, 0xFF203060}};
    for (int n = 2; n <= RaradLoop::LAYER_COUNT; ++n)
      textures.push_back({RaradLoop::layerTexture(n), kLayerWidth, 8, 0xFF000000u | (0x203000u * n)});
    std::map<std::string, std::string> files;
    titletest::atlasFiles(RaradLoop::ATLAS_PATH, textures, files);
    for (auto& [path, bytes] : files) assets->files[path] = bytes;
    rt::video::setStreamFactory([this] {
      auto s = std::make_shared<FakeVideoStream>();
      streams.push_back(s);
      return s;
    });
  }
  ~OpeningFixture() override {
    manager.reset();
    rt::video::setStreamFactory({});
    VideoScreen::resetStatics();
    GameScreens::reset();
    OmniTick::reset();
  }

  // One backdrop tick, as the frame loop's tick phase gives it.
  static void tick(int n = 1) {
    for (int i = 0; i < n; ++i) OmniTick::tick().onTick.dispatch();
  }
  // Frames until `done` holds; false after `most`.
  bool until(const std::function<bool()>& done, int most = 400) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      runFrames(1);
    }
    return done();
  }
  bool settledOn(const std::shared_ptr<AbstractScreen>& screen) const {
    return manager->currentScreen() == screen && manager->currentOperation() == ScreenManager::NONE;
  }
  template <class S>
  std::shared_ptr<S> top() const {
    return manager->currentOperation() == ScreenManager::NONE
               ? std::dynamic_pointer_cast<S>(manager->currentScreen())
               : nullptr;
  }
  std::shared_ptr<AbstractScreen> dock() const {
    const auto area = GameData::areaList ? GameData::areaList->byID(ZMAreas::ID_AREA_A_Dock) : nullptr;
    return area ? area->screen : nullptr;
  }

  std::vector<std::shared_ptr<FakeVideoStream>> streams;
};

}  // namespace zmtest
