// The six challenge games on their own screens over the stand-in pack, each
// pushed over its parent area with a report-back that pops it, as the
// challenge conversation installs one (the conversation itself is played in
// playthrough_chal_test.cpp): the win and its report, the failure, and the
// late steps of every wait when the game has left before they fall due.
//
// Sections: the fixture · Harper · Van De Peer · Echo · Sally · Weybridge ·
// Burle · leaving during a wait.
#include "tools/standin/chal_games.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/area/central_box.h"
#include "game/screens/chalgames/chalgame_screens.h"
#include "game/zm_areas.h"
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

class ChalGames : public StandinFixture, public PointerSteps {
 public:
  // Hands the pointer steps this stage's own driver, so press, moveTo and release act on the
  // screens pushed here. It dereferences stage, so no pointer step may run before openCaseStage or
  // after closeCaseStage.
  rt::app::HeadlessDriver& pointerDriver() override { return stage->driver; }
  void runPointerFrames(int n) override { runFrames(n); }
  // openCaseStage runs in the constructor body, after all members exist, so the fake sound service
  // is in place before the audio tracks and the stage are made. The destructor body likewise
  // closes the stage while the service still lives.
  ChalGames() : PointerSteps({.arriveFirst = true}) { openCaseStage(clock, stage, areas); }
  ~ChalGames() override { closeCaseStage(stage); }

  ScreenManager& manager() const { return *stage->manager; }
  // Runs frames until the screen manager has no push, pop or replace under way, for 60 frames at
  // most, then two more. Reaching the limit reports nothing here; callers see it through their own
  // checks of top() or of the stack.
  void settle() {
    for (int i = 0; i < 60 && manager().currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
    runFrames(2);
  }
  // The clock moved on by about `ms`, a frame at a time.
  void waitMs(double ms) { runFrames(static_cast<int>(std::ceil(ms / rt::FRAME_MS))); }

  // Gives null when the area's screen is not an AreaScreen. The id itself must be in the tables,
  // as the result of byID is used unchecked.
  std::shared_ptr<AreaScreen> screenOf(std::uint32_t id) const {
    return std::dynamic_pointer_cast<AreaScreen>(areas->byID(id)->screen);
  }
  // Needs at least one screen on the stack; open() tests for an empty stack before it calls this.
  std::shared_ptr<AbstractScreen> top() const { return manager().screenStack().back(); }
  std::shared_ptr<AreaScreen> parentOf(std::uint32_t id) const {
    return screenOf(static_cast<std::uint32_t>(areas->byID(id)->parentAreaID));
  }

  // The parent area, then the game pushed over it with a report-back that
  // records the result and pops the game, as the conversation does.
  void open(std::uint32_t id) {
    // Leaves the stack as parent area, then game, whatever the test did before: an empty stack
    // gets the parent pushed, another area on top is replaced by it, and the right parent is kept.
    // That is why a test can open several games in turn, provided the last one has been popped.
    game = std::dynamic_pointer_cast<MinigameScreen>(screenOf(id));
    ASSERT_TRUE(game);
    if (manager().screenStack().empty()) {
      manager().pushScreen(parentOf(id));
      settle();
    } else if (top() != parentOf(id)) {
      manager().replaceScreen(parentOf(id));
      settle();
    }
    // Installed before the push, so that even an end during the first frames is recorded. The
    // handler pops whatever is on top, so a report that came after the game had left would take
    // the area away; the tests of late steps look for exactly that.
    game->onComplete = [this](const std::optional<GameResult>& result, ScreenManager& sm) {
      reports.push_back(result);
      sm.popScreen();
    };
    manager().pushScreen(game);
    settle();
    ASSERT_EQ(top(), game);
    ASSERT_TRUE(game->isRunning);
  }

  VrimPlayer& layer() {
    auto l = ScreenParts::game(*game);
    EXPECT_TRUE(l) << "the game layer";
    return *l;
  }
  std::int32_t frameOf(const std::string& path) { return ScreenParts::game(*game)->getCurrentFrame(path); }
  // Gives 0 both when there is no box and when it is closed, so 0 serves throughout as "nothing to
  // read".
  std::uint32_t page() {
    const auto box = ScreenParts::box(*game);
    return box && box->isOpen() ? box->currentPage() : 0;
  }
  // Turns one page of the open box. On the last page this closes the box, which can start a reset
  // or end the game, so five frames are run for what follows.
  void nextPage() {
    ASSERT_NE(page(), 0u) << "no box open";
    ScreenParts::box(*game)->nextFrame();
    runFrames(5);
  }
  // Stops when the box closes, when the game ends (reading a last page can do that) or after ten
  // pages, so a box that never closes cannot hang the test. The closing settle lets a pop that the
  // last page set off finish.
  void readAllPages() {
    for (int i = 0; i < 10 && game->isRunning && page() != 0; ++i) nextPage();
    settle();
  }

  // A path that names no picture of its own is tried again with ".up" added, so one helper finds
  // plain pictures and the up state of buttons alike.
  std::shared_ptr<rt::gpu::Image> image(const std::string& path) {
    const auto l = ScreenParts::game(*game);
    if (!l) return nullptr;
    if (auto img = l->getImage(path)) return img;
    return l->getImage(path + ".up");
  }
  // The middle of the drawn bounds, where a pointer can grab the picture. This is not the same as
  // positionOf, which gives the picture's own x and y; the two differ by a fixed offset while the
  // picture is merely moved.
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

  // A picture grabbed at its middle and dropped with its middle on `at`.
  void dropOn(const std::string& path, rt::Point at) { drag(middleOf(path), at); }
  // The menu bar's back button.
  void back() {
    // The button sits on the menu layer and its bounds are taken in stage coordinates, while tap
    // takes design coordinates. Subtracting the stage position of the design origin converts
    // between them; this is a shift without any scaling.
    const auto button = ScreenParts::menu(*game)->getImage("backButton.up");
    ASSERT_TRUE(button);
    const auto b = button->bounds(nullptr);
    const rt::Point design = stage->driver.designToStage({0, 0});
    tap({b.x + b.width / 2 - design.x, b.y + b.height / 2 - design.y});
    settle();
  }

  // Declared before the stage, so it is built first and destroyed last.
  FakeSoundService sound;
  std::unique_ptr<AreaStage> stage;
  std::shared_ptr<ZMAreas> areas;
  std::shared_ptr<MinigameScreen> game;
  // One entry for each time a game ended through its report-back. An entry without a value means
  // the game ended with nothing to tell, so tests check the size for "has it ended" and the entry
  // for "what did it say".
  std::vector<std::optional<GameResult>> reports;
};

}  // namespace

// ---- Harper -------------------------------------------------------------------

TEST_F(ChalGames, harperPoisonEndsTheGameAndAWrongToppingShowsThenResetsAfterItsRemark) {
  using H = ChalHarperMinigame;
  // The picture number indexes both kPictures and kFrames, so a row ties the picture dropped to
  // the frame the hot dog must show. The row that ends the game comes last, after two that reset
  // it.
  struct Row {
    std::size_t picture;
    bool ends;
  };
  for (const Row row : {Row{2, false}, Row{0, false}, Row{3, true}}) {
    SCOPED_TRACE(H::kPictures[row.picture]);
    reports.clear();
    open(ZMAreas::ID_CHALGAME_Harper);
    EXPECT_EQ(page(), H::kQuestionPage);
    readAllPages();
    const std::string picture = H::kPictures[row.picture];
    // Read before the drop, because the picture has to be back at this very position once the
    // wrong topping's remark is closed.
    const rt::Point home = positionOf(picture);
    dropOn(picture, H::kTarget);
    EXPECT_EQ(frameOf(H::kHotdog), H::kFrames[row.picture]);
    EXPECT_FALSE(layer().graphic->touchable()) << "no second pour while the first runs";
    auto& harper = dynamic_cast<H&>(*game);
    ASSERT_TRUE(harper.copyImage() && harper.copyImage()->parent()) << "the copy stands in for the picture";
    // Two looks at one wait: 1.5 s after the drop the pouring is over but nothing has been
    // reported, and by 2.5 s either the report or the remark must have come.
    waitMs(1500);
    EXPECT_EQ(frameOf(H::kTopping), H::kToppingStopFrame) << "the topping stops on the dog";
    EXPECT_DOUBLE_EQ(harper.copyImage()->alpha(), 0) << "the copy has faded";
    EXPECT_TRUE(reports.empty());
    waitMs(1000);
    if (row.ends) {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_FALSE(reports[0]) << "Harper's game reports nothing";
      EXPECT_EQ(top(), parentOf(ZMAreas::ID_CHALGAME_Harper));
      // The game has been popped by its report, so there is no remark or reset to check and no
      // back button to press.
      continue;
    }
    EXPECT_TRUE(reports.empty()) << "a wrong topping never reaches the conversation";
    EXPECT_EQ(page(), H::kWrongPage);
    EXPECT_TRUE(layer().graphic->touchable());
    // Closing the remark is what sets the reset off; until then the topping stays on the dog.
    nextPage();
    EXPECT_EQ(frameOf(H::kHotdog), 1) << "the hot dog is plain again";
    EXPECT_NEAR(positionOf(picture).x, home.x, 0.5);
    EXPECT_NEAR(positionOf(picture).y, home.y, 0.5);
    EXPECT_FALSE(harper.copyImage()->parent());
    // Pops the game so that the next row's open() finds the parent area on top.
    back();
  }
}

TEST_F(ChalGames, aPictureDroppedOutsideTheRadiusGlidesHomeAndNothingElseHappens) {
  struct Row {
    std::uint32_t game;
    const char* picture;
    rt::Point target;
    double radius;
  };
  const std::vector<Row> rows{
      {ZMAreas::ID_CHALGAME_Harper, "poison", ChalHarperMinigame::kTarget, ChalHarperMinigame::kTargetRadius},
      {ZMAreas::ID_CHALGAME_VanDePeer, "money", ChalVanDePeerMinigame::kTarget,
       ChalDrawingMinigame::kTargetRadius},
      {ZMAreas::ID_CHALGAME_Echo, "rain", ChalEchoMinigame::kTarget, ChalDrawingMinigame::kTargetRadius},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.picture);
    open(row.game);
    readAllPages();
    // Both are needed: home is the position the picture must return to, and grab is where the
    // pointer takes hold of it.
    const rt::Point home = positionOf(row.picture), grab = middleOf(row.picture);
    // Dropped with its position just beyond the radius, straight above the target.
    const rt::Point at{row.target.x, row.target.y - row.radius - 5};
    // The picture keeps its offset from the pointer while dragged, so the pointer must end at the
    // wanted position plus grab minus home. With home (10, 20), grab (40, 50) and a wanted
    // position of (0, -100), the pointer ends at (30, -70).
    drag(grab, {at.x + grab.x - home.x, at.y + grab.y - home.y});
    waitMs(700);
    EXPECT_NEAR(positionOf(row.picture).x, home.x, 0.5);
    EXPECT_NEAR(positionOf(row.picture).y, home.y, 0.5);
    // Long enough to outlast the steps a successful drop sets off in these games, so a drop
    // wrongly accepted would show up as a remark or a report.
    waitMs(3000);
    EXPECT_EQ(page(), 0u) << "no remark";
    EXPECT_TRUE(reports.empty());
    back();
  }
}

// ---- Van De Peer ----------------------------------------------------------------

TEST_F(ChalGames, vanDePeerMoneyEndsOnlyAfterItsRemarkAndAWrongIdeaWipesTheNotebook) {
  using V = ChalVanDePeerMinigame;
  using D = ChalDrawingMinigame;
  open(ZMAreas::ID_CHALGAME_VanDePeer);
  EXPECT_EQ(page(), 1u);
  readAllPages();
  const rt::Point swordHome = positionOf("sword");
  dropOn("sword", V::kTarget);
  EXPECT_EQ(frameOf(D::kQuorDraw), D::kDrawingFrame);
  // The original is moved 1000 units up, out of the way, and not removed; closing the remark
  // brings it back.
  EXPECT_NEAR(positionOf("sword").y, swordHome.y - 1000, 0.5) << "the copy stands in at home";
  // The waits add up from the drop: drawing checked at 1.1 s, the pop at 1.6 s, the arm at 2.0 s
  // and the remark at 2.5 s. Changing one of them shifts every check after it.
  waitMs(1100);
  EXPECT_EQ(frameOf(D::kDrawing), 4) << "the sword drawn";
  waitMs(500);
  EXPECT_EQ(frameOf(V::kPop), D::kPopStop);
  waitMs(400);
  EXPECT_EQ(frameOf(D::kQuorDraw), D::kRestFrame) << "the arm at rest after 1.8 s";
  waitMs(500);
  EXPECT_EQ(page(), V::kWrongPage);
  nextPage();
  EXPECT_EQ(frameOf(D::kDrawing), D::kRestFrame) << "the notebook wiped";
  EXPECT_NEAR(positionOf("sword").y, swordHome.y, 0.5);
  EXPECT_TRUE(layer().graphic->touchable());
  EXPECT_TRUE(reports.empty());

  // Dropped in the same showing, so this also proves that the wiped notebook takes a new idea. The
  // 2500 ms equal the four waits above, 1100 + 500 + 400 + 500.
  dropOn("money", V::kTarget);
  waitMs(2500);
  EXPECT_EQ(page(), V::kRightPage);
  EXPECT_TRUE(reports.empty()) << "the right idea waits for its remark";
  nextPage();
  settle();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0]);
  EXPECT_EQ(top(), parentOf(ZMAreas::ID_CHALGAME_VanDePeer));
}

// ---- Echo ------------------------------------------------------------------------

TEST_F(ChalGames, echoConfirmReportsTheLastIdeaDrawnAndIsHiddenBeforeTheFirst) {
  using E = ChalEchoMinigame;
  // Ideas are indexes from 0 while choices are numbered from 1, so ideas {1, 3} must report
  // "choice4": the last index, 3, plus one.
  struct Row {
    std::vector<std::size_t> ideas;  // dropped in turn, 1.9 s apart
    const char* choice;
  };
  const std::vector<Row> rows{{{0}, "choice1"}, {{1, 3}, "choice4"}, {{3, 2}, "choice3"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.choice);
    reports.clear();
    open(ZMAreas::ID_CHALGAME_Echo);
    EXPECT_EQ(page(), 1u);
    readAllPages();
    EXPECT_EQ(frameOf(E::kButtons), E::kConfirmHidden) << "no confirm before an idea";
    for (std::size_t i = 0; i < row.ideas.size(); ++i) {
      dropOn(E::kPictures[row.ideas[i]], E::kTarget);
      // No wait follows the last idea of a pair, so confirm is tapped while that idea is still
      // being drawn. The single idea is waited out below instead, to see its finished drawing.
      if (i + 1 < row.ideas.size()) waitMs(1900);
    }
    if (row.ideas.size() == 1) {
      waitMs(1900);
      EXPECT_EQ(frameOf(ChalDrawingMinigame::kDrawing), E::kFrames[row.ideas[0]]);
    }
    EXPECT_EQ(frameOf(E::kButtons), E::kConfirmShown);
    // A second drop is tapped on at once, within its 1000 ms.
    tap(middleOf(E::kConfirm));
    settle();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_TRUE(reports[0] && reports[0]->choice);
    EXPECT_EQ(*reports[0]->choice, row.choice);
    EXPECT_EQ(top(), parentOf(ZMAreas::ID_CHALGAME_Echo));
    // The drop's 1000 ms and 1800 ms steps come due on a screen that has
    // left: nothing of the game moves, the area stays.
    waitMs(2000);
    EXPECT_FALSE(game->isRunning);
    EXPECT_EQ(top(), parentOf(ZMAreas::ID_CHALGAME_Echo));
    EXPECT_EQ(reports.size(), 1u);
  }
}

// ---- Sally -----------------------------------------------------------------------

TEST_F(ChalGames, sallyToyWoundMoreThanNinetyFramesWalksOffAndEndsShorterHoldsAddUp) {
  using S = ChalSallyMinigame;
  open(ZMAreas::ID_CHALGAME_Sally);
  auto& sally = dynamic_cast<S&>(*game);
  // The count of held frames carries over between presses, so the checks after the first hold are
  // made relative to this start.
  const int before = sally.heldFrames();
  press({0, 0});
  ASSERT_TRUE(sally.winding());
  EXPECT_EQ(frameOf(S::kBoggy), S::kWindingFrame);
  // Must be taken straight after the press, while the wind-up is still the last sound played.
  const auto windup = sound.mixer->plays.back();
  while (sally.heldFrames() < before + 60) runFrames(1);
  release({0, 0});
  EXPECT_FALSE(windup->playing()) << "the wind-up stops on release";
  EXPECT_EQ(frameOf(S::kBoggy), S::kRestFrame) << "let go too soon it unwinds";
  EXPECT_EQ(sally.heldFrames(), before + 60) << "the frames held still count";

  // Sixty frames are already counted, so thirty more bring the total to ninety, which is not
  // enough; the next frame, the ninety-first, winds the toy.
  press({0, 0});
  while (sally.winding() && sally.heldFrames() < before + S::kWindFrames) runFrames(1);
  ASSERT_EQ(sally.heldFrames(), S::kWindFrames) << "exactly ninety is not wound yet";
  EXPECT_TRUE(sally.winding());
  runFrames(1);
  EXPECT_FALSE(sally.winding()) << "the ninety-first frame winds it";
  EXPECT_EQ(frameOf(S::kBoggyInner), S::kWoundFrame);
  EXPECT_EQ(ScreenParts::back(*game)->getCurrentFrame(S::kInstructions), S::kInstructionsWound);
  // Winding the toy does not set it walking; letting go does, and the game ends only after that
  // walk.
  release({0, 0});
  EXPECT_EQ(frameOf(S::kBoggy), S::kWalkingFrame);
  EXPECT_TRUE(reports.empty()) << "the game waits for the walk to end";
  waitMs(4000);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0]);
}

TEST_F(ChalGames, sallyHeldExactlyNinetyFramesDoesNotWin) {
  using S = ChalSallyMinigame;
  open(ZMAreas::ID_CHALGAME_Sally);
  auto& sally = dynamic_cast<S&>(*game);
  // Each test builds its case anew, so no frames held in another test count here. The exact
  // boundary below depends on starting from 0.
  ASSERT_EQ(sally.heldFrames(), 0) << "a fresh case";
  press({0, 0});
  while (sally.heldFrames() < S::kWindFrames) runFrames(1);
  release({0, 0});
  // The same wait in which the wound toy walks off and reports in the test above, so a win at
  // ninety frames would be seen here.
  waitMs(4000);
  EXPECT_EQ(frameOf(S::kBoggy), S::kRestFrame);
  EXPECT_TRUE(reports.empty());
}

// ---- Weybridge -------------------------------------------------------------------

TEST_F(ChalGames, weybridgePageTurnedPastTheBackSettlesAndItsFindingEndsTheGame) {
  using W = ChalWeybridgeMinigame;
  // Step and settled turn have opposite signs: dragging to the right turns the page negative, to
  // -180, and dragging to the left turns it to 180.
  struct Row {
    double step;  // pointer step a frame, design units
    double settled;
  };
  for (const Row row : {Row{10, -180}, Row{-10, 180}}) {
    SCOPED_TRACE(row.step);
    reports.clear();
    open(ZMAreas::ID_CHALGAME_Weybridge);
    auto& weybridge = dynamic_cast<W&>(*game);
    EXPECT_EQ(page(), W::kIntroPage);
    readAllPages();
    press({0, 0});
    double x = 0;
    bool sawBack = false;
    // The page turns one degree for each unit dragged. At 160 the finding has not come yet, as the
    // turn must be past it, so with steps of 10 the loop ends at 170. The limit of 400 units fails
    // the test if the finding never comes.
    while (!weybridge.backFound()) {
      x += row.step;
      moveTo({x, 0});
      const double turn = weybridge.pageTurn();
      const bool back = turn < W::kBackShowsBelow || turn > W::kBackShowsAbove;
      EXPECT_EQ(weybridge.pageFrame(), back ? W::kBackFrame : W::kFrontFrame) << turn;
      sawBack = sawBack || back;
      ASSERT_LT(std::abs(x), 400) << "the page never turned far enough";
    }
    EXPECT_TRUE(sawBack);
    EXPECT_NEAR(std::abs(weybridge.pageTurn()), 170, 0.5) << "found on the first step past 160";
    // Five more steps while still pressed would take the turn from 170 to 220 if the page still
    // followed the pointer; it must glide to 180 instead.
    moveTo({x + 5 * row.step, 0});
    release({x, 0});
    waitMs(1100);
    EXPECT_NEAR(weybridge.pageTurn(), row.settled, 0.5) << "the moves after the find change nothing";
    EXPECT_EQ(page(), 0u);
    waitMs(1000);
    EXPECT_EQ(page(), 2u);
    // Closing the last page of the finding is what ends the game and brings the report.
    readAllPages();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0]);
  }
}

TEST_F(ChalGames, weybridgeShowsTheBackOnlyPastItsTurnsAndAShortDragFindsNothing) {
  using W = ChalWeybridgeMinigame;
  open(ZMAreas::ID_CHALGAME_Weybridge);
  readAllPages();
  auto& weybridge = dynamic_cast<W&>(*game);
  press({0, 0});
  moveTo({50, 0});
  moveTo({100, 0});
  EXPECT_NEAR(weybridge.pageTurn(), -100, 0.5);
  moveTo({102, 0});
  EXPECT_NEAR(weybridge.pageTurn(), -102, 0.5);
  release({102, 0});
  moveTo({300, 0});
  EXPECT_NEAR(weybridge.pageTurn(), -102, 0.5) << "a move without a press turns nothing";
  // Longer than the 2.1 s within which a found back shows its page in the test above, so a finding
  // at 102 would not be missed.
  waitMs(3000);
  EXPECT_FALSE(weybridge.backFound());
  EXPECT_EQ(page(), 0u);
  EXPECT_TRUE(reports.empty());
}

// ---- Burle -----------------------------------------------------------------------

namespace {

// A cover of w × h pixels of alpha `a`, its first `clear` pixels transparent.
std::shared_ptr<rt::display::BitmapData> coverOf(int w, int h, std::uint32_t a, int clear = 0) {
  // Pixels are ARGB with alpha in the top byte: an alpha of 0xFF gives 0xFF405060. The colour is
  // arbitrary, as the tests look at alpha alone.
  auto data = rt::display::BitmapData::create(w, h, true, (a << 24) | 0x405060);
  // Clears row by row from the top left. On a cover 10 wide, 30 cleared pixels are the first three
  // rows, which is a share of 0.3.
  for (int i = 0; i < clear; ++i) data->setPixel32(i % w, i / w, 0);
  return data;
}

// A square brush of `side` pixels and alpha `a` from its origin.
std::shared_ptr<rt::display::Sprite> brushOf(double side, double a) {
  auto s = rt::display::Sprite::create();
  s->graphics().beginFill(0x000000, a).drawRect(0, 0, side, side).endFill();
  return s;
}

}  // namespace

TEST_F(ChalGames, burleCountsWornPixelsAgainstTheBuffersPixels) {
  using B = ChalBurleMinigame;
  struct Row {
    const char* what;
    int clear;  // of a 10 × 10 cover
    double share;
  };
  const std::vector<Row> rows{
      {"transparent art counts from the start", 30, 0.3}, {"exactly 60 %", 60, 0.6}, {"just over", 61, 0.61}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto cover = coverOf(10, 10, 0xFF, row.clear);
    auto counting = cover->clone();
    EXPECT_NEAR(B::wornShareOf(*cover, *counting), row.share, 1e-9);
    // The comparison is strict: 60 clear pixels of 100 do not uncover the photo, 61 do.
    EXPECT_EQ(B::wornShareOf(*cover, *counting) > B::kUncoveredShare, row.share > 0.6);
  }
  // One stroke multiplies the alpha it covers by (brush alpha + 200) / 255.
  auto cover = coverOf(10, 10, 0xFF);
  auto counting = cover->clone();
  // A 4 × 4 brush at (2, 2) covers pixels 2 to 5 each way, so (3, 3) lies inside it and (8, 8)
  // outside. With brush alpha 0 each stroke multiplies alpha by 200 / 255, so 255 falls to 200,
  // then to about 157, then to about 123, at which the 16 pixels count as worn: 16 of 100 is 0.16.
  B::brush(*cover, *counting, *brushOf(4, 0), {2, 2});
  EXPECT_EQ(cover->getPixel32(3, 3) >> 24, 200u);
  EXPECT_EQ(cover->getPixel32(8, 8) >> 24, 255u) << "outside the brush nothing changes";
  B::brush(*cover, *counting, *brushOf(4, 0), {2, 2});
  EXPECT_NEAR(cover->getPixel32(3, 3) >> 24, 157, 1);
  EXPECT_NEAR(B::brush(*cover, *counting, *brushOf(4, 0), {2, 2}), 0.16, 1e-9) << "three strokes wear 4 × 4";
}

TEST_F(ChalGames, burlePhotoBrushedBareFadesAndEndsOnlyBrushingOnTheCoverCounts) {
  using B = ChalBurleMinigame;
  open(ZMAreas::ID_CHALGAME_Burle);
  auto& burle = dynamic_cast<B&>(*game);
  ASSERT_TRUE(burle.coverBitmap());
  EXPECT_DOUBLE_EQ(burle.coverBitmap()->scaleX(), standin::kBurleCoverScale) << "the pack shows it scaled";
  // Brushing before the introduction has been read does nothing.
  drag({0, 0}, {100, 0}, 10);
  EXPECT_DOUBLE_EQ(burle.wornShare(), 0);
  readAllPages();
  // Off the cover: nothing.
  drag({-450, 250}, {450, 250}, 30);
  EXPECT_DOUBLE_EQ(burle.wornShare(), 0);
  // Rows over the whole cover, 40 units apart.
  const double left = standin::kBurleCoverX, top = standin::kBurleCoverY;
  // The bitmap is shown scaled, so its pixel size times the scale gives the area the pointer has
  // to cover.
  const double w = standin::kBurleCoverWidth * standin::kBurleCoverScale,
               h = standin::kBurleCoverHeight * standin::kBurleCoverScale;
  // Both loops stop as soon as the photo is uncovered. Brushing on would raise the worn share and
  // spoil the upper bound of 0.75 checked below.
  for (double y = top + 10; y < top + h && !burle.uncovered(); y += 40) {
    press({left + 5, y});
    for (double x = left + 5; x < left + w && !burle.uncovered(); x += 10) moveTo({x, y});
    release({left + w - 5, y});
  }
  ASSERT_TRUE(burle.uncovered()) << "worn " << burle.wornShare();
  EXPECT_GT(burle.wornShare(), B::kUncoveredShare);
  EXPECT_LT(burle.wornShare(), 0.75) << "it uncovers as soon as it passes 60 %";
  waitMs(2100);
  EXPECT_DOUBLE_EQ(burle.coverBitmap()->alpha(), 0);
  EXPECT_TRUE(reports.empty());
  waitMs(1000);
  ASSERT_EQ(reports.size(), 1u);
  // The reference stays valid after the pop because the fixture's game pointer still holds the
  // screen.
  EXPECT_FALSE(burle.coverBitmap()) << "the bitmap and its buffers are let go";
}

// ---- Leaving during a wait --------------------------------------------------------

// Each game's wait, left by the bar's back button before its late steps
// fall due: the game is popped (the screen below takes over), nothing of
// it reports or moves afterwards - not even once another screen is on top,
// nor when the game has been opened again.
TEST_F(ChalGames, lateStepsOfAGameLeftDuringItsWaitDoNothing) {
  // leaveAfterMs must fall inside the wait that startWait sets off: late enough for the wait to be
  // under way, early enough for the game to be still running, which is asserted before the back
  // button is pressed.
  struct Row {
    const char* what;
    std::uint32_t id;
    std::function<void(ChalGames&)> startWait;
    double leaveAfterMs;
  };
  const auto drop = [](const char* picture, rt::Point target) {
    // Captures by copy, because the returned function is stored in a row and runs after drop has
    // returned, when its parameters are gone.
    return [=](ChalGames& t) {
      t.readAllPages();
      t.dropOn(picture, target);
    };
  };
  const auto turnPage = [](ChalGames& t) {
    t.readAllPages();
    t.press({0, 0});
    // Goes on to 200 units, past the turn of 160 at which the back is found, so the wait for the
    // finding's page is running on return.
    for (int x = 10; x <= 200; x += 10) t.moveTo({double(x), 0});
    t.release({200, 0});
  };
  const auto brush = [](ChalGames& t) {
    t.readAllPages();
    const auto& burle = dynamic_cast<ChalBurleMinigame&>(*t.game);
    // Brushes the cover in rows 40 units apart and stops once it is uncovered, so the fade has
    // just begun when the wait is counted.
    for (double y = -140; y < 130 && !burle.uncovered(); y += 40) {
      t.press({-195, y});
      for (double x = -195; x < 200 && !burle.uncovered(); x += 10) t.moveTo({x, y});
      t.release({195, y});
    }
  };
  const std::vector<Row> rows{
      {"harper, poison poured", ZMAreas::ID_CHALGAME_Harper, drop("poison", ChalHarperMinigame::kTarget),
       1000},
      {"harper, jam poured", ZMAreas::ID_CHALGAME_Harper, drop("jam", ChalHarperMinigame::kTarget), 300},
      {"van de peer, money drawn", ZMAreas::ID_CHALGAME_VanDePeer,
       drop("money", ChalVanDePeerMinigame::kTarget), 500},
      {"van de peer, before the pop", ZMAreas::ID_CHALGAME_VanDePeer,
       drop("photo", ChalVanDePeerMinigame::kTarget), 1200},
      {"echo, drawing", ZMAreas::ID_CHALGAME_Echo, drop("ghost", ChalEchoMinigame::kTarget), 200},
      {"weybridge, back found", ZMAreas::ID_CHALGAME_Weybridge, turnPage, 1500},
      {"burle, uncovered", ZMAreas::ID_CHALGAME_Burle, brush, 2000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    reports.clear();
    open(row.id);
    row.startWait(*this);
    waitMs(row.leaveAfterMs);
    ASSERT_TRUE(game->isRunning) << "still waiting";
    const auto area = parentOf(row.id);
    back();
    ASSERT_EQ(top(), area) << "the back button pops the game";
    waitMs(3500);
    EXPECT_TRUE(reports.empty()) << "a late end reported";
    // One screen must be left. The report-back pops whatever is on top, so a late call would empty
    // the stack even though the game itself is long gone.
    ASSERT_EQ(manager().screenStack().size(), 1u) << "a late report popped the area";
    EXPECT_EQ(top(), area);

    // Opened again at once: the old wait does not reach the new showing.
    open(row.id);
    // Starts a second wait, leaves it and opens the game a third time at once. The steps of the
    // abandoned wait now fall due while the same screen object is running again, so a check of
    // isRunning alone would not hold them back.
    row.startWait(*this);
    waitMs(row.leaveAfterMs);
    back();
    open(row.id);
    waitMs(3500);
    EXPECT_TRUE(reports.empty()) << "the first showing's wait reached the second";
    EXPECT_TRUE(game->isRunning);
    readAllPages();
    back();
    ASSERT_EQ(top(), area);
  }
}
