// The hands puzzle: slots, swaps, the accepted orders, the win and its
// delayed pages, the solved display.
#include "game/screens/minigames/hands_minigame.h"

#include <gtest/gtest.h>

#include "game/zm_clues.h"
#include "tests/game/screens/minigames/drag_puzzle_fixture.h"

namespace zmtest {
namespace {

using Hands = HandsMinigame;

constexpr std::uint32_t kMuseum = 13, kHands = 208;
constexpr double kArtY = 40;

std::shared_ptr<VrimClip> handsLayer() {
  using namespace vrimtest;
  std::vector<LayerPtr> hands;
  // Hand n uses texture n - 1. All hands start at x 0, so any slot position seen in a test was set
  // by the puzzle, while kArtY is there to show that entry leaves y alone.
  for (int n = 1; n <= Hands::HANDS; ++n) hands.push_back(centred(n - 1, Hands::handPath(n), 0, kArtY));
  return clipOf({timelineOf({frame(hands)}, Hands::HANDS)});
}

class OpenedHands : public Opened<Hands> {
 public:
  using Hands::_handPositionLookup;
};

class HandsTest : public DragPuzzleTest {
 protected:
  // The four pages are the introduction (1 and 2) and the win (3 and 4). The gloves' clue is
  // registered but not found, so an entry is unsolved unless a test finds it first.
  HandsTest() {
    addPuzzle(kMuseum, "museum", kHands, "hands", hands, handsLayer(), Hands::HANDS, 4);
    for (int n = 1; n <= Hands::SOUND_VARIANTS; ++n)
      addSound(std::string(Hands::AUDIO_PATH) + Hands::SOUND_STEM + std::to_string(n) + ".mp3");
    clues->addClue(ZMClues::ID_GLOVES, "gloves", 1, {1}, 3);
    push(parent);
  }
  // The puzzle takes the parent's place on the stack instead of lying over it, so the tests go
  // back with replace(parent), not with a pop.
  void open() {
    replace(hands);  // as the museum's page does
    ASSERT_TRUE(hands->isRunning);
  }
  // Does nothing to a box that is already closed, apart from the wait for the area's re-enable
  // delay.
  void readPages() {
    while (hands->page() != 0) {
      hands->_examineBox->nextFrame();
      runFrames(1);
    }
    waitMs(AreaScreen::kReEnableDelayMs);
  }
  // Drags hand n to the x of a slot and lets it go there.
  void moveHand(int n, int slot) {
    // Only x changes, so the slot is chosen by x alone. Hand 5 to slot 3, for example, is dragged
    // from x -360 to x 72.
    const std::string path = Hands::handPath(n);
    drag(hands->at(path), {Hands::posToX(slot), hands->at(path).y});
  }
  // The lookup throws for a hand that has no entry, so a missing hand fails the test instead of
  // reading as slot 0.
  int slotOf(int n) const { return hands->_handPositionLookup.at(Hands::handPath(n)); }

  std::shared_ptr<OpenedHands> hands = std::make_shared<OpenedHands>();
};

TEST_F(HandsTest, slotsAreEvenlySpacedAndAnXGoesToTheNearestSlotHalvesRight) {
  // The six slots lie at -360, -216, -72, 72, 216 and 360.
  for (int slot = 0; slot < Hands::HANDS; ++slot) EXPECT_EQ(Hands::posToX(slot), -360 + 144 * slot);
  struct Case {
    double x;
    int slot;
  };
  // Borders lie midway between slots and belong to the right one: -288 is halfway from -360 to
  // -216 and gives slot 1, 0 gives slot 3. An x beyond either end is held to the end slot.
  for (const Case& c : {Case{-1000, 0}, Case{-289, 0}, Case{-288, 1}, Case{-287, 1}, Case{0, 3},
                        Case{-0.5, 2}, Case{288, 5}, Case{287.9, 4}, Case{1000, 5}})
    EXPECT_EQ(Hands::xToPos(c.x), c.slot) << c.x;
}

TEST_F(HandsTest, theSixteenOrdersAreAcceptedAndTheStartAndNearMissesAreNot) {
  for (const char* order : Hands::ACCEPTED_ORDERS) EXPECT_TRUE(Hands::isAccepted(order)) << order;
  // The refused list holds the start order, permutations that are not accepted, and an order one
  // digit short.
  for (const char* order : {"534102", "021345", "012435", "452130", "450321", "01234", ""})
    EXPECT_FALSE(Hands::isAccepted(order)) << order;
}

TEST_F(HandsTest, entryPutsTheHandsInTheirStartSlotsAndShowsTheIntroduction) {
  open();
  // Digit i of the order is the slot of hand i + 1, not the hand in slot i: 534102 puts hand 1 in
  // slot 5, hand 2 in slot 3 and hand 5 in slot 0.
  EXPECT_EQ(hands->order(), "534102");
  for (int n = 1; n <= Hands::HANDS; ++n) {
    EXPECT_EQ(hands->at(Hands::handPath(n)).x, Hands::posToX(Hands::START_SLOTS[n - 1])) << n;
    EXPECT_EQ(hands->at(Hands::handPath(n)).y, kArtY) << "the art keeps its y";
  }
  EXPECT_EQ(hands->page(), 1u);
  hands->_examineBox->nextFrame();
  EXPECT_EQ(hands->page(), 2u);
}

TEST_F(HandsTest, aHandLetGoOverAnotherSwapsWithItAndBothSlideIntoPlace) {
  open();
  readPages();
  clearSounds();
  moveHand(5, 3);  // hand 5 (slot 0) onto hand 2's slot
  // The slots and the order change as soon as the hand is let go; the pictures follow during the
  // slide.
  EXPECT_EQ(slotOf(5), 3);
  EXPECT_EQ(slotOf(2), 0);
  // Only the digits of hands 2 and 5 change: 534102 has 3 and 0 there, 504132 has 0 and 3.
  EXPECT_EQ(hands->order(), "504132");
  ASSERT_EQ(filesPlayed(Hands::AUDIO_PATH).size(), 1u);
  const std::string played = filesPlayed(Hands::AUDIO_PATH)[0];
  // The drop plays one of several variants, so any of the three names will do, but exactly one
  // sound.
  EXPECT_TRUE(played == std::string(Hands::AUDIO_PATH) + "boggy claws 1.mp3" ||
              played == std::string(Hands::AUDIO_PATH) + "boggy claws 2.mp3" ||
              played == std::string(Hands::AUDIO_PATH) + "boggy claws 3.mp3")
      << played;
  waitMs(1000 * Hands::SLIDE_SECONDS);
  EXPECT_DOUBLE_EQ(hands->at("hand5").x, Hands::posToX(3));
  EXPECT_DOUBLE_EQ(hands->at("hand5").y, Hands::SLIDE_Y);
  EXPECT_DOUBLE_EQ(hands->at("hand2").x, Hands::posToX(0));
  EXPECT_DOUBLE_EQ(hands->at("hand2").y, Hands::SLIDE_Y);

  // Let go beyond the right end, then over its own slot.
  drag(hands->at("hand4"), {700, 0});
  EXPECT_EQ(slotOf(4), 5);
  EXPECT_EQ(slotOf(1), 1) << "hand 1 (slot 5) went to hand 4's slot";
  waitMs(1000 * Hands::SLIDE_SECONDS);
  // 60 is less than half the 144 between slots, so the hand still belongs to slot 5 and no swap
  // takes place.
  drag(hands->at("hand4"), {Hands::posToX(5) + 60, 100});
  EXPECT_EQ(slotOf(4), 5);
  waitMs(1000 * Hands::SLIDE_SECONDS);
  EXPECT_DOUBLE_EQ(hands->at("hand4").x, Hands::posToX(5)) << "it slides back into its slot";
}

TEST_F(HandsTest, grabbingAHandWhileASwapSlidesLandsTheSwapAtOnce) {
  open();
  readPages();
  moveHand(5, 3);
  // Two frames are too few to finish the slide, so the next press comes while both hands are
  // moving.
  runFrames(2);
  ASSERT_NE(hands->at("hand2").x, Hands::posToX(0)) << "still sliding";
  // Hand 6 has no part in the swap; grabbing any hand ends a running slide, so the drag starts
  // with every hand in its slot.
  press(hands->at("hand6"));
  EXPECT_DOUBLE_EQ(hands->at("hand5").x, Hands::posToX(3));
  EXPECT_DOUBLE_EQ(hands->at("hand2").x, Hands::posToX(0));
  EXPECT_DOUBLE_EQ(hands->at("hand2").y, Hands::SLIDE_Y);
}

TEST_F(HandsTest, anAcceptedOrderWinsAndThePagesFollowASecondLater) {
  open();
  readPages();
  // From 534102 the three moves give 034152, 014352 and 012354, each sending the hand it meets to
  // the slot just left. No wait is needed between them, as none of the hands grabbed is sliding.
  moveHand(1, 0);
  moveHand(2, 1);
  EXPECT_EQ(hands->order(), "014352");
  EXPECT_FALSE(hands->_draggables.empty());
  moveHand(3, 2);
  EXPECT_EQ(hands->order(), "012354");
  EXPECT_TRUE(hands->_draggables.empty()) << "the hands are no longer parts";
  EXPECT_FALSE(hands->_menuPlayer->graphic->visible());
  waitMs(Hands::WIN_MS - 100);
  EXPECT_EQ(hands->page(), 0u);
  waitMs(100);
  ASSERT_EQ(hands->page(), Hands::PAGE_TAKE_GLOVES);
  // The third hand stays until the gloves page is turned; only page 4 hides hands 3 and 4.
  EXPECT_TRUE(hands->shown("hand3"));
  hands->_examineBox->nextFrame();
  EXPECT_EQ(hands->page(), 4u);
  EXPECT_FALSE(hands->shown("hand3"));
  EXPECT_FALSE(hands->shown("hand4"));
}

TEST_F(HandsTest, theWinStepDoesNothingOnceThePuzzleHasLeft) {
  for (Leave how : {Leave::Popped, Leave::Covered}) {
    SCOPED_TRACE(nameOf(how));
    open();
    readPages();
    moveHand(1, 0);
    moveHand(2, 1);
    moveHand(3, 2);
    // Leaves the win step 200 ms away, inside the 500 ms in which a covered puzzle is still
    // leaving.
    waitMs(Hands::WIN_MS - 200);
    const std::size_t boxes = hands->boxes.size();
    // The puzzle is the only screen on the stack here, so this way out replaces it rather than
    // calling leave().
    if (how == Leave::Popped)
      replace(parent);  // the bar's way back to the museum
    else
      leave(how, [&] { EXPECT_EQ(hands->boxes.size(), boxes) << "no win pages on the way out"; });
    if (how == Leave::Popped) {
      waitMs(Hands::WIN_MS);
      EXPECT_EQ(manager().currentScreen(), parent);
      EXPECT_FALSE(hands->_examineBox) << "no box opened over the museum";
      open();
    }
    // Waits past the time of the old win before looking, so a late step would have replaced page
    // 1.
    waitMs(Hands::WIN_MS);
    EXPECT_EQ(hands->order(), "534102") << "unsolved (no gloves yet): it starts again";
    EXPECT_EQ(hands->page(), 1u) << "its introduction, not the old win's pages";
    replace(parent);
  }
}

TEST_F(HandsTest, withTheGlovesFoundTheDisplayShowsSolvedWithoutPages) {
  // Found before the puzzle is entered, because entry decides between the start order and the
  // solved display.
  clues->findClue(ZMClues::ID_GLOVES);
  open();
  EXPECT_TRUE(hands->_draggables.empty());
  EXPECT_EQ(hands->page(), 0u);
  for (int n = 1; n <= Hands::HANDS; ++n) {
    const bool taken = n == 3 || n == 4;
    EXPECT_EQ(hands->shown(Hands::handPath(n)), !taken) << n;
    if (taken) continue;
    const auto image = hands->_gamePlayer->getImage(Hands::handPath(n));
    ASSERT_TRUE(image);
    // Solved, hand n stands in slot n - 1; the hidden hands 3 and 4 leave slots 2 and 3 empty.
    EXPECT_DOUBLE_EQ(image->x(), Hands::posToX(n - 1)) << n;
    EXPECT_DOUBLE_EQ(image->y(), Hands::SOLVED_Y) << n;
  }
}

}  // namespace
}  // namespace zmtest
