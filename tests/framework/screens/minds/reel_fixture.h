#pragma once
// The reel's fixture: a reel clip of the test movie data/reels.json, authored
// as the deduction movie authors one, on a vector stage, with the effects
// track over a recording mixer (the turn effect has a file, so its plays can
// be counted).
//
// The clip "Reel", in its own space (origin on the centre line):
//   "frame"      a grey plate, the bottom child
//   "alphaShape" 320 × 180 at (-160, -95): rows 0-29 and 150-179 at half
//                alpha, rows 30-149 opaque
//   "joiner"     a text field "text" of 300 × 91.6 at y 0.5, 24 px, wrapping
//   "arrowUp"    a two-frame clip above the window, playing
//   "arrowDown"  a two-frame clip below it, playing
// So W 320, H 180, the template 300 × 91.6: S 100, C 39, and for four
// phrases L 400. The window shows at (-160, -90); the tap zones lie beyond
// y ±59.94.
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/audio/sfx.h"
#include "framework/screens/minds/sentence_selector.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/movie_file.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"
#include "tests/library/audio/audio_fixture.h"

namespace zmtest {

class ReelFixture : public AudioFixture {
 protected:
  static constexpr double kReelX = 320, kReelY = 240;

  ReelFixture() {
    rt::display::resetDisplayServices();
    stage = rt::display::Stage::create(640, 480);
    turnPath = addFile(Sfx::MIND_TURN, "turn connectingstatements");
    addFile(Sfx::CLICK, "click 1");
    Audio::sfx = makeTrack();
    useReel(makeReelClip());
  }
  ~ReelFixture() override {
    selector.reset();
    reel.reset();
    stage.reset();
    rt::display::resetDisplayServices();
  }

  // The movie of the reels (data/reels.json), read once.
  static const rt::display::MovieLibrary& reelMovie() {
    static const std::shared_ptr<rt::display::MovieLibrary> library = [] {
      const std::string dir = ZM_TEST_DATA_DIR;
      std::ifstream in(dir + "/reels.json", std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
      auto movie = rt::display::parseMovie(bytes, "reels.json", rt::display::folderReader(dir));
      if (!movie.library) throw std::runtime_error(movie.error);
      return movie.library;
    }();
    return *library;
  }
  // A fresh reel clip; `without` leaves out one named child.
  static std::shared_ptr<rt::display::MovieClip> makeReelClip(const std::string& without = "") {
    auto clip = std::static_pointer_cast<rt::display::MovieClip>(reelMovie().instantiate("Reel"));
    if (!without.empty()) clip->removeChild(clip->getChildByName(without));
    clip->setName("joiner1");
    return clip;
  }

  static std::vector<std::string> fourPhrases() {
    return {"was seen at", "could not have", "lied about", "left before"};
  }

  // Puts a reel clip on the stage in place of the last one (and drops the
  // reel built on that).
  void useReel(std::shared_ptr<rt::display::MovieClip> clip) {
    selector.reset();
    if (reel) stage->removeChild(reel);
    reel = std::move(clip);
    reel->setX(kReelX);
    reel->setY(kReelY);
    stage->addChild(reel);
  }
  // A reel on the clip; a clip that a reel was built on already (which has
  // given up its mask and template) is replaced by a fresh one first.
  SentenceSelector& build(std::vector<std::string> phrases = fourPhrases()) {
    if (selector) useReel(makeReelClip());
    selector = std::make_unique<SentenceSelector>(reel, std::move(phrases));
    return *selector;
  }

  // Pointer input at a y in the reel clip's space (x on its centre line).
  void pressAt(double y) { stage->pointer({rt::PointerInput::Kind::Down, kReelX, kReelY + y}); }
  void moveTo(double y) { stage->pointer({rt::PointerInput::Kind::Move, kReelX, kReelY + y}); }
  void releaseAt(double y) { stage->pointer({rt::PointerInput::Kind::Up, kReelX, kReelY + y}); }

  int turnSounds() const {
    int n = 0;
    for (const auto& p : sound.mixer->plays) n += p->soundText() == turnPath ? 1 : 0;
    return n;
  }
  std::size_t soundsPlayed() const { return sound.mixer->plays.size(); }

  // Runs frames until the snap has ended (at most a second), recording the
  // option and the scroll position after each.
  struct Sample {
    int option;
    double optionsY;
  };
  std::vector<Sample> runSnap() {
    std::vector<Sample> out;
    for (int i = 0; i < 30 && selector->snapping(); ++i) {
      runFrames(1);
      out.push_back({selector->option(), selector->optionsY()});
    }
    return out;
  }

  std::shared_ptr<rt::display::Stage> stage;
  std::shared_ptr<rt::display::MovieClip> reel;
  std::unique_ptr<SentenceSelector> selector;
  std::string turnPath;
};

}  // namespace zmtest
