// The gear puzzle and the padlock on the stand-in pack, read by their own
// screens: the gear board as laid out opens the door with the spares on the
// pack's solution (the train even, no cog reached twice, every cog turning),
// and the padlock's movie holds the four wheels, each a strip that shows
// every digit in its window.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "framework/data/game_data.h"
#include "game/screens/minigames/cogs/cogs_minigame.h"
#include "game/screens/minigames/padlock/padlock_minigame.h"
#include "game/screens/minigames/padlock/padlock_number.h"
#include "game/zm_areas.h"
#include "library/audio/audio.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "tests/game/tables/tables_fixture.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/recording_mixer.h"
#include "tests/tools/standin/standin_fixture.h"
#include "tests/tools/standin/standin_movies.h"
#include "tools/standin/cogs_board.h"

namespace {

using namespace zmtest;

// ---- The gear board.

class PackCogs : public CogsMinigame {
 public:
  using CogsMinigame::_cogs;
  using CogsMinigame::_gamePlayer;
  using CogsMinigame::_handleCog;
  using CogsMinigame::_latchCog;
  using CogsMinigame::_pins;
  using CogsMinigame::onCogMouseDown;
  using CogsMinigame::onCogMouseUp;
};

class StandinCogs : public StandinFixture {
 protected:
  StandinCogs() {
    rt::display::resetDisplayServices();
    ResizableStage::resetStatics();
    VrimPlayerController::reset();
    AreaScreen::resetStatics();
    clearCase();
    stage = std::make_unique<AreaStage>(1024, 683, clock);
    areas = buildCase().areas;
    // The table's own puzzle swapped for one whose board the test can reach.
    const auto record = areas->byID(ZMAreas::ID_MINIGAME_Cogs);
    cogs->area = record;
    record->screen = cogs;
    stage->manager->pushScreen(cogs);
    for (int i = 0; i < 30 && stage->manager->currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
  }
  ~StandinCogs() override {
    cogs.reset();
    stage.reset();
    clearCase();
    AreaScreen::resetStatics();
    VrimPlayerController::reset();
    ResizableStage::resetStatics();
    rt::display::resetDisplayServices();
  }

  // Picks the spare up, puts it on the pin and lets it go, as a drag does.
  void seat(const standin::SpareSeat& s) {
    Cog& spare = *cogs->_cogs.at(s.cog);
    cogs->onCogMouseDown(spare);
    const rt::Point at = standin::pinCentre(s.pin);
    spare.x = at.x;
    spare.y = at.y;
    cogs->onCogMouseUp();
  }
  // Every cog's angle now.
  std::vector<double> angles() const {
    std::vector<double> out;
    for (const Cog* c : cogs->_cogs) out.push_back(c->angle);
    return out;
  }
  bool turnHandle(double a) {
    Cog::List unspun(cogs->_cogs.begin(), cogs->_cogs.end());
    return cogs->_handleCog->spinCog(a, cogs->_cogs, unspun);
  }

  FakeSoundService sound;
  std::unique_ptr<AreaStage> stage;
  std::shared_ptr<ZMAreas> areas;
  std::shared_ptr<PackCogs> cogs = std::make_shared<PackCogs>();
};

TEST_F(StandinCogs, makesEveryCogAtItsCentreFromTheGameLayer) {
  ASSERT_FALSE(cogs->loadFailed());
  ASSERT_EQ(cogs->_cogs.size(), standin::kCogCount);
  for (std::size_t i = 0; i < standin::kCogCount; ++i) {
    SCOPED_TRACE(CogsMinigame::kCogs[i].path);
    const Cog& c = *cogs->_cogs[i];
    EXPECT_EQ(c.graphic, cogs->_gamePlayer->getImage(CogsMinigame::kCogs[i].path));
    EXPECT_NEAR(c.x, standin::cogCentres()[i].x, 1e-9);
    EXPECT_NEAR(c.y, standin::cogCentres()[i].y, 1e-9);
    EXPECT_EQ(c.angle, 0);
    // The picture is centred on the cog: its middle lies on the centre.
    const rt::Rectangle drawn = c.graphic->boundsInParent();
    EXPECT_NEAR(drawn.x + drawn.width / 2, c.x, 1.0);
    EXPECT_NEAR(drawn.y + drawn.height / 2, c.y, 1.0);
    EXPECT_NEAR(drawn.width, 2 * c.radius, 3.0);
  }
}

TEST_F(StandinCogs, theHandleAloneLeavesTheLatchAndTheSparesStill) {
  ASSERT_EQ(cogs->_cogs.size(), standin::kCogCount);
  const auto before = angles();
  ASSERT_TRUE(turnHandle(0.2));
  const auto after = angles();
  for (std::size_t i = 0; i < standin::kCogCount; ++i) {
    const auto& row = CogsMinigame::kCogs[i];
    const bool latchSide = row.spare || std::string_view(row.path) == CogsMinigame::kLatchPath ||
                           std::string_view(row.path) == "cog2" || std::string_view(row.path) == "cog4";
    if (latchSide) {
      EXPECT_EQ(after[i], before[i]) << row.path << " turned with nothing to drive it";
    } else {
      EXPECT_NE(after[i], before[i]) << row.path << " does not turn with the handle";
    }
  }
}

TEST_F(StandinCogs, theSolutionSeatsEverySpareAndTurnsEveryCogUpToTheLatch) {
  ASSERT_EQ(cogs->_cogs.size(), standin::kCogCount);
  for (const auto& s : standin::cogsSolution()) {
    SCOPED_TRACE(CogsMinigame::kCogs[s.cog].path);
    ASSERT_TRUE(CogsMinigame::kCogs[s.cog].spare);
    seat(s);
    EXPECT_EQ(cogs->_cogs[s.cog]->pin, cogs->_pins.at(s.pin)) << "the spare does not fit its pin";
  }
  // A small turn goes through (no cog is reached twice) and turns every cog;
  // the latch turns the handle's way (an even number of meshes) as far as
  // the ratio of the ends says.
  const auto before = angles();
  ASSERT_TRUE(turnHandle(0.1));
  const auto after = angles();
  for (std::size_t i = 0; i < standin::kCogCount; ++i)
    EXPECT_NE(after[i], before[i]) << CogsMinigame::kCogs[i].path << " does not turn";
  const Cog& latch = *cogs->_latchCog;
  EXPECT_NEAR(latch.angle, 0.1 * CogsMinigame::LARGE / CogsMinigame::LATCH, 1e-9);

  // On to the latch's limit: it stops there past its trigger, and the door
  // opens on its page.
  EXPECT_FALSE(turnHandle(1.0));
  EXPECT_DOUBLE_EQ(latch.angle, CogsMinigame::kLatchMax);
  EXPECT_GT(latch.angle, CogsMinigame::kLatchTrigger);
  EXPECT_FALSE(latch.triggerCallback) << "the door did not open";
}

TEST_F(StandinCogs, aSpareOnAWrongPinLeavesTheLatchUnreached) {
  ASSERT_EQ(cogs->_cogs.size(), standin::kCogCount);
  auto seats = standin::cogsSolution();
  seats[0].pin = 0;  // spare1 on pin 1 instead of pin 3: nothing meets the handle
  for (const auto& s : seats) seat(s);
  const double latchBefore = cogs->_latchCog->angle;
  turnHandle(0.1);
  EXPECT_EQ(cogs->_latchCog->angle, latchBefore);
}

// ---- The padlock's movie.

class StandinPadlock : public StandinFixture {};

TEST_F(StandinPadlock, eachWheelShowsEveryDigitInItsWindow) {
  const auto padlock = packMainClip(PadlockMinigame::moviePath());
  ASSERT_TRUE(padlock);
  const auto combination = clipChild(*padlock, PadlockMinigame::kCombinationName);
  ASSERT_TRUE(combination);
  for (const char* name : PadlockMinigame::kWheelNames) {
    SCOPED_TRACE(name);
    const auto clip = clipChild(*combination, name);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->getChildByName(PadlockNumber::kStripName));
    PadlockNumber wheel(clip, [] {});
    ASSERT_TRUE(wheel.shownNumbers());
    // Every digit's window looks different from every other's.
    std::set<std::vector<std::uint32_t>> looks;
    const auto& shown = *wheel.shownNumbers();
    for (int d = 0; d <= 9; ++d) {
      wheel.setNumber(d);
      EXPECT_EQ(wheel.number(), d);
      std::vector<std::uint32_t> pixels;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) pixels.push_back(shown.getPixel32(x, y));
      looks.insert(std::move(pixels));
    }
    EXPECT_EQ(looks.size(), 10u) << "two digits look the same in the window";
  }
}

}  // namespace
