// The lock-pick, footprint, reeds, bin and key puzzles on their own screens
// over the stand-in pack, each opened as its area opens it (the area's
// screen replaced by the puzzle's) and played with the pointer: one table of
// moves and expected state per puzzle, from a fresh case each row.
//
// Sections: the fixture · the lock-pick · the footprints · the reeds · the
// bin · the keys · delayed steps after leaving.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/area/central_box.h"
#include "game/screens/minigames/minigame_screens.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "game/zm_environment.h"
#include "game/zm_music.h"
#include "game/zm_sfx.h"
#include "library/audio/audio.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "tests/game/tables/tables_fixture.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/pointer_steps.h"
#include "tests/support/recording_mixer.h"
#include "tests/tools/standin/case_stage.h"
#include "tests/tools/standin/standin_fixture.h"

namespace {

using namespace zmtest;

// ---- The fixture --------------------------------------------------------------

class SmallPuzzles : public StandinFixture, public PointerSteps {
 public:
  rt::app::HeadlessDriver& pointerDriver() override { return stage->driver; }
  void runPointerFrames(int n) override { runFrames(n); }
  // A finger lands where it presses; a release's snap runs a second frame.
  SmallPuzzles() : PointerSteps({.arriveFirst = true, .framesAfterRelease = 2}) { fresh(); }
  ~SmallPuzzles() override { tearDown(); }

  // A fresh case on a fresh stage.
  void fresh() {
    tearDown();
    openCaseStage(clock, stage, areas);
  }
  void tearDown() { closeCaseStage(stage); }

  void frames(int n) { runFrames(n); }
  void settle() {
    for (int i = 0; i < 60 && stage->manager->currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
    runFrames(2);
  }
  std::shared_ptr<AreaScreen> screenOf(std::uint32_t id) const {
    return std::dynamic_pointer_cast<AreaScreen>(areas->byID(id)->screen);
  }
  std::shared_ptr<AbstractScreen> top() const { return stage->manager->screenStack().back(); }
  // The area is at the bottom of the stack: the puzzle went back to it (a
  // clue found there may have opened its page over it).
  bool backIn(std::uint32_t id) const { return stage->manager->screenStack().front() == screenOf(id); }

  // The parent area shown, then replaced by the puzzle, as its script does.
  void open(std::uint32_t puzzle) {
    const auto parent = screenOf(static_cast<std::uint32_t>(areas->byID(puzzle)->parentAreaID));
    if (stage->manager->screenStack().empty()) {
      stage->manager->pushScreen(parent);
    } else if (stage->manager->screenStack().front() == parent) {
      // A clue's page over the area: back from it first.
      while (top() != parent) {
        stage->manager->popScreen();
        settle();
      }
    } else {
      stage->manager->replaceScreen(parent);
    }
    settle();
    stage->manager->replaceScreen(screenOf(puzzle));
    settle();
    ASSERT_EQ(top(), screenOf(puzzle));
  }
  // The puzzle's box: the page shown (0 when closed).
  std::uint32_t page() {
    auto* s = dynamic_cast<AreaScreen*>(top().get());
    const auto box = s ? ScreenParts::box(*s) : nullptr;
    return box ? box->currentPage() : 0;
  }
  // Moves on from the page shown; the frames after it (touch back 100 ms on).
  void nextPage() {
    auto* s = dynamic_cast<AreaScreen*>(top().get());
    ASSERT_TRUE(s && ScreenParts::box(*s) && ScreenParts::box(*s)->isOpen()) << "no box open";
    ScreenParts::box(*s)->nextFrame();
    runFrames(5);
  }
  void readAllPages() {
    for (int i = 0; i < 10 && page() != 0; ++i) nextPage();
    settle();
  }

  // The drawn image of a path of the puzzle's game layer (a Vrim button by
  // its up look).
  std::shared_ptr<rt::gpu::Image> image(const std::string& path) {
    auto* s = dynamic_cast<AreaScreen*>(top().get());
    const auto layer = s ? ScreenParts::game(*s) : nullptr;
    if (!layer) return nullptr;
    if (auto img = layer->getImage(path)) return img;
    return layer->getImage(path + ".up");
  }
  rt::Point middleOf(const std::string& path) {
    const auto img = image(path);
    EXPECT_TRUE(img) << path;
    if (!img) return {};
    const auto b = img->boundsInParent();
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  rt::Point positionOf(const std::string& path) {
    const auto img = image(path);
    EXPECT_TRUE(img) << path;
    return img ? rt::Point{img->x(), img->y()} : rt::Point{};
  }

  // Pointer input at design points, each handled in the next frame.
  // Grabs at `from` and moves in steps to `to`, where it lets go.
  // The piece grabbed at its middle and dropped with its position at `at`.
  void dragPositionTo(const std::string& path, rt::Point at) {
    const rt::Point grab = middleOf(path), pos = positionOf(path);
    drag(grab, {at.x + grab.x - pos.x, at.y + grab.y - pos.y});
  }
  // The menu bar's back button: back to the parent area.
  void leave() {
    auto* s = dynamic_cast<AreaScreen*>(top().get());
    ASSERT_TRUE(s && ScreenParts::menu(*s));
    const auto back = ScreenParts::menu(*s)->getImage("backButton.up");
    ASSERT_TRUE(back);
    const auto b = back->bounds(nullptr);
    const rt::Point window{b.x + b.width / 2, b.y + b.height / 2};
    const rt::Point design = stage->driver.designToStage({0, 0});
    // The GPU stage's pixels are design units here (1024 x 683 at scale 1).
    tap({window.x - design.x, window.y - design.y});
    settle();
  }

  bool clueFound(std::uint32_t id) const { return GameData::clueList->byID(id)->hasFound; }
  bool solved(std::uint32_t id) const { return areas->byID(id)->hasSolved; }

  FakeSoundService sound;
  std::unique_ptr<AreaStage> stage;
  std::shared_ptr<ZMAreas> areas;
};

// A move of a table row, and its description.
struct Move {
  const char* what;
  std::function<void(SmallPuzzles&)> run;
};

}  // namespace

// ---- The lock-pick ----------------------------------------------------------------

namespace {

class LockpickPuzzle : public SmallPuzzles {
 public:
  using L = LockpickMinigame;
  std::int32_t vines() {
    auto* s = dynamic_cast<AreaScreen*>(top().get());
    return s && ScreenParts::game(*s) ? ScreenParts::game(*s)->getCurrentFrame(L::kVines) : -1;
  }
  void tapWeed(int n) { tap(middleOf(L::weedPath(n))); }
};

}  // namespace

TEST_F(LockpickPuzzle, rightWeedBreaksTheVinesAndItsPagesFindThePickWrongOnesOnlyTug) {
  struct Row {
    const char* what;
    std::vector<int> weeds;   // tapped in turn, each box read to its end
    bool leaveBetween;        // back to the area and in again after the first weed
    std::int32_t vinesAtEnd;  // the vines' frame once done
    bool pickFound;           // clue 13
    bool backInTheArea;       // the game ended by itself
  };
  const std::vector<Row> rows{
      {"every wrong weed: pages 3, 4 and nothing else", {1, 2, 4, 5, 6}, false, L::kVinesWhole, false, false},
      {"the right weed: pages 5, 6, the vines break, the game ends", {3}, false, L::kVinesBroken, true, true},
      {"a wrong weed, out and in again, then the right one", {2, 3}, true, L::kVinesBroken, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    open(ZMAreas::ID_MINIGAME_Lockpick);
    EXPECT_EQ(page(), L::kIntroPages.front());
    EXPECT_EQ(vines(), L::kVinesWhole);
    readAllPages();
    for (std::size_t i = 0; i < row.weeds.size(); ++i) {
      const int weed = row.weeds[i];
      tapWeed(weed);
      runFrames(1);
      const auto& expected = L::weedPath(weed) == L::kRightWeed ? L::kRightPages : L::kWrongPages;
      EXPECT_EQ(page(), expected.front()) << "weed " << weed;
      if (expected == L::kRightPages) {
        EXPECT_EQ(vines(), L::kVinesWhole) << "the vines hold until page 5 is left";
        nextPage();
        EXPECT_EQ(vines(), L::kVinesBroken);
      }
      readAllPages();
      if (i == 0 && row.leaveBetween) {
        leave();
        EXPECT_EQ(top(), screenOf(ZMAreas::ID_AREA_L_Outside_Office));
        open(ZMAreas::ID_MINIGAME_Lockpick);
        readAllPages();
      }
    }
    EXPECT_EQ(clueFound(ZMClues::ID_LOCK_PICK), row.pickFound);
    EXPECT_EQ(backIn(ZMAreas::ID_AREA_L_Outside_Office) && top() != screenOf(ZMAreas::ID_MINIGAME_Lockpick),
              row.backInTheArea);
    if (!row.backInTheArea) {
      EXPECT_EQ(vines(), row.vinesAtEnd);
    }
  }
}

TEST_F(LockpickPuzzle, onceThePickIsFoundTheVinesShowBrokenAndNoWeedReacts) {
  GameData::clueList->findClue(ZMClues::ID_LOCK_PICK);
  open(ZMAreas::ID_MINIGAME_Lockpick);
  EXPECT_EQ(page(), 0u) << "no box";
  EXPECT_EQ(vines(), L::kVinesBroken);
  for (int n = 1; n <= L::kWeeds; ++n) {
    tapWeed(n);
    EXPECT_EQ(page(), 0u) << "weed " << n;
  }
}

// ---- The footprints ---------------------------------------------------------------

namespace {

class FootprintPuzzle : public SmallPuzzles {
 public:
  using F = FootprintMinigame;
  // Where a piece lies on the frame that shows every piece in its place.
  std::map<int, rt::Point> places;
  FootprintMinigame& puzzle() { return dynamic_cast<FootprintMinigame&>(*top()); }
  void openAndRead() {
    if (places.empty()) {
      // Solved, the puzzle shows every piece in its place.
      areas->byID(ZMAreas::ID_MINIGAME_Footprint)->hasSolved = true;
      open(ZMAreas::ID_MINIGAME_Footprint);
      for (int n = 1; n <= F::kPieceCount; ++n) places[n] = positionOf(F::piecePath(n));
      fresh();
    }
    open(ZMAreas::ID_MINIGAME_Footprint);
    readAllPages();
  }
  // Drops the piece with its position `offset` from piece `onto`'s place.
  void dropOn(int n, int onto, double offset = 0) {
    dragPositionTo(F::piecePath(n), {places[onto].x + offset, places[onto].y});
  }
  bool inPlace(int n) { return puzzle().inPlace().at(F::piecePath(n)); }
};

}  // namespace

TEST_F(FootprintPuzzle, theFivePrintsOnTheirPlacesSolveItWhateverTheOtherPiecesDo) {
  struct Row {
    const char* what;
    std::vector<Move> moves;
    bool solvedAtEnd;
    std::vector<int> inPlaceAtEnd;
  };
  auto dropAllPrints = [](double offset) {
    return Move{"every print on its place", [offset](SmallPuzzles& t) {
                  auto& f = static_cast<FootprintPuzzle&>(t);
                  for (int n : F::kPrints) f.dropOn(n, n, offset);
                }};
  };
  const std::vector<Row> rows{
      {"all five prints 30 units off: solved", {dropAllPrints(30)}, true, {2, 5, 6, 7, 9}},
      {"49 units off counts", {dropAllPrints(49)}, true, {2, 5, 6, 7, 9}},
      {"50 units off does not", {dropAllPrints(50)}, false, {}},
      {"a ground piece left on a print's place does not block the win",
       {{"piece 1 onto print 2's place",
         [](SmallPuzzles& t) { static_cast<FootprintPuzzle&>(t).dropOn(1, 2); }},
        dropAllPrints(0)},
       true,
       {2, 5, 6, 7, 9}},
      {"a print grabbed again loses its flag until it is back",
       {{"prints 2, 5, 6, 7 on their places, then 2 moved off",
         [](SmallPuzzles& t) {
           auto& f = static_cast<FootprintPuzzle&>(t);
           for (int n : {2, 5, 6, 7}) f.dropOn(n, n);
           f.dropOn(2, 2, 120);
         }},
        {"print 9 on its place", [](SmallPuzzles& t) { static_cast<FootprintPuzzle&>(t).dropOn(9, 9); }}},
       false,
       {5, 6, 7, 9}},
      {"a print left out, out and in again: nothing survives",
       {{"four prints placed",
         [](SmallPuzzles& t) {
           auto& f = static_cast<FootprintPuzzle&>(t);
           for (int n : {2, 5, 6, 7}) f.dropOn(n, n);
         }},
        {"back to the woods and in again",
         [](SmallPuzzles& t) {
           auto& f = static_cast<FootprintPuzzle&>(t);
           f.leave();
           EXPECT_EQ(f.top(), f.screenOf(ZMAreas::ID_AREA_G_Woods));
           f.open(ZMAreas::ID_MINIGAME_Footprint);
           f.readAllPages();
         }},
        {"the fifth print", [](SmallPuzzles& t) { static_cast<FootprintPuzzle&>(t).dropOn(9, 9); }}},
       false,
       {9}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    openAndRead();
    for (const Move& m : row.moves) {
      SCOPED_TRACE(m.what);
      m.run(*this);
    }
    EXPECT_EQ(solved(ZMAreas::ID_MINIGAME_Footprint), row.solvedAtEnd);
    if (!row.solvedAtEnd) {
      for (int n : F::kPrints) {
        const bool expected =
            std::find(row.inPlaceAtEnd.begin(), row.inPlaceAtEnd.end(), n) != row.inPlaceAtEnd.end();
        EXPECT_EQ(inPlace(n), expected) << "print " << n;
      }
      continue;
    }
    // The win pages, then the game ends in the woods.
    EXPECT_EQ(page(), F::kWinPages.front());
    readAllPages();
    EXPECT_EQ(top(), screenOf(ZMAreas::ID_AREA_G_Woods));
  }
}

TEST_F(FootprintPuzzle, aPrintDroppedAwayStaysWhereItFellAndASolvedPuzzleShowsThePiecesInPlace) {
  openAndRead();
  const rt::Point away{places[2].x + 150, places[2].y + 40};
  dropOn(2, 2, 150);
  runFrames(30);  // no slide home
  EXPECT_NEAR(positionOf(F::piecePath(2)).x, away.x, 0.5);
  leave();
  areas->byID(ZMAreas::ID_MINIGAME_Footprint)->hasSolved = true;
  open(ZMAreas::ID_MINIGAME_Footprint);
  EXPECT_EQ(page(), 0u) << "no box";
  for (int n = 1; n <= F::kPieceCount; ++n) {
    EXPECT_NEAR(positionOf(F::piecePath(n)).x, places[n].x, 0.5) << n;
    EXPECT_NEAR(positionOf(F::piecePath(n)).y, places[n].y, 0.5) << n;
  }
  const rt::Point before = positionOf(F::piecePath(2));
  drag(middleOf(F::piecePath(2)), {middleOf(F::piecePath(2)).x + 100, middleOf(F::piecePath(2)).y});
  EXPECT_EQ(positionOf(F::piecePath(2)).x, before.x) << "nothing is draggable";
}

// ---- The reeds --------------------------------------------------------------------

namespace {

class ReedsPuzzle : public SmallPuzzles {
 public:
  using R = ReedsMinigame;
  double rotationOf(int n) { return image(R::reedPath(n))->rotation(); }
  // Grabs the reed 200 units above its foot and carries the finger round
  // the foot by `angle` radians (positive: clockwise on the screen).
  void turn(int n, double angle, int steps = 3) {
    const rt::Point foot = positionOf(R::reedPath(n));
    const double start = -std::numbers::pi / 2;
    const double r = 200;
    press({foot.x + r * std::cos(start), foot.y + r * std::sin(start)});
    for (int i = 1; i <= steps; ++i) {
      const double a = start + angle * i / steps;
      moveTo({foot.x + r * std::cos(a), foot.y + r * std::sin(a)});
    }
    const double a = start + angle;
    release({foot.x + r * std::cos(a), foot.y + r * std::sin(a)});
  }
  // Every reed turned by the angle, starting on the side it leans to (a
  // turned reed lies over its neighbour on that side).
  void turnAll(double angle) {
    for (int i = 0; i < R::kReedCount; ++i) turn(angle > 0 ? R::kReedCount - i : 1 + i, angle);
  }
  bool flipperShows() {
    const auto f = image(R::kFlipper);
    return f && f->visible();
  }
};

}  // namespace

TEST_F(ReedsPuzzle, everyReedTurnedBeyondItsLimitUncoversTheFlippers) {
  struct Row {
    const char* what;
    std::vector<Move> moves;
    bool winPage;  // page 2 opened
  };
  const std::vector<Row> rows{
      {"all twelve turned 0.5 right",
       {{"turn", [](SmallPuzzles& t) { static_cast<ReedsPuzzle&>(t).turnAll(0.5); }}},
       true},
      {"all twelve turned 0.5 left",
       {{"turn", [](SmallPuzzles& t) { static_cast<ReedsPuzzle&>(t).turnAll(-0.5); }}},
       true},
      {"eleven turned, the last one not",
       {{"turn",
         [](SmallPuzzles& t) {
           auto& r = static_cast<ReedsPuzzle&>(t);
           for (int n = R::kReedCount; n >= 2; --n) r.turn(n, 0.5);
         }}},
       false},
      {"all turned 0.2: not far enough",
       {{"turn", [](SmallPuzzles& t) { static_cast<ReedsPuzzle&>(t).turnAll(0.2); }}},
       false},
      {"eleven turned, out and in again, the last turned: the others stood up again",
       {{"turn eleven",
         [](SmallPuzzles& t) {
           auto& r = static_cast<ReedsPuzzle&>(t);
           for (int n = R::kReedCount; n >= 2; --n) r.turn(n, 0.5);
         }},
        {"out and in",
         [](SmallPuzzles& t) {
           t.leave();
           EXPECT_EQ(t.top(), t.screenOf(ZMAreas::ID_AREA_L_Outside_Office));
           t.open(ZMAreas::ID_MINIGAME_Reeds);
           t.readAllPages();
           auto& r = static_cast<ReedsPuzzle&>(t);
           for (int n = 1; n <= R::kReedCount; ++n) EXPECT_EQ(r.rotationOf(n), 0) << n;
         }},
        {"turn the first", [](SmallPuzzles& t) { static_cast<ReedsPuzzle&>(t).turn(1, 0.5); }}},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    open(ZMAreas::ID_MINIGAME_Reeds);
    EXPECT_EQ(page(), R::kIntroPage);
    EXPECT_TRUE(flipperShows());
    readAllPages();
    for (const Move& m : row.moves) {
      SCOPED_TRACE(m.what);
      m.run(*this);
    }
    EXPECT_EQ(page() == R::kWinPage, row.winPage);
    if (!row.winPage) {
      EXPECT_FALSE(clueFound(ZMClues::ID_FLIPPERS));
      continue;
    }
    // The turns stay on the drawn reeds; leaving page 2 hides the flipper
    // on the drawn image itself and finds the clue, and no reed stands up.
    EXPECT_TRUE(flipperShows());
    nextPage();
    EXPECT_TRUE(clueFound(ZMClues::ID_FLIPPERS));
    EXPECT_FALSE(flipperShows());
    runFrames(10);
    for (int n = 1; n <= R::kReedCount; ++n) EXPECT_GT(std::abs(rotationOf(n)), R::kAsideAngle) << n;
    leave();
    open(ZMAreas::ID_MINIGAME_Reeds);
    EXPECT_EQ(page(), 0u) << "no box once found";
    EXPECT_FALSE(flipperShows());
  }
}

TEST_F(ReedsPuzzle, theTurnFollowsTheFingerRoundTheFootAcrossTheHalfTurnWithoutAJump) {
  open(ZMAreas::ID_MINIGAME_Reeds);
  readAllPages();
  // Grabbed below the foot (angle pi/2), carried round through the left
  // (angle pi, where atan2 jumps to -pi) to the top: a quarter turn and a
  // quarter more, clockwise on the screen being positive.
  const int n = 6;
  const rt::Point foot = positionOf(R::reedPath(n));
  const auto at = [&](double a) {
    return rt::Point{foot.x + 60 * std::cos(a), foot.y - 150 + 60 * std::sin(a)};
  };
  (void)at;
  // The finger starts on the reed (above the foot) and goes round the foot
  // the other way, from straight up (-pi/2) through the left (pi) to below.
  press({foot.x, foot.y - 150});
  for (double a = -std::numbers::pi / 2; a >= -3 * std::numbers::pi / 2 + 1e-9; a -= 0.1)
    moveTo({foot.x + 150 * std::cos(a), foot.y + 150 * std::sin(a)});
  moveTo({foot.x + 150 * std::cos(-3 * std::numbers::pi / 2),
          foot.y + 150 * std::sin(-3 * std::numbers::pi / 2)});
  EXPECT_NEAR(rotationOf(n), -std::numbers::pi, 1e-6) << "half a turn anticlockwise, with no jump at -pi";
  release({foot.x, foot.y + 150});
  EXPECT_TRUE(ReedsMinigame::wrapStep(3.5) < 0 && ReedsMinigame::wrapStep(-3.5) > 0);
}

TEST_F(ReedsPuzzle, aRotationOfExactlyTheLimitDoesNotCountAndTheCheckWaitsForARelease) {
  open(ZMAreas::ID_MINIGAME_Reeds);
  readAllPages();
  for (int n = 1; n <= R::kReedCount; ++n) image(R::reedPath(n))->setRotation(0.5);
  image(R::reedPath(4))->setRotation(-R::kAsideAngle);
  runFrames(5);
  EXPECT_EQ(page(), 0u) << "turned without a release: no check";
  // A reed grabbed and let go without moving: the check runs, 0.3 fails.
  const rt::Point foot = positionOf(R::reedPath(1));
  tap({foot.x + 200 * std::sin(0.5), foot.y - 200 * std::cos(0.5)});
  EXPECT_EQ(page(), 0u);
  image(R::reedPath(4))->setRotation(-R::kAsideAngle - 0.01);
  tap({foot.x + 200 * std::sin(0.5), foot.y - 200 * std::cos(0.5)});
  EXPECT_EQ(page(), R::kWinPage);
}

// ---- The bin ----------------------------------------------------------------------

namespace {

class BinPuzzle : public SmallPuzzles {
 public:
  using B = BinMinigame;
  BinMinigame& puzzle() { return dynamic_cast<BinMinigame&>(*top()); }
  // The piece dropped with its middle `r` units from the centre, on the
  // ray at angle `a`.
  void clear(int n, double r, double a) {
    const auto img = image(B::piecePath(n));
    const double w = img->width() * MinigameScreen::kGrabScale,
                 h = img->height() * MinigameScreen::kGrabScale;
    dragPositionTo(B::piecePath(n), {r * std::cos(a) - w / 2, r * std::sin(a) - h / 2});
  }
  // From the top of the pile down (a later piece lies over an earlier one).
  void clearAll(int except = 0) {
    for (int n = B::kPieceCount; n >= 1; --n)
      if (n != except) clear(n, 280, n * 2 * std::numbers::pi / B::kPieceCount);
  }
  bool designShows() {
    const auto d = image(B::kDesign);
    return d && d->visible() && d->y() > -500;
  }
};

}  // namespace

TEST_F(BinPuzzle, theRubbishClearedOrTheDesignsTappedFindTheClue) {
  struct Row {
    const char* what;
    std::vector<Move> moves;
    bool found;  // the finding pages opened
  };
  const Move all{"every piece dropped 280 out",
                 [](SmallPuzzles& t) { static_cast<BinPuzzle&>(t).clearAll(); }};
  const std::vector<Row> rows{
      {"all thirteen away", {all}, true},
      {"twelve away, the thirteenth lay out from the start",
       {{"twelve", [](SmallPuzzles& t) { static_cast<BinPuzzle&>(t).clearAll(B::kPieceCount); }}},
       true},
      {"all away but one dragged back over the designs: not cleared (the flag is set afresh)",
       {{"twelve away", [](SmallPuzzles& t) { static_cast<BinPuzzle&>(t).clearAll(1); }},
        {"piece 2 back to the middle", [](SmallPuzzles& t) { static_cast<BinPuzzle&>(t).clear(2, 50, 0); }},
        {"piece 1 away", [](SmallPuzzles& t) { static_cast<BinPuzzle&>(t).clear(1, 280, 0.3); }}},
       false},
      {"a piece dropped just inside the drop radius is not cleared",
       {{"twelve away", [](SmallPuzzles& t) { static_cast<BinPuzzle&>(t).clearAll(1); }},
        {"piece 1 at 199", [](SmallPuzzles& t) { static_cast<BinPuzzle&>(t).clear(1, 199, 0.3); }}},
       false},
      {"the designs tapped as soon as they show, rubbish still about",
       {{"four pieces off the designs",
         [](SmallPuzzles& t) {
           auto& b = static_cast<BinPuzzle&>(t);
           for (int n = 12; n >= 1; --n) b.clear(n, 290, n * 2 * std::numbers::pi / 12);
           b.dragPositionTo(B::piecePath(1), {-100, -60});  // one back near the middle
         }},
        {"tap the uncovered corner",
         [](SmallPuzzles& t) {
           auto& b = static_cast<BinPuzzle&>(t);
           const auto d = b.image(B::kDesign)->boundsInParent();
           b.tap({d.x + d.width - 10, d.y + d.height - 10});
         }}},
       true},
      {"out and in again mid-way: the pile is back",
       {{"the top six away",
         [](SmallPuzzles& t) {
           for (int n = 12; n >= 7; --n) static_cast<BinPuzzle&>(t).clear(n, 280, n);
         }},
        {"out and in",
         [](SmallPuzzles& t) {
           t.leave();
           EXPECT_EQ(t.top(), t.screenOf(ZMAreas::ID_AREA_I_Cafe));
           t.open(ZMAreas::ID_MINIGAME_Bin);
           t.readAllPages();
           auto& b = static_cast<BinPuzzle&>(t);
           for (int n = 1; n < B::kPieceCount; ++n) EXPECT_FALSE(b.puzzle().checkList()[n]) << n;
           EXPECT_TRUE(b.puzzle().checkList()[B::kPieceCount]) << "far out from the start";
         }},
        {"the other six away: the first six are back in the pile",
         [](SmallPuzzles& t) {
           for (int n = 6; n >= 1; --n) static_cast<BinPuzzle&>(t).clear(n, 280, n);
         }}},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    open(ZMAreas::ID_MINIGAME_Bin);
    EXPECT_EQ(page(), B::kIntroPages.front());
    EXPECT_TRUE(designShows());
    readAllPages();
    for (const Move& m : row.moves) {
      SCOPED_TRACE(m.what);
      m.run(*this);
    }
    EXPECT_EQ(page() == B::kFoundPages.front(), row.found);
    if (!row.found) {
      EXPECT_FALSE(clueFound(ZMClues::ID_COSTUME_DESIGNS));
      continue;
    }
    readAllPages();
    EXPECT_TRUE(clueFound(ZMClues::ID_COSTUME_DESIGNS));
    EXPECT_FALSE(designShows()) << "moved out of sight";
    leave();
    EXPECT_TRUE(backIn(ZMAreas::ID_AREA_I_Cafe));
    open(ZMAreas::ID_MINIGAME_Bin);
    EXPECT_EQ(page(), 0u) << "no box once found";
    EXPECT_FALSE(image(B::kDesign) && image(B::kDesign)->visible()) << "the found designs are hidden";
  }
}

// ---- The keys ---------------------------------------------------------------------

namespace {

class KeyPuzzle : public SmallPuzzles {
 public:
  using K = KeyMinigame;
  KeyMinigame& puzzle() { return dynamic_cast<KeyMinigame&>(*top()); }
  std::map<int, rt::Point> homes;
  void openAndRead() {
    open(ZMAreas::ID_MINIGAME_Key);
    EXPECT_EQ(page(), K::kIntroPages.front());
    readAllPages();
    for (int n = 1; n <= K::kKeyCount; ++n) homes[n] = positionOf(K::keyPath(n));
  }
  void put(int key, int hole, double off = 0) {
    const rt::Point at = hole == 1 ? K::kHole1Point : K::kHole2Point;
    dragPositionTo(K::keyPath(key), {at.x - off, at.y});
  }
  std::int32_t holeFrame(int hole) {
    auto* s = dynamic_cast<AreaScreen*>(top().get());
    const auto layer = s ? ScreenParts::game(*s) : nullptr;
    return layer ? layer->getCurrentFrame(hole == 1 ? K::kHole1 : K::kHole2) : -1;
  }
  static std::string holeKey(const std::optional<std::string>& k) { return k ? *k : "-"; }
};

}  // namespace

TEST_F(KeyPuzzle, theRightKeysInTheRightHolesOpenTheOfficeDoor) {
  struct Row {
    const char* what;
    std::vector<Move> moves;
    std::string hole1, hole2;  // "-" empty; "office" when the door opened
  };
  auto put = [](int key, int hole, double off = 0) {
    return Move{"a key into a hole",
                [=](SmallPuzzles& t) { static_cast<KeyPuzzle&>(t).put(key, hole, off); }};
  };
  const std::vector<Row> rows{
      {"key3 above, key1 below: the door opens", {put(3, 1), put(1, 2)}, "office", ""},
      {"dropped 149 units off the hole's point still goes in",
       {put(3, 1, 149), put(1, 2, 149)},
       "office",
       ""},
      {"the right keys in the wrong holes", {put(1, 1), put(3, 2)}, "key1", "key3"},
      {"150 units off misses and slides home", {put(3, 1, 150)}, "-", "-"},
      {"a second key on a filled hole sends the first home", {put(2, 1), put(4, 1)}, "key4", "-"},
      {"a wrong key taken out and the right one put in",
       {put(2, 1),
        put(1, 2),
        {"key2 taken out of the upper hole and dropped away",
         [](SmallPuzzles& t) {
           t.drag(K::kHole1Point, {-100, 0});
           t.frames(30);
         }},
        put(3, 1)},
       "office",
       ""},
      {"out and in again with a key in: both holes empty",
       {put(3, 1),
        {"out and in",
         [](SmallPuzzles& t) {
           t.leave();
           EXPECT_EQ(t.top(), t.screenOf(ZMAreas::ID_AREA_L_Outside_Office));
           static_cast<KeyPuzzle&>(t).openAndRead();
         }},
        put(1, 2)},
       "-",
       "key1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    openAndRead();
    for (const Move& m : row.moves) {
      SCOPED_TRACE(m.what);
      m.run(*this);
    }
    if (row.hole1 == "office") {
      EXPECT_TRUE(solved(ZMAreas::ID_MINIGAME_Key));
      settle();
      EXPECT_EQ(top(), screenOf(ZMAreas::ID_AREA_M_Office));
      continue;
    }
    runFrames(30);  // returns done
    EXPECT_FALSE(solved(ZMAreas::ID_MINIGAME_Key));
    EXPECT_EQ(holeKey(puzzle().hole1Key()), row.hole1);
    EXPECT_EQ(holeKey(puzzle().hole2Key()), row.hole2);
    for (int hole : {1, 2}) {
      const std::string& key = hole == 1 ? row.hole1 : row.hole2;
      const std::int32_t frame =
          key == "-" ? K::kEmptyFrame : K::kKeyFrames[static_cast<std::size_t>(key.back() - '1')];
      EXPECT_EQ(holeFrame(hole), frame) << "hole " << hole;
    }
    for (int n = 1; n <= K::kKeyCount; ++n) {
      if (row.hole1 == K::keyPath(n) || row.hole2 == K::keyPath(n)) {
        EXPECT_GT(positionOf(K::keyPath(n)).x, 1000) << "out of sight in its hole";
      } else {
        EXPECT_NEAR(positionOf(K::keyPath(n)).x, homes[n].x, 0.5) << n << " at home";
        EXPECT_NEAR(positionOf(K::keyPath(n)).y, homes[n].y, 0.5) << n << " at home";
      }
    }
  }
}

TEST_F(KeyPuzzle, aKeyTakenOutFollowsTheFingerFromTheHole) {
  openAndRead();
  put(2, 1);
  ASSERT_EQ(holeKey(puzzle().hole1Key()), "key2");
  // Pressed on the hole: the key is back where it was dropped, held, and
  // the hole empty; the finger's moves carry it by the same steps.
  press(K::kHole1Point);
  EXPECT_EQ(holeKey(puzzle().hole1Key()), "-");
  EXPECT_EQ(holeFrame(1), K::kEmptyFrame);
  const rt::Point start = positionOf(K::keyPath(2));
  EXPECT_NEAR(start.x, K::kHole1Point.x, 1);
  moveTo({K::kHole1Point.x - 100, K::kHole1Point.y + 30});
  moveTo({K::kHole1Point.x - 200, K::kHole1Point.y + 60});
  const rt::Point moved = positionOf(K::keyPath(2));
  EXPECT_NEAR(moved.x, start.x - 200, 1) << "follows the finger on screen";
  EXPECT_NEAR(moved.y, start.y + 60, 1);
  // Let go on the lower hole: it goes in there.
  moveTo(K::kHole2Point);
  release(K::kHole2Point);
  EXPECT_EQ(holeKey(puzzle().hole2Key()), "key2");
  EXPECT_EQ(holeFrame(2), K::kKeyFrames[1]);
}

// ---- Delayed steps after leaving ----------------------------------------------------

namespace {

struct GameParts : MinigameScreen {
  static std::size_t returns(MinigameScreen& s) { return (s.*(&GameParts::_tweenLookup)).size(); }
};

}  // namespace

// What a puzzle leaves running when it goes: the box's touch coming back
// 100 ms after the last page (the lock-pick ends on it), a key's slide home.
// Neither reaches the screen once it has left.
TEST_F(KeyPuzzle, delayedStepsDoNothingOnceThePuzzleHasLeft) {
  // The lock-pick ends on leaving page 6; the box's 100 ms step falls due
  // after it has gone and must not make its screen touchable again.
  open(ZMAreas::ID_MINIGAME_Lockpick);
  readAllPages();
  tap(middleOf(LockpickMinigame::kRightWeed));
  readAllPages();
  const auto lockpick = screenOf(ZMAreas::ID_MINIGAME_Lockpick);
  ASSERT_TRUE(backIn(ZMAreas::ID_AREA_L_Outside_Office));
  runFrames(10);
  EXPECT_FALSE(lockpick->graphic->touchable()) << "the step after the box came due on a screen that has left";
  EXPECT_FALSE(lockpick->isRunning);

  // A key sliding home when the back button is pressed: its slide stops
  // with the screen, and the next entry starts from the art.
  openAndRead();
  put(2, 1);
  put(4, 1);
  runFrames(3);
  auto& key = dynamic_cast<MinigameScreen&>(*screenOf(ZMAreas::ID_MINIGAME_Key));
  ASSERT_EQ(GameParts::returns(key), 1u) << "key2 on its way home";
  leave();
  EXPECT_EQ(GameParts::returns(key), 0u);
  runFrames(30);
  openAndRead();
  EXPECT_NEAR(positionOf(K::keyPath(2)).x, homes[2].x, 0.5);
  EXPECT_EQ(holeKey(puzzle().hole1Key()), "-");
}
