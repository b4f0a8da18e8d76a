// The costume puzzle: hits and misses, the drawing and the pose over time,
// the end, and leaving while a part is being drawn.
#include "game/screens/minigames/costume_minigame.h"

#include <gtest/gtest.h>

#include "tests/game/screens/minigames/drag_puzzle_fixture.h"

namespace zmtest {
namespace {

using Costume = CostumeMinigame;

constexpr std::uint32_t kDock = 0, kCostume = 204;

// The parts down the left, the detective, and each drawing: frame 1 empty,
// frame 2 the drawing with its 20-frame pop.
std::shared_ptr<VrimClip> costumeLayer() {
  using namespace vrimtest;
  std::vector<LayerPtr> main{timeline(1, Costume::QUORVELL)};
  std::vector<TimelinePtr> timelines{nullptr, repeated(2, {centred(0, "pose", 300, 0)}, 1)};
  for (std::size_t i = 0; i < Costume::PARTS.size(); ++i) {
    const auto id = static_cast<std::int32_t>(timelines.size());
    const auto pop = static_cast<std::int32_t>(i) + 2;
    timelines.push_back(timelineOf({nullptr, frame({timeline(id + 1, "pop")})}, 1));
    timelines.push_back(repeated(20, {centred(pop, "spark", 0, 0)}, 1));
    main.push_back(timeline(id, Costume::PARTS[i].drawing));
  }
  // The pictures of the parts are textures 6 to 9, after the pose's 0 and the pops' 2 to 5. They
  // sit 130 apart and are 64 high, so they never overlap and a press on one part's live point
  // cannot take its neighbour.
  for (std::size_t i = 0; i < Costume::PARTS.size(); ++i)
    main.push_back(centred(6 + static_cast<std::int32_t>(i), Costume::PARTS[i].path, -400,
                           -200 + 130 * static_cast<double>(i)));
  timelines[0] = timelineOf({frame(main)}, 20);
  return clipOf(timelines);
}

class CostumeTest : public DragPuzzleTest {
 public:
  // Seven pages are enough for the introduction (1 to 4) and the ending (5 to 7). The parent goes
  // on the stack first, so that the puzzle has a screen to pop back to.
  CostumeTest() {
    addPuzzle(kDock, "dock", kCostume, "costume", costume, costumeLayer(), 10, 7);
    for (const auto& p : Costume::PARTS)
      addSound(std::string(Costume::AUDIO_PATH) + Costume::SOUND_STEM + std::to_string(p.number) +
               Costume::SOUND_TAIL);
    push(parent);
  }
  // Pushed over the dock, as the ending pushes it, with pages 1 to 4 read.
  void open() {
    // ASSERT_TRUE leaves only this helper when it fails; the calling test still runs on.
    push(costume);
    ASSERT_TRUE(costume->isRunning);
    readIntroduction();
  }
  // Turns pages until the box is gone, which page() reports as 0, then waits out the area's
  // re-enable delay so that the drags which follow come after it. It insists on page 1 first, so
  // it also proves that an entry began with the introduction.
  void readIntroduction() {
    ASSERT_EQ(costume->page(), 1u);
    while (costume->page() != 0) {
      costume->_examineBox->nextFrame();
      runFrames(1);
    }
    waitMs(AreaScreen::kReEnableDelayMs);
  }
  // Starts from the part's current position, not its home, so it takes four frames of real pointer
  // input: press, halfway, target, release.
  void dropOn(const Costume::Part& part, rt::Point at) { drag(costume->at(part.path), at); }
  // Drops every part on its first target, waiting out each drawing.
  void drawAll() {
    for (const auto& p : Costume::PARTS) {
      dropOn(p, p.targets[0]);
      waitMs(Costume::POSE_MS);
    }
  }

  // The one screen object is entered again and again, so state left over from an earlier entry
  // would show in the next.
  std::shared_ptr<Opened<Costume>> costume = std::make_shared<Opened<Costume>>();
};

TEST_F(CostumeTest, aPartHitsLessThanFiftyFromOneOfItsTargetsAndOtherwiseSlidesHome) {
  struct Case {
    std::size_t part;
    rt::Point at;
    bool hits;
  };
  // Offsets are written against a target where one is meant: 49.9 hits and exactly 50 misses, and
  // (30, 30) is about 42.4 away, a hit. The point (0, 65) lies between part 1's two targets, more
  // than 110 from either, and misses both.
  const Case cases[] = {
      {0, {11, -104 + 49.9}, true},   {0, {11, -104 + 50}, false}, {1, {-124 + 30, 60 + 30}, true},
      {1, {113, 70 - 49}, true},      {1, {0, 65}, false},         {2, {-11 - 40, 138}, true},
      {3, {65 + 20, 240 + 20}, true}, {3, {-70, 223 + 50}, false},
  };
  for (const Case& c : cases) {
    const auto& part = Costume::PARTS[c.part];
    SCOPED_TRACE(std::string(part.path) + " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    open();
    // Home is read before the drop, since a miss is judged by whether the part comes back to this
    // point.
    const rt::Point home = costume->_startLookup.at(part.path);
    // Cleared after the introduction, so the list checked below holds only what the drop itself
    // played.
    clearSounds();
    dropOn(part, c.at);
    if (c.hits) {
      EXPECT_FALSE(costume->_draggables.contains(part.path));
      EXPECT_EQ(costume->_gamePlayer->getImage(part.path)->y(), Costume::AWAY_Y);
      EXPECT_EQ(costume->frameOf(Costume::QUORVELL), Costume::DRAWING_FRAME);
      // A hit counts as being drawn at once, while the drawing itself appears only after DRAW_MS.
      EXPECT_EQ(costume->partsDrawing(), 1);
      EXPECT_EQ(filesPlayed(Costume::AUDIO_PATH),
                std::vector<std::string>{std::string(Costume::AUDIO_PATH) + "drawing" +
                                         std::to_string(part.number) + " quor.mp3"});
    } else {
      EXPECT_TRUE(costume->_draggables.contains(part.path));
      EXPECT_TRUE(filesPlayed(Costume::AUDIO_PATH).empty());
      waitMs(1000 * Costume::kReturnSeconds);
      EXPECT_DOUBLE_EQ(costume->at(part.path).x, home.x);
      EXPECT_DOUBLE_EQ(costume->at(part.path).y, home.y);
    }
    // The puzzle must be off the stack before the next case pushes the same object again.
    manager().popScreen();
    settle();
  }
}

TEST_F(CostumeTest, aHitIsDrawnASecondLaterAndNoPartMovesUntilThePoseReturns) {
  open();
  const auto& head = Costume::PARTS[0];
  const auto& legs = Costume::PARTS[2];
  dropOn(head, head.targets[0]);
  EXPECT_FALSE(costume->_draggingEnabled);
  // waitMs rounds up to whole frames and runs one more, so the checks before a deadline stop 100
  // ms short of it. The second wait then carries the clock just past DRAW_MS.
  waitMs(Costume::DRAW_MS - 100);
  EXPECT_EQ(costume->frameOf(head.drawing), 1);
  waitMs(100);
  EXPECT_EQ(costume->frameOf(head.drawing), Costume::SHOWN_FRAME);
  EXPECT_EQ(costume->partsDrawn(), 1);
  waitMs(500);
  EXPECT_EQ(costume->frameOf(std::string(head.drawing) + Costume::POP), Costume::POP_END_FRAME)
      << "the pop ends once it reaches frame 5";

  const rt::Point legsHome = costume->at(legs.path);
  drag(legsHome, {0, 0});
  EXPECT_EQ(costume->at(legs.path).x, legsHome.x) << "no grab while drawing";
  EXPECT_EQ(costume->frameOf(Costume::QUORVELL), Costume::DRAWING_FRAME);
  // The waits since the drop add up to POSE_MS here: DRAW_MS - 100, 100, 500 and this remainder.
  // The refused drag adds a few frames on top.
  waitMs(Costume::POSE_MS - Costume::DRAW_MS - 500);
  EXPECT_EQ(costume->frameOf(Costume::QUORVELL), Costume::IDLE_FRAME);
  EXPECT_TRUE(costume->_draggingEnabled);
  dropOn(legs, legs.targets[0]);
  EXPECT_FALSE(costume->_draggables.contains(legs.path)) << "grabbed and hit once the pose is back";
}

TEST_F(CostumeTest, theFourthDrawingOpensTheLastPagesAndTheirEndPopsBackToTheEnding) {
  open();
  // Stops one short of the last part. Using each part's last target also covers the second target
  // of a part that has more than one.
  for (std::size_t i = 0; i + 1 < Costume::PARTS.size(); ++i) {
    dropOn(Costume::PARTS[i], Costume::PARTS[i].targets.back());
    waitMs(Costume::POSE_MS);
  }
  EXPECT_EQ(costume->page(), 0u);
  dropOn(Costume::PARTS[3], Costume::PARTS[3].targets[0]);
  // The win delay runs from the moment the fourth drawing appears, not from the drop, hence the
  // sum of both times.
  waitMs(Costume::DRAW_MS + Costume::WIN_MS - 100);
  EXPECT_EQ(costume->page(), 0u);
  waitMs(100);
  // Each turn takes effect without a frame in between. Turning page 7 closes the box and starts
  // the pop, which settle() then carries out.
  for (std::uint32_t page : {5u, 6u, 7u}) {
    ASSERT_EQ(costume->page(), page);
    costume->_examineBox->nextFrame();
  }
  settle();
  EXPECT_EQ(manager().currentScreen(), parent);
  EXPECT_EQ(manager().stackLength(), 1u);
}

TEST_F(CostumeTest, leavingWhileAPartIsDrawnLeavesThePuzzleWhole) {
  for (Leave how : {Leave::Popped, Leave::Covered}) {
    SCOPED_TRACE(nameOf(how));
    open();
    dropOn(Costume::PARTS[0], Costume::PARTS[0].targets[0]);
    dropOn(Costume::PARTS[1], Costume::PARTS[1].targets[0]);  // refused: dragging is off
    // The drawing is due 300 ms from here, well inside the 1000 ms in which the covered puzzle is
    // still leaving, so that window catches a step that would fire on the way out.
    waitMs(Costume::DRAW_MS - 300);
    leave(
        how,
        [this] {
          EXPECT_EQ(costume->partsDrawn(), 0) << "not drawn on the way out";
          EXPECT_EQ(costume->frameOf(Costume::PARTS[0].drawing), 1);
          EXPECT_FALSE(costume->_draggingEnabled) << "nor freed: that is the next entry's";
        },
        1000);
    // leave() never runs the callback for a popped screen and does not enter it again. This branch
    // therefore does both jobs itself: it waits past the old steps, then pushes the puzzle. A
    // covered puzzle is already back once its cover is popped.
    if (how == Leave::Popped) {
      waitMs(3000);
      EXPECT_FALSE(costume->_examineBox) << "no step reached the left screen";
      push(costume);
    }
    readIntroduction();
    // Gives steps left from the first entry time to show themselves before the fresh state is
    // checked.
    waitMs(Costume::POSE_MS);
    EXPECT_TRUE(costume->_draggingEnabled);
    EXPECT_EQ(costume->frameOf(Costume::QUORVELL), Costume::IDLE_FRAME);
    EXPECT_EQ(costume->partsDrawing(), 0);
    EXPECT_EQ(costume->partsDrawn(), 0);
    for (const auto& p : Costume::PARTS) {
      EXPECT_TRUE(costume->_draggables.contains(p.path)) << p.path;
      EXPECT_EQ(costume->frameOf(p.drawing), 1) << p.path << ": nothing drawn on the new pad";
    }
    drawAll();
    waitMs(Costume::WIN_MS);
    EXPECT_EQ(costume->page(), 5u) << "four new drawings end the puzzle";
    manager().popScreen();
    settle();
  }
}

}  // namespace
}  // namespace zmtest
