/*
 * Gives each test a fresh 200 by 100 stage and replaces the global mixer and sound factory. A
 * sound that display code asks for is built by the factory as a ClipSound, handed to
 * ClipMixer::play and logged in plays with its channel, which the test can go on watching. Tests
 * drive the stage through the pointer helpers and read the outcome from the display list or from
 * plays. Because the hooks are global, the constructor installs them and the destructor takes them
 * out again. The free functions build the plain rectangles that the tests place and hit.
 */
#pragma once
// Shared helpers of the display tests: a stage on the manual clock and a
// recording sound mixer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/bitmap_data.h"
#include "runtime/display/display_object.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/stage.h"
#include "runtime/sound/sound.h"
#include "tests/support/test_support.h"

namespace zmtest {

// Keeps the raw bytes it was made from, since the mixer identifies a sound by them.
class ClipSound final : public rt::sound::Sound {
 public:
  ClipSound(std::vector<std::uint8_t> b, double ms) : bytes(std::move(b)), length(ms) {}
  double lengthMs() const override { return length; }
  std::vector<std::uint8_t> bytes;
  double length;
};

// No time passes for this channel: it plays until stop() is called, so stopped == true proves that
// some code stopped it.
class ClipChannel final : public rt::sound::Channel {
 public:
  void stop() override { stopped = true; }
  bool playing() const override { return !stopped; }
  double volume() const override { return vol; }
  void setVolume(double v) override { vol = v; }
  double pan() const override { return 0; }
  void setPan(double) override {}
  double positionMs() const override { return 0; }
  double leftPeak() const override { return 0; }
  double rightPeak() const override { return 0; }
  bool stopped = false;
  double vol = 1;
};

// Records every play; the bytes' first byte tells which sound it was.
class ClipMixer final : public rt::sound::Mixer {
 public:
  // The channel is shared with the caller of play, so later stops and volume changes show here;
  // volume stays as it was at the start.
  struct Play {
    int id;
    double startMs;
    int loops;
    double volume;
    std::shared_ptr<ClipChannel> channel;
  };
  std::shared_ptr<rt::sound::Channel> play(const std::shared_ptr<rt::sound::Sound>& s, double startMs,
                                           int loops, double volume, double) override {
    auto c = std::make_shared<ClipChannel>();
    c->vol = volume;
    const auto* fs = dynamic_cast<const ClipSound*>(s.get());
    // Bytes {7, 10} are logged as id 7; a foreign sound type or an empty one is logged as -1.
    plays.push_back({fs && !fs->bytes.empty() ? fs->bytes[0] : -1, startMs, loops, volume, c});
    return c;
  }
  std::vector<Play> plays;
};

class DisplayFixture : public CoreFixture {
 protected:
  DisplayFixture() {
    rt::display::resetDisplayServices();
    stage = rt::display::Stage::create(200, 100);
    mixer = std::make_shared<ClipMixer>();
    rt::sound::setMixer(mixer);
    // Sounds last one second unless their second byte says otherwise (tenths).
    rt::sound::setSoundFactory([](std::vector<std::uint8_t> b, rt::sound::Encoding) {
      // The length must be read before b is moved from. Bytes {3, 5} give 500 ms.
      const double ms = b.size() > 1 ? b[1] * 100.0 : 1000.0;
      return std::make_shared<ClipSound>(std::move(b), ms);
    });
  }
  ~DisplayFixture() override {
    // The stage goes first, while the test's mixer and factory are still installed for anything
    // its teardown touches.
    stage.reset();
    rt::sound::setMixer(nullptr);
    rt::sound::setSoundFactory({});
    rt::display::resetDisplayServices();
  }

  // These drop the result of pointer(); a test that needs it calls the stage directly.
  void press(double x, double y) { stage->pointer({rt::PointerInput::Kind::Down, x, y}); }
  void release(double x, double y) { stage->pointer({rt::PointerInput::Kind::Up, x, y}); }
  void move(double x, double y) { stage->pointer({rt::PointerInput::Kind::Move, x, y}); }
  void tap(double x, double y) {
    press(x, y);
    release(x, y);
  }

  std::shared_ptr<rt::display::Stage> stage;
  std::shared_ptr<ClipMixer> mixer;
};

// A filled rectangle shape.
inline std::shared_ptr<rt::display::Shape> box(double x, double y, double w, double h,
                                               std::uint32_t rgb = 0xff0000) {
  auto s = rt::display::Shape::create();
  // The offset is part of the drawing and the shape itself stays at its origin, unlike boxSprite,
  // which draws from (0, 0) and moves the sprite.
  s->graphics().beginFill(rgb).drawRect(x, y, w, h).endFill();
  return s;
}

// A sprite holding a filled rectangle, named.
inline std::shared_ptr<rt::display::Sprite> boxSprite(std::string name, double x, double y, double w,
                                                      double h, std::uint32_t rgb = 0xff0000) {
  auto s = rt::display::Sprite::create();
  s->setName(std::move(name));
  s->graphics().beginFill(rgb).drawRect(0, 0, w, h).endFill();
  s->setX(x);
  s->setY(y);
  return s;
}

// A shape symbol of a rectangle (for clips built in code).
inline std::shared_ptr<rt::display::ShapeSymbol> boxSymbol(double w = 10, double h = 10,
                                                           std::uint32_t rgb = 0x00ff00) {
  auto s = std::make_shared<rt::display::ShapeSymbol>();
  s->graphics.beginFill(rgb).drawRect(0, 0, w, h).endFill();
  return s;
}

}  // namespace zmtest
