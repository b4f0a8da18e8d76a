// The padlock on a headless stage: its wheels' arithmetic (the digit under
// the window, the wrapping strip, the pixels shown), the drag with its
// switch sound and the snap (the nearest digit, the short way across the
// wrap), the code that opens the tent at the end of the snap, a second
// wheel held while that snap ends, and a snap still running when the
// screen leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "game/screens/minigames/padlock/padlock_minigame.h"
#include "game/zm_areas.h"
#include "runtime/display/stage.h"
#include "tests/framework/data/case_tables.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/recording_mixer.h"
#include "tests/support/test_support.h"
#include "tests/support/vrim_fixtures.h"

namespace zmtest {
namespace {

using rt::display::EventType;

// The padlock of the tests: four wheels 80 apart from (-150, -30), each a
// window 62 wide over a strip of eleven bands 69 wide, band k in colour
// kBand + k, drawn 10 below the wheel's top.
constexpr double kLeft = -150, kTop = -30, kWheelStep = 80, kStripY = 10;
// Neighbouring bands differ by one in the lowest byte. Adding up to 10 to 0x30 never carries, so a
// pixel tells exactly which band it came from.
constexpr std::uint32_t kBand = 0xFF102030;

// The movie's colours have no alpha, so the mask drops the top byte: band 3 gives #102033. Eight
// characters hold the hash, six digits and the terminator, with none to spare.
std::string bandColour(int k) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06x", (kBand + static_cast<std::uint32_t>(k)) & 0xFFFFFF);
  return hex;
}

std::string padlockMovie() {
  std::string strip;
  // Eleven bands are needed for ten digits. The strip can stand as far left as -689, where the 62
  // wide window shows columns 689 to 750; ten bands would end at 690, eleven end at 759.
  for (int k = 0; k <= 10; ++k) {
    if (k) strip += ",";
    strip += R"({"kind": "rect", "x": )" + std::to_string(69 * k) +
             R"(, "y": 0, "width": 69, "height": 40, "fill": ")" + bandColour(k) + R"("})";
  }
  std::string wheels;
  for (int i = 0; i < 4; ++i) {
    if (i) wheels += ",";
    // Wheels are named num1 to num4 from the left, which is the numbering the tests use.
    wheels += R"({"symbol": "Wheel", "name": "num)" + std::to_string(i + 1) + R"(", "depth": )" +
              std::to_string(i) + R"(, "x": )" + std::to_string(kWheelStep * i) + "}";
  }
  // The -150, -30 and 10 written in this text repeat kLeft, kTop and kStripY, and must change with
  // them, or the presses aimed by wheelPoint() will miss.
  return R"({"format": "zm-movie", "version": 1, "main": "Padlock", "symbols": {
    "Strip": {"type": "shape", "shapes": [)" +
         strip + R"(]},
    "Frame": {"type": "shape", "shapes": [{"kind": "rect", "x": 0, "y": 0, "width": 62, "height": 60, "fill": "#808080"}]},
    "Wheel": {"type": "clip", "placements": [{"symbol": "Frame"}, {"symbol": "Strip", "name": "numbers", "depth": 1, "y": 10}]},
    "Combination": {"type": "clip", "placements": [)" +
         wheels + R"(]},
    "Padlock": {"type": "clip", "placements": [{"symbol": "Combination", "name": "combination", "x": -150, "y": -30}]}}})";
}

class TestPadlock : public PadlockMinigame {
 public:
  using PadlockMinigame::_number1;
  using PadlockMinigame::_number2;
  using PadlockMinigame::_number3;
  using PadlockMinigame::_number4;
  using PadlockMinigame::_showingPadlock;
  using PadlockMinigame::handleExamine;
  using PadlockMinigame::padlock_;

  // Wheels count from 1 to 4, and any other number reads outside the array. The wheel is
  // dereferenced unchecked, so the screen must have been entered first.
  PadlockNumber& wheel(int i) const {
    const std::unique_ptr<PadlockNumber>* all[] = {&_number1, &_number2, &_number3, &_number4};
    return **all[i - 1];
  }
};

class Padlock : public CoreFixture {
 protected:
  static constexpr std::uint32_t kProtest = ZMAreas::ID_AREA_D_Protest, kTent = ZMAreas::ID_CLOSEUP_Tent,
                                 kPuzzle = ZMAreas::ID_MINIGAME_Padlock;

  Padlock() {
    resetAreaStatics();
    AssetManager::setAssetSource(files);
    stage = std::make_unique<AreaStage>(1024, 683, clock);
    areas->main(kProtest);
    areas->minigame(kTent, kProtest);
    areas->minigame(kPuzzle, kProtest);
    GameData::areaList = areas;
    game = std::make_shared<TestPadlock>();
    // The protest's files are named after "area", the two others after "game", each followed by
    // the id.
    for (auto id : {kProtest, kTent, kPuzzle})
      writeArea((id == kProtest ? "area" : "game") + std::to_string(id));
    files->files[PadlockMinigame::moviePath()] = padlockMovie();
    // Each sound's bytes are its own path, which lets switchSounds() and the tent test recognise a
    // played sound by its text.
    for (const char* path : {PadlockNumber::kSwitchSound, PadlockMinigame::kTentOpenSound})
      files->files[path] = path;
    protest = std::make_shared<AreaScreen>();
    tent = std::make_shared<AreaScreen>();
    areas->setScreen(kProtest, protest, AreaScreen::TYPE_ALL_IN_ONE);
    areas->setScreen(kTent, tent, AreaScreen::TYPE_ALL_IN_ONE);
    areas->setScreen(kPuzzle, game, AreaScreen::TYPE_ALL_IN_ONE);
  }
  ~Padlock() override {
    game.reset();
    protest.reset();
    tent.reset();
    stage.reset();
    resetAreaStatics();
  }

  // Only the back layer is filled in; the padlock itself comes from its movie, not from the area's
  // game layer.
  void writeArea(const std::string& name) {
    using namespace vrimtest;
    AreaVrimData data;
    data.back = clipOf({timelineOf({frame({image(1, "scene", rt::Matrix{16, 0, 0, 12, -512, -384})})}, 1)});
    const std::string stem = "img/areas/" + name + "/" + name;
    addVrimFile(*files, stem + "Vrim.amf", data);
    addAtlas(*files, stem + "Back", 0xFF406080, 64, {{"b1", 0, 0, 64, 64}});
  }

  void settle() {
    for (int i = 0; i < 10 && manager().currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
  }
  // The padlock on show, past page 6.
  void showPadlock() {
    manager().pushScreen(game);
    settle();
    ASSERT_TRUE(game->isRunning);
    ASSERT_TRUE(game->padlock_);
    // Leaving the padlock page is what reveals the padlock. The tests call the handler directly
    // instead of turning the pages.
    game->handleExamine(PadlockMinigame::kPadlockPage);
  }
  // Where a press takes wheel i (1 to 4).
  static rt::Point wheelPoint(int i) { return {kLeft + kWheelStep * (i - 1) + 31, kTop + 30}; }
  void press(rt::Point p) {
    stage->driver.pointerDown(p.x, p.y);
    runFrames(1);
  }
  void moveTo(rt::Point p) {
    stage->driver.pointerMove(p.x, p.y);
    runFrames(1);
  }
  void release(rt::Point p) {
    stage->driver.pointerUp(p.x, p.y);
    runFrames(1);
  }
  // Drags wheel i sideways by dx in steps of at most 20, and lets go.
  void dragWheel(int i, double dx) {
    const rt::Point at = wheelPoint(i);
    press(at);
    // Short steps let the wheel pass through its digits as under a real hand: a dx of -69 makes
    // four steps of 17.25. A dx of 0 still makes one move.
    const int steps = std::max(1, static_cast<int>(std::abs(dx) / 20) + 1);
    for (int s = 1; s <= steps; ++s) moveTo({at.x + dx * s / steps, at.y});
    release({at.x + dx, at.y});
  }
  // Counts every switch sound since plays was last cleared, so clear it before the action under
  // test.
  int switchSounds() const {
    return static_cast<int>(
        std::count_if(sound.mixer->plays.begin(), sound.mixer->plays.end(),
                      [](const auto& p) { return p->soundText() == PadlockNumber::kSwitchSound; }));
  }

  ScreenManager& manager() { return *stage->manager; }

  FakeSoundService sound;
  std::shared_ptr<MemoryAssetSource> files = std::make_shared<MemoryAssetSource>();
  std::shared_ptr<TestAreas> areas = std::make_shared<TestAreas>();
  std::unique_ptr<AreaStage> stage;
  std::shared_ptr<AreaScreen> protest, tent;
  std::shared_ptr<TestPadlock> game;
};

TEST_F(Padlock, theDigitUnderTheWindowRoundsToTheNearestWithHalvesToTheLower) {
  showPadlock();
  PadlockNumber& w = game->wheel(1);
  struct Case {
    double x;
    int digit;
  };
  // Digit d is centred at 31 - 69d, so the digit is (31 - x) / 69 rounded, with 10 read as 0. At
  // -3.5 that is exactly 0.5 and stays 0, at -3.6 it becomes 1; at -640 it is about 9.7, which
  // rounds to 10 and shows 0.
  const Case cases[] = {{-38, 1},  {-590, 9}, {-658, 0}, {0, 0},    {-72.5, 1}, {-624, 9},
                        {-640, 0}, {-689, 0}, {-3.5, 0}, {-3.6, 1}, {-107, 2}};
  for (const Case& c : cases) {
    w.setNumbersX(c.x);
    EXPECT_EQ(w.number(), c.digit) << c.x;
  }
}

TEST_F(Padlock, theStripPositionWrapsIntoOneCycleAndTheWindowShowsThatPartOfTheStrip) {
  showPadlock();
  PadlockNumber& w = game->wheel(2);
  struct Case {
    double in, out;
  };
  // One cycle is 689 long and positions lie from -689 to 0, both ends kept. So 31 becomes 31 - 689
  // = -658, 700 becomes 700 - 1378 = -678, and -1400 becomes -22.
  const Case cases[] = {{31, -658}, {700, -678}, {-700, -11}, {0, 0}, {-689, -689}, {1378, 0}, {-1400, -22}};
  for (const Case& c : cases) {
    w.setNumbersX(c.in);
    EXPECT_DOUBLE_EQ(w.numbersX(), c.out) << c.in;
  }
  w.setNumber(0);
  // Digit 0 would be centred at 31, which is outside the range and so wraps to -658.
  EXPECT_DOUBLE_EQ(w.numbersX(), -658);
  w.setNumber(4);
  EXPECT_DOUBLE_EQ(w.numbersX(), 31 - 69 * 4);
  // Column c of the window shows column c - numbersX of the strip.
  const auto& shown = *w.shownNumbers();
  ASSERT_EQ(shown.width(), 62);
  ASSERT_EQ(shown.height(), 40);
  for (int c : {0, 10, 30, 61}) {
    // With digit 4 set the strip stands at -245. Columns 0, 10 and 30 show strip columns 245 to
    // 275, still band 3, while column 61 shows 306, in band 4. The border falls at window column
    // 31.
    const int band = (c + 245) / 69;
    EXPECT_EQ(shown.getPixel32(c, 20), kBand + static_cast<std::uint32_t>(band)) << c;
  }
}

TEST_F(Padlock, isHiddenUntilPageSixIsLeftAndEveryEntryStartsOnTheStartDigits) {
  manager().pushScreen(game);
  settle();
  ASSERT_TRUE(game->padlock_);
  EXPECT_FALSE(game->padlock_->visible());
  EXPECT_EQ(game->digits(), PadlockMinigame::kStartDigits);
  dragWheel(1, -100);
  // Enough frames for a snap to finish, so a drag that had been taken would be visible in the
  // digits.
  runFrames(5);
  EXPECT_EQ(game->digits(), PadlockMinigame::kStartDigits) << "a hidden padlock takes no drag";
  // Leaving another page must not reveal the padlock; only kPadlockPage does.
  game->handleExamine(5);
  EXPECT_FALSE(game->padlock_->visible());
  game->handleExamine(PadlockMinigame::kPadlockPage);
  EXPECT_TRUE(game->padlock_->visible());
  dragWheel(1, -69);
  runFrames(5);
  EXPECT_NE(game->digits(), PadlockMinigame::kStartDigits);

  manager().replaceScreen(protest);
  settle();
  EXPECT_FALSE(game->padlock_) << "the clip went back to its movie";
  manager().replaceScreen(game);
  settle();
  EXPECT_TRUE(game->padlock_->visible()) << "shown at once on a later entry";
  EXPECT_EQ(game->digits(), PadlockMinigame::kStartDigits);
}

TEST_F(Padlock, aReleaseSnapsToTheNearestDigitTheShortWayAndEachSnapRunsTheTest) {
  struct Case {
    const char* what;
    int wheel;
    double drag;
    int digit;
  };
  // Wheel 2 starts at -658: 40 right is -618, nearest 9 at -590, and 40 left wraps from -698 to
  // -9, nearest 1 at -38. Wheel 3 goes from -38 to -2, where 0 is nearest, and its snap continues
  // right through the wrap to -658.
  const Case cases[] = {
      {"wheel 2 from 0 a little right shows 9", 2, 40, 9},
      {"wheel 2 from 0 across the wrap to 1", 2, -40, 1},
      {"wheel 3 from 1 to the strip's end snaps on to 0 across the wrap", 3, 36, 0},
      {"wheel 1 from 9 over to 0", 1, -50, 0},
      {"wheel 4 back where it began", 4, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    showPadlock();
    // Taken afresh in each round, since the screen leaves at the end of the round and sets up its
    // wheels again on entry.
    PadlockNumber& w = game->wheel(c.wheel);
    dragWheel(c.wheel, c.drag);
    std::vector<int> seen;
    // Samples the digit on each frame of the snap, because the end position alone would not tell
    // the short way from the long one.
    for (int f = 0; f < 4; ++f) {
      seen.push_back(w.number());
      runFrames(1);
    }
    EXPECT_EQ(w.number(), c.digit);
    EXPECT_DOUBLE_EQ(w.numbersX(), c.digit == 0 ? -658 : 31 - 69.0 * c.digit);
    for (int d : seen) {
      // Distance is measured round the wheel: 9 and 0 are 9 apart in plain numbers, but min(9, 1)
      // makes them neighbours.
      const int apart = std::abs(d - c.digit);
      EXPECT_LE(std::min(apart, 10 - apart), 1) << "no spin through the other digits: " << d;
    }
    // Back to the protest: popped once the protest lies below.
    if (manager().stackLength() > 1)
      manager().popScreen();
    else
      manager().replaceScreen(protest);
    settle();
  }
}

TEST_F(Padlock, theFirstDragFrameSoundsTheSwitchOnAWheelThatStartsOffZero) {
  showPadlock();
  struct Case {
    int wheel;
    int sounds;
  };
  // Two pixels change no digit: wheel 1 goes from -590 to -588 and still shows 9. The sound
  // therefore depends on the digit the wheel starts on, and only wheel 2 starts on 0.
  for (const Case c : {Case{1, 1}, Case{2, 0}, Case{3, 1}, Case{4, 1}}) {
    sound.mixer->plays.clear();
    const rt::Point at = wheelPoint(c.wheel);
    press(at);
    moveTo({at.x + 2, at.y});
    EXPECT_EQ(switchSounds(), c.sounds) << "wheel " << c.wheel;
    release({at.x + 2, at.y});
    // Lets the snap end before the next wheel is pressed, so its effects stay out of the next
    // count.
    runFrames(4);
  }
}

TEST_F(Padlock, theCodeOpensTheTentAtTheEndOfTheSnapThatCompletesIt) {
  showPadlock();
  const auto code = PadlockMinigame::COMBINATION;
  // Sets every wheel but the third straight to its code digit, so that wheel alone completes the
  // code.
  for (int i : {1, 2, 4}) game->wheel(i).setNumber(code[static_cast<std::size_t>(i - 1)]);
  const rt::Point at = wheelPoint(3);
  press(at);
  // Wheel 3 starts on 1 and a digit is 69 wide, so the drag covers 69 times the difference,
  // leftwards for a higher digit.
  for (int s = 1; s <= 14; ++s) moveTo({at.x - 69.0 * (code[2] - 1) * s / 14, at.y});
  runFrames(3);
  EXPECT_EQ(game->digits(), code) << "the code shows during the drag";
  EXPECT_EQ(manager().currentScreen(), game) << "but nothing opens before the release";
  release({at.x - 69.0 * (code[2] - 1), at.y});
  // The test of the code runs when the snap ends, so frames must pass before the screen change can
  // even begin; settle() then finishes it.
  runFrames(4);
  settle();
  EXPECT_EQ(manager().currentScreen(), tent);
  EXPECT_TRUE(areas->byID(kPuzzle)->hasSolved);
  EXPECT_EQ(sound.mixer->plays.back()->soundText(), PadlockMinigame::kTentOpenSound);
}

TEST_F(Padlock, aWheelHeldWhileAnotherSnapOpensTheTentLetsGoOfTheStage) {
  showPadlock();
  auto& vectorStage = *stage->vectorStage;
  // The stage may have release listeners of its own, so the later check compares with this state
  // instead of expecting none.
  const bool framesBefore = vectorStage.hasEventListener(EventType::MouseUp);
  const auto code = PadlockMinigame::COMBINATION;
  for (int i : {1, 2, 3}) game->wheel(i).setNumber(code[static_cast<std::size_t>(i - 1)]);
  // Wheel 4 starts on 2. Letting it go on its code digit leaves a snap running that will open the
  // tent.
  dragWheel(4, -69.0 * (code[3] - 2));
  // Wheel 1 is pressed before wheel 4's snap (0.1 s) has ended.
  press(wheelPoint(1));
  ASSERT_TRUE(vectorStage.hasEventListener(EventType::MouseUp));
  runFrames(4);
  settle();
  ASSERT_EQ(manager().currentScreen(), tent);
  EXPECT_EQ(vectorStage.hasEventListener(EventType::MouseUp), framesBefore)
      << "the held wheel's release listener went with the padlock";
  sound.mixer->plays.clear();
  // The pointer is still down from the press on wheel 1. A wheel that still listened to the stage
  // would turn with this move and sound its switch.
  moveTo({wheelPoint(1).x - 150, 0});
  runFrames(2);
  release({0, 0});
  EXPECT_EQ(switchSounds(), 0);
}

TEST_F(Padlock, aSnapStillRunningWhenTheScreenLeavesTestsNothing) {
  showPadlock();
  const auto code = PadlockMinigame::COMBINATION;
  for (int i : {1, 2, 3}) game->wheel(i).setNumber(code[static_cast<std::size_t>(i - 1)]);
  dragWheel(4, -69.0 * (code[3] - 2));
  // Called with the snap still running and the full code already under the windows, so a test at
  // the snap's end would open the tent.
  manager().replaceScreen(protest);
  // Runs past the snap's 0.1 s, so the result does not merely reflect a snap that had no time to
  // end.
  runFrames(6);
  settle();
  EXPECT_EQ(manager().currentScreen(), protest);
  EXPECT_FALSE(areas->byID(kPuzzle)->hasSolved);
}

}  // namespace
}  // namespace zmtest
