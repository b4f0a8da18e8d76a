#pragma once
// The video screen's fixture: a headless application (for the GPU list), a
// scaled vector stage with the screen layers placed as the entry object
// places them, a manager whose first screen is a recording vector screen,
// the bars switched through the real stage scaling, and fake streams.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/screens/video/video_screen.h"
#include "library/screens/screen_manager.h"
#include "library/utils/key_log.h"
#include "runtime/app/headless.h"
#include "runtime/app/keys.h"
#include "tests/library/screens/screen_fixture.h"
#include "tests/library/video/fake_video.h"

namespace zmtest {

class VideoScreenFixture : public VideoFixture {
 protected:
  explicit VideoScreenFixture(int width = 1280, int height = 800)
      : VideoFixture(width, height), driver({width, height}, clock) {
    VideoScreen::resetStatics();
    VideoScreen::videoSource = "assets-vid-flv/";
    VideoScreen::videoExtension = ".flv";
    KeyLog::reset();
    VectorScreen::showHideBlackBars = [this](bool on) { scaling->setShowBlackBars(on); };
    loader.immediate = true;
    manager = std::make_unique<ScreenManager>(loader.function());
    placeAsDesignLayer(manager->display().vectorContainer);
    rt::frameLoop().step();
    manager->pushScreen(first);
    log.lines.clear();
  }
  ~VideoScreenFixture() override {
    manager.reset();
    VideoScreen::resetStatics();
    VectorScreen::showHideBlackBars = nullptr;
    KeyLog::reset();
  }

  // Frames of 1/30 s until `ms` after the fixture was made; the last one
  // lands on it exactly.
  void until(double ms) {
    while (elapsed < ms) {
      const double step = std::min(rt::FRAME_MS, ms - elapsed);
      elapsed += step;
      runFrames(1, step);
    }
  }
  void type(const std::string& text) {
    for (char c : text) KeyLog::keyDown(rt::app::keyEventForChar(c));
  }

  bool gpuShown() { return driver.gpu().shown(); }
  bool barsShown() const { return scaling->showBlackBars(); }
  bool playerOnBackLayer() const {
    const auto& p = VideoScreen::stageVideoPlayer();
    return p && p->parent() == manager->display().vectorBack.get();
  }
  std::vector<std::string> stackNames() const {
    std::vector<std::string> out;
    for (const auto& s : manager->screenStack()) out.push_back(s->traceName());
    return out;
  }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : log.lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  bool logged(const std::string& prefix) const { return count(prefix) > 0; }

  rt::app::HeadlessDriver driver;
  HookLog log;
  ManualListLoader loader;
  std::unique_ptr<ScreenManager> manager;
  std::shared_ptr<VScreen> first = std::make_shared<VScreen>("first", log, std::vector<std::string>{});
  double elapsed = 0;
};

}  // namespace zmtest
