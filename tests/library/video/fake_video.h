#pragma once
// Fakes of the video runtime for the player and the video screen: streams
// that log what they are told and report what the test says, a hardware
// plane that logs its viewports, and a fixture with a 1280 × 800 stage
// scaled by a real ResizableStage and a factory handing out fake streams.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/resize/resizable_stage.h"
#include "runtime/display/stage.h"
#include "runtime/video/video.h"
#include "tests/support/test_support.h"

namespace zmtest {

class FakeVideoStream final : public rt::video::Stream {
 public:
  void play(const std::string& path) override { calls.push_back("play " + path); }
  void playBytes(std::vector<std::uint8_t> bytes) override {
    calls.push_back("playBytes " + std::string(bytes.begin(), bytes.end()));
  }
  void pause() override { calls.push_back("pause"); }
  void resume() override { calls.push_back("resume"); }
  void seek(double s) override { calls.push_back("seek " + std::to_string(static_cast<int>(s))); }
  void close() override {
    calls.push_back("close");
    picture.clear();
    w = h = 0;
  }
  double time() const override { return now; }
  double duration() const override { return length; }
  std::span<const std::uint32_t> pixels() const override { return picture; }
  int width() const override { return w; }
  int height() const override { return h; }

  // What the real stream would send during a frame.
  void report(rt::video::Status s, std::string message = "fake") { onStatus.dispatch({s, std::move(message)}); }
  void metadata(double seconds) {
    length = seconds;
    onMetadata.dispatch({seconds, 16, 9, 30});
  }
  void showPicture(int width, int height, std::uint32_t argb) {
    w = width;
    h = height;
    picture.assign(static_cast<std::size_t>(width * height), argb);
    onFrame.dispatch();
  }
  bool closed() const { return !calls.empty() && calls.back() == "close"; }

  std::vector<std::string> calls;
  double now = 0, length = 0;
  std::vector<std::uint32_t> picture;
  int w = 0, h = 0;
};

class FakePlane final : public rt::video::Plane {
 public:
  void setViewport(const rt::Rectangle& r) override { viewports.push_back(r); }
  void attach(std::shared_ptr<rt::video::Stream> s) override { attached = std::move(s); }
  std::vector<rt::Rectangle> viewports;
  std::shared_ptr<rt::video::Stream> attached;
};

class FakeStageHost final : public ResizableStage::Host {
 public:
  FakeStageHost(int w, int h) : width(w), height(h) {}
  int stageWidth() const override { return width; }
  int stageHeight() const override { return height; }
  rt::Signal<>& stageResized() override { return resized; }
  void resizeTo(int w, int h) {
    width = w;
    height = h;
    resized.dispatch();
  }
  int width, height;
  rt::Signal<> resized;
};

// A vector stage of the host's size with the game's scaling (designed
// 1024 × 683, at most 1024 × 768) and fake streams.
class VideoFixture : public CoreFixture {
 protected:
  explicit VideoFixture(int width = 1280, int height = 800) : host(width, height) {
    rt::display::resetDisplayServices();
    ResizableStage::resetStatics();
    stage = rt::display::Stage::create(width, height);
    scaling = ResizableStage::create(host, 1024, 683, 1024, 768);
    rt::video::setStreamFactory([this] {
      auto s = std::make_shared<FakeVideoStream>();
      streams.push_back(s);
      return s;
    });
  }
  ~VideoFixture() override {
    rt::video::setStreamFactory({});
    rt::video::setPlanes({});
    scaling.reset();
    stage.reset();
    ResizableStage::resetStatics();
    rt::display::resetDisplayServices();
  }

  // A new layer like the game's: origin at the stage centre, one unit a
  // design unit.
  std::shared_ptr<rt::display::Sprite> designLayer() {
    auto layer = rt::display::Sprite::create();
    placeAsDesignLayer(layer);
    return layer;
  }
  // Puts `layer` on the stage the way the entry object places the screen
  // layers, and keeps it so after every stage resize.
  void placeAsDesignLayer(const std::shared_ptr<rt::display::Sprite>& layer) {
    stage->addChild(layer);
    auto place = [this, weak = std::weak_ptr<rt::display::Sprite>(layer)] {
      auto l = weak.lock();
      if (!l) return;
      l->setX(host.width / 2.0);
      l->setY(host.height / 2.0);
      l->setScaleX(ResizableStage::scale);
      l->setScaleY(ResizableStage::scale);
    };
    place();
    ResizableStage::resize.add(std::move(place));
  }

  FakeStageHost host;
  std::shared_ptr<rt::display::Stage> stage;
  std::shared_ptr<ResizableStage> scaling;
  std::vector<std::shared_ptr<FakeVideoStream>> streams;
};

}  // namespace zmtest
