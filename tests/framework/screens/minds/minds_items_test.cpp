// The deduction screen's items: pressing at rest only, following the
// pointer, dropping into a slot or back home, one item per slot and one slot
// per item, and holds (of an item or a reel) that the screen's leaving ends.
#include <gtest/gtest.h>

#include "framework/audio/sfx.h"
#include "framework/screens/info/menu_info_screen.h"
#include "tests/framework/screens/minds/minds_fixture.h"

namespace zmtest {
namespace {

using Minds = MindsFixture;
using rt::Point;

// Item ids count from 0 while the movie's instance names count from 1: id 0 is item1 at x = -420,
// and id 7 is item8 at -420 + 120 · 7 = 420.
TEST_F(Minds, itemsRestAtTheirHomesUntilDragged) {
  openDeduction(makeMind());
  for (int id = 0; id < MindsScreen::NUM_ITEMS; ++id) {
    SCOPED_TRACE(id);
    const Point home{-420.0 + 120 * id, -120};
    EXPECT_EQ(screen()->home(id), home);
    EXPECT_EQ(itemAt(id), home);
    EXPECT_FALSE(screen()->item(id)->mouseChildren());
  }
  EXPECT_EQ(screen()->slotOccupant(1), -1);
  EXPECT_EQ(screen()->slotOccupant(2), -1);
}

TEST_F(Minds, aHeldItemFollowsThePointerKeepingItsGrip) {
  openDeduction(makeMind());
  const Point home = screen()->home(3);
  // The grip is the pointer's offset from the item's centre at the press, here (20, -10). It is
  // taken off each later pointer position: with the pointer at (310, -40) the item stands at (290,
  // -30).
  press(stagePoint(home.x + 20, home.y - 10));  // off its centre
  EXPECT_EQ(screen()->draggedItem(), 3);
  EXPECT_EQ(effects(), (std::vector<unsigned>{Sfx::MIND_PICKUP}));
  const auto& graphic = screen()->deductionGraphic();
  EXPECT_EQ(graphic->getChildIndex(screen()->item(3).get()), graphic->numChildren() - 1)
      << "raised to the top";
  for (Point to : {Point{0, 0}, Point{-200, 150}, Point{310, -40}}) {
    pointer(rt::PointerInput::Kind::Move, stagePoint(to.x, to.y));
    runFrames(1);
    EXPECT_EQ(itemAt(3), (Point{to.x - 20, to.y + 10}));
  }
  release(stagePoint(310, -40));
  EXPECT_EQ(screen()->draggedItem(), -1);
  // Eight frames outlast the six of the glide, so the position read next is a resting one.
  runFrames(8);
  EXPECT_EQ(itemAt(3), home) << "dropped away from the slots it glides home";
}

TEST_F(Minds, aDropLandsInASlotOnlyWhenStrictlyNearerThanTheRadius) {
  struct Case {
    Point at;
    int slot;  // 0: home
  };
  const Point s1 = MindsScreen::SLOT_1, s2 = MindsScreen::SLOT_2;
  // A drag presses the item's centre, so `at` is where that centre is let go. The diagonal cases
  // show that the reach is a circle and not a box: (60, 79.9) is 99.92 away and lands, (60, 80) is
  // exactly 100 away and goes home, (70, 70) is 98.99 away and lands. The last point lies midway
  // between the slots, out of reach of both.
  const Case cases[] = {
      {s1, 1},
      {{s1.x + 99.9, s1.y}, 1},
      {{s1.x + 100, s1.y}, 0},
      {{s1.x - 60, s1.y - 79.9}, 1},
      {{s1.x + 60, s1.y - 80}, 0},
      {{s2.x, s2.y - 99}, 2},
      {{s2.x - 70, s2.y + 70}, 2},
      {{s2.x + 100, s2.y}, 0},
      {{(s1.x + s2.x) / 2, s1.y}, 0},
  };
  openDeduction(makeMind());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y);
    // Drops the sounds of the opening and of the previous case's trip home, so the effects
    // compared below belong to this one drag.
    sound.mixer->plays.clear();
    drag(2, c.at);
    const Point target = c.slot == 1 ? s1 : c.slot == 2 ? s2 : screen()->home(2);
    EXPECT_EQ(itemAt(2), target);
    EXPECT_EQ(screen()->slotOccupant(1), c.slot == 1 ? 2 : -1);
    EXPECT_EQ(screen()->slotOccupant(2), c.slot == 2 ? 2 : -1);
    const std::vector<unsigned> dropped = {Sfx::MIND_PICKUP, Sfx::MIND_DROP};
    const std::vector<unsigned> sentHome = {Sfx::MIND_PICKUP};
    EXPECT_EQ(effects(), c.slot != 0 ? dropped : sentHome);
    // Takes the item out of whichever slot it reached, so the next case starts with both slots
    // empty.
    drag(2, screen()->home(2));
  }
}

TEST_F(Minds, theGlideTakesAFifthOfASecondAndEndsExactlyOnTheSlot) {
  openDeduction(makeMind());
  // The item is held √(30² + 41.3²) ≈ 51 from slot 2, inside the radius of 100. The release comes
  // at another point with no frame between, and the item still goes to the slot it was held over.
  hold(4, {MindsScreen::SLOT_2.x + 30, MindsScreen::SLOT_2.y - 41.3});
  release(stagePoint(0, 0));
  std::vector<Point> path;
  for (int i = 0; i < 7; ++i) {
    runFrames(1);
    path.push_back(itemAt(4));
  }
  // path[i] is the position after i + 1 frames, so path[5] is the one at 6 / 30 = 0.2 s. The
  // comparison is exact: the glide has to end on the slot's own coordinates, not close to them.
  EXPECT_NE(path[4], MindsScreen::SLOT_2) << "still under way after four frames";
  EXPECT_EQ(path[5], MindsScreen::SLOT_2) << "six frames of 1/30 s";
  EXPECT_EQ(path[6], MindsScreen::SLOT_2);
  // The glide starts 30 to the right of the slot, so x may fall or stand still but not rise, which
  // rules out an overshoot that swings back.
  for (std::size_t i = 1; i < path.size(); ++i) EXPECT_LE(path[i].x, path[i - 1].x);
}

TEST_F(Minds, anItemStillGlidingTakesNoPress) {
  openDeduction(makeMind());
  hold(6, {0, 100});
  release(stagePoint(0, 100));
  // Two of the six frames leave the item on its way from (0, 100) to its home at (300, -120). The
  // refused press must not stop that glide, so the six frames further down bring it to rest.
  runFrames(2);
  const Point midway = itemAt(6);
  ASSERT_NE(midway, screen()->home(6));
  press(stagePoint(midway.x, midway.y));
  EXPECT_EQ(screen()->draggedItem(), -1);
  release(stagePoint(midway.x, midway.y));
  runFrames(6);
  EXPECT_EQ(itemAt(6), screen()->home(6));
  drag(6, MindsScreen::SLOT_1);
  EXPECT_EQ(screen()->slotOccupant(1), 6) << "at rest on a slot it can be picked up again";
  hold(6, {0, 0});
  EXPECT_EQ(screen()->draggedItem(), 6);
}

TEST_F(Minds, theSameItemIsNeverInBothSlots) {
  openDeduction(makeMind());
  drag(2, MindsScreen::SLOT_1);
  ASSERT_EQ(screen()->slotOccupant(1), 2);
  hold(2, {0, 0});
  EXPECT_EQ(screen()->slotOccupant(1), -1) << "picking it up empties its slot";
  release(stagePoint(0, 0));
  runFrames(8);
  drag(2, MindsScreen::SLOT_1);
  drag(2, MindsScreen::SLOT_2);
  EXPECT_EQ(screen()->slotOccupant(1), -1);
  EXPECT_EQ(screen()->slotOccupant(2), 2);
  EXPECT_EQ(itemAt(2), MindsScreen::SLOT_2);
  // Nothing to speak with one slot empty.
  sound.mixer->plays.clear();
  tapConfirm();
  EXPECT_FALSE(screen()->speaking());
}

TEST_F(Minds, droppingOnAnOccupiedSlotSendsTheEarlierOccupantHome) {
  struct Case {
    const char* what;
    int earlierSlot;  // where item 0 waits
    int dropOn;       // where item 3 goes
  };
  for (const Case c : {Case{"slot 1", 1, 1}, Case{"slot 2", 2, 2}, Case{"the other slot", 1, 2}}) {
    SCOPED_TRACE(c.what);
    openDeduction(makeMind());
    const auto point = [](int slot) { return slot == 1 ? MindsScreen::SLOT_1 : MindsScreen::SLOT_2; };
    drag(0, point(c.earlierSlot));
    drag(3, point(c.dropOn));
    EXPECT_EQ(screen()->slotOccupant(c.dropOn), 3);
    EXPECT_EQ(itemAt(3), point(c.dropOn));
    // With one slot for both drops the newcomer displaces item 0, and 3 - dropOn names the other
    // slot (1 for 2, 2 for 1), which stays empty. With different slots both items keep their
    // places.
    if (c.earlierSlot == c.dropOn) {
      EXPECT_EQ(itemAt(0), screen()->home(0));
      EXPECT_EQ(screen()->slotOccupant(3 - c.dropOn), -1);
    } else {
      EXPECT_EQ(itemAt(0), point(c.earlierSlot));
      EXPECT_EQ(screen()->slotOccupant(c.earlierSlot), 0);
    }
    // The screen has to leave before the next case, since the next opening pushes the same screen
    // object and expects empty slots.
    manager->popScreen();
    settle();
  }
}

TEST_F(Minds, theEarlierOccupantSentHomeCanBeCaughtOnItsWay) {
  openDeduction(makeMind());
  drag(0, MindsScreen::SLOT_1);
  // Item 3 is let go 60 right of the slot so that the plates, 80 wide, leave item 0 partly bare:
  // item 3 covers 20 to 100 right of the slot point, item 0 covers -40 to 40. The press at -30
  // therefore reaches item 0, with a grip of -30, and a pointer at x = 100 puts it at 130.
  hold(3, {MindsScreen::SLOT_1.x + 60, MindsScreen::SLOT_1.y});
  release(stagePoint(MindsScreen::SLOT_1.x + 60, MindsScreen::SLOT_1.y));
  // Until its glide home takes its first step, item 0 rests on the slot
  // point still and may be pressed; the glide then stops and it follows the
  // pointer instead.
  press(stagePoint(MindsScreen::SLOT_1.x - 30, MindsScreen::SLOT_1.y));
  ASSERT_EQ(screen()->draggedItem(), 0);
  pointer(rt::PointerInput::Kind::Move, stagePoint(100, 0));
  runFrames(2);
  EXPECT_EQ(itemAt(0), (Point{130, 0})) << "no glide pulls it away from the pointer";
  EXPECT_EQ(screen()->slotOccupant(1), 3);
  release(stagePoint(100, 0));
  runFrames(8);
  EXPECT_EQ(itemAt(0), screen()->home(0));
  EXPECT_EQ(itemAt(3), MindsScreen::SLOT_1);
}

// A story deduction solved while the player holds an item or a reel: the
// win pops the screen in the middle of the hold.
TEST_F(Minds, aHoldThatOutlivesTheScreenMovesNothingOnceItHasLeft) {
  for (const char* held : {"item", "reel"}) {
    SCOPED_TRACE(held);
    openDeduction(makeMind());
    compose(5, 0, 1, 0);
    tapConfirm();
    // These are fetched while the screen is still up, because the reels can't be reached through
    // it after the win, and the checks at the end need the same objects.
    const auto item = screen()->item(7);
    const auto reelClip = screen()->reel1()->reelClip();
    const auto window = screen()->reel1()->window();
    const bool holdItem = std::string(held) == "item";
    if (holdItem) {
      hold(7, {0, 40});
      ASSERT_EQ(screen()->draggedItem(), 7);
    } else {
      const Point centre = reelClip->localToGlobal({0, 0});
      press(centre);
      pointer(rt::PointerInput::Kind::Move, {centre.x, centre.y + 20});
      runFrames(1);
      ASSERT_TRUE(screen()->reel1()->held());
    }
    const Point itemBefore{item->x(), item->y()};
    speak();
    ASSERT_EQ(stackNames(), (std::vector<std::string>{"base"}));
    EXPECT_EQ(screen()->draggedItem(), -1);
    EXPECT_EQ(screen()->reel1(), nullptr) << "the reels are gone with the screen";
    sound.mixer->plays.clear();
    // The pointer goes on moving after the screen has left, ending at (-400, 148), where it is
    // released. A follower still attached to the frame loop would carry the held item along or
    // turn the reel.
    for (int i = 0; i < 5; ++i) {
      pointer(rt::PointerInput::Kind::Move, stagePoint(-100.0 * i, 37.0 * i));
      runFrames(1);
    }
    release(stagePoint(-400, 148));
    runFrames(10);
    EXPECT_EQ((Point{item->x(), item->y()}), itemBefore);
    EXPECT_TRUE(sound.mixer->plays.empty()) << "no drop, no turn";
    EXPECT_TRUE(window->disposed()) << "the reel's buffers are released";
  }
}

TEST_F(Minds, theCaseFileSlidesInAndTheReturnKeepsTheHintAndTheMisses) {
  // `hint` counts from 0 and rises by one for every three misses, `missCount` is the remainder,
  // and `frame` is hint + 1 up to the third hint. Four misses give hint 1, count 1, frame 2; nine
  // give hint 3, count 0, and frame 3 again.
  struct Case {
    int misses;
    unsigned hint, missCount;
    int frame;
  };
  // After nine misses every hint has been given: the bubble keeps the last.
  for (const Case c : {Case{0, 0, 0, 1}, Case{4, 1, 1, 2}, Case{8, 2, 2, 3}, Case{9, 3, 0, 3}}) {
    SCOPED_TRACE(c.misses);
    manager->clear();
    GameScreens::reset();  // no misses carried from the case before
    showBase();
    auto mind = makeMind();
    openDeduction(mind);
    missTimes(c.misses);
    const auto boxBefore = screen()->remarkBox();
    drag(4, MindsScreen::SLOT_2);
    sound.mixer->plays.clear();
    tap(*part("caseFileBtn"));
    EXPECT_EQ(effects(), (std::vector<unsigned>{Sfx::INFO_OPEN, Sfx::CLICK}));
    const auto& info = GameScreens::INFO();
    ASSERT_EQ(manager->currentScreen(), info);
    ASSERT_TRUE(std::dynamic_pointer_cast<SlideIn>(manager->lastTransition()));
    runFrames(3);
    EXPECT_LT(info->graphic->x(), 0) << "from the left";
    // The count starts at the three frames already run. Half a second at 30 frames per second is
    // 15, within the tolerance of 2 around 16, and the limit of 30 ends the loop if the slide does
    // not arrive.
    int frames = 3;
    for (; frames < 30 && info->graphic->x() != 0; ++frames) runFrames(1);
    EXPECT_NEAR(frames, 16, 2) << "over half a second";
    settle();
    EXPECT_EQ(screen()->deductionGraphic(), nullptr) << "left and unloaded under the case file";

    sound.mixer->plays.clear();
    goBack();
    ASSERT_EQ(manager->currentScreen(), screen());
    EXPECT_EQ(screen()->currentHint(), c.hint);
    EXPECT_EQ(screen()->missCount(), c.missCount);
    EXPECT_TRUE(shown("hints"));
    EXPECT_TRUE(shown("bubble"));
    EXPECT_EQ(hintsFrame(), c.frame);
    EXPECT_TRUE(speech().empty()) << "the hint shows without its speech";
    EXPECT_NE(screen()->remarkBox(), boxBefore);
    EXPECT_FALSE(screen()->remarkBox()->isOpen());
    EXPECT_EQ(screen()->slotOccupant(2), -1) << "built afresh";
    EXPECT_EQ(itemAt(4), screen()->home(4));
    // A remark on the rebuilt screen goes on counting.
    missTimes(3);
    // Three more misses cross one multiple of three whatever the count kept from before: 4 + 3 = 7
    // gives hint 2, and 9 + 3 = 12 gives hint 4, past the last of the three.
    EXPECT_EQ(screen()->currentHint(), c.hint + 1);
    manager->popScreen();
    settle();
  }
}

}  // namespace
}  // namespace zmtest
