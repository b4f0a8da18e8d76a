// The close-ups: the cart's one-time video, the desk's papers and pages, the
// shared walk.
#include <gtest/gtest.h>

#include "framework/screens/video/video_screen.h"
#include "tests/game/screens/puzzle_fixture.h"

namespace {

using namespace zmtest;

// Drives the close-ups with real presses and waits, each entered from its parent area. In the
// cart, leaving page 12 puts a video on top, and its end brings the cart back with pages 13 to 15.
// Whether the video is due depends on two things, the head piece clue and page 15 having been left
// in this stay, and the cart tests vary them separately. The desk tests build on this fixture with
// helpers for its entry pages and its papers.
class CloseupTest : public PuzzleTest {
 protected:
  std::shared_ptr<OpenCart> enterCart() { return enterFromTheParent<OpenCart>(kCart); }
  // Waits out the cart's video (its file is missing, so it ends by itself).
  void waitForVideoEnd(const std::shared_ptr<AbstractScreen>& back) {
    // Stops after 300 frames, so a video that does not end leads to a failed check of top() in the
    // caller and not to an endless loop.
    for (int i = 0; i < 300 && top() != back; ++i) runFrames(1);
    settle();
  }
};

// ---- The cart.

TEST_F(CloseupTest, cartPlaysTheVideoOnceThenShowsPages13To15WhoseMarkerFindsTheHeadPiece) {
  auto cart = enterCart();
  EXPECT_TRUE(cart->shouldStartVideo());
  cart->showExamineBox({11, CartCloseup::kVideoPage});
  pressNext();  // page 12
  pressNext();  // leaves 12, the box's last page
  settle();
  auto video = std::dynamic_pointer_cast<VideoScreen>(top());
  ASSERT_TRUE(video);
  EXPECT_EQ(video->videoPath(),
            VideoScreen::videoSource + CartCloseup::kHeadVideo + VideoScreen::videoExtension);
  waitForVideoEnd(cart);
  ASSERT_EQ(top(), cart);
  EXPECT_EQ(boxPages(*cart), (std::vector<std::uint32_t>{13, 14, 15}));
  // Checked before the box is read on, so showing page 13 is enough; the player need not leave it.
  EXPECT_TRUE(clues->byID(CartCloseup::kHeadPieceClue)->hasFound);  // the marker of page 13
  readBox(*cart);
  EXPECT_FALSE(cart->shouldStartVideo());  // page 15 was left
  // Page 12 a second time in the same stay: with the video no longer due, leaving it leads
  // straight to pages 13 to 15.
  cart->showExamineBox({CartCloseup::kVideoPage});
  pressNext();
  settle();
  EXPECT_EQ(top(), cart);
  EXPECT_EQ(boxPages(*cart), (std::vector<std::uint32_t>{13, 14, 15}));
}

// Either condition alone is enough to drop the video: a found clue, or page 15 read while the clue
// is still unfound. Without the video, leaving page 12 opens pages 13 to 15 at once.
TEST_F(CloseupTest, cartVideoIsDueOnlyWhileTheHeadPieceIsUnfound) {
  struct Case {
    const char* what;
    bool found;
    bool readPage15First;
    bool video;
  };
  const Case cases[] = {
      {"unfound", false, false, true},
      {"found", true, false, false},
      {"unfound, but page 15 read in this stay", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearStage();
    // Written in every case, also when it is false: the second case leaves the clue found and the
    // third needs it unfound.
    clues->byID(CartCloseup::kHeadPieceClue)->hasFound = c.found;
    auto cart = enterCart();
    if (c.readPage15First) {
      cart->showExamineBox({CartCloseup::kLastPage});
      readBox(*cart);
      waitMs(200);
    }
    cart->showExamineBox({CartCloseup::kVideoPage});
    pressNext();
    settle();
    EXPECT_EQ(dynamic_cast<VideoScreen*>(top().get()) != nullptr, c.video);
    if (!c.video) {
      EXPECT_EQ(boxPages(*cart), (std::vector<std::uint32_t>{13, 14, 15}));
    }
  }
}

TEST_F(CloseupTest, cartEnteredAgainWhileTheClueIsUnfoundPlaysTheVideoAgain) {
  auto cart = enterCart();
  cart->showExamineBox({CartCloseup::kVideoPage});
  pressNext();
  settle();
  waitForVideoEnd(cart);
  clues->byID(CartCloseup::kHeadPieceClue)->hasFound = false;  // as if the marker had not been reached
  // Going to the parent and back begins a new stay. The cart must not carry over that a video has
  // played, or this entry would open pages 13 to 15 as the return from the video does.
  replace(areas->byID(kParent)->screen);
  replace(cart);
  EXPECT_TRUE(cart->shouldStartVideo());
  EXPECT_EQ(pageOn(*cart), 0u);  // no video came before: no pages
}

// Page 12 followed by other pages of its box: the box closes before the
// video, the pages after 12 are dropped, and nothing of it shows over the
// video.
TEST_F(CloseupTest, cartPageTwelveBeforeTheEndOfItsBoxClosesTheBoxBeforeTheVideo) {
  auto cart = enterCart();
  cart->showExamineBox({CartCloseup::kVideoPage, 7, 8});
  // Box and graphic are held from before the press, so that these same two objects can be checked
  // once the video has taken over.
  const auto box = cart->_examineBox;
  const auto clip = cart->_examineBoxGraphic;
  pressNext();  // leaves 12 while 7 shows
  settle();
  ASSERT_TRUE(dynamic_cast<VideoScreen*>(top().get()));
  EXPECT_FALSE(box->isOpen());
  // After the press page 7 shows and 8 is still waiting. Closing has to drop the waiting page too.
  EXPECT_TRUE(box->pagesLeft().empty());
  EXPECT_NE(clip->parent(), manager().display().vectorView.get());
  tap(kNextX + 40, kNextY + 20);  // where the next button was: nothing moves on
  waitForVideoEnd(cart);
  ASSERT_EQ(top(), cart);
  EXPECT_EQ(boxPages(*cart), (std::vector<std::uint32_t>{13, 14, 15}));
}

TEST_F(CloseupTest, closeupsWalkStraightToTheAreaWithoutATransition) {
  auto cart = enterCart();
  auto parent = areas->byID(kParent)->screen;
  cart->handleWalkToNewArea(areas->byID(kParent));
  // One frame is all the walk gets. A transition would still be running then and would show as an
  // operation other than NONE.
  runFrames(1);
  EXPECT_EQ(top(), parent);
  EXPECT_EQ(manager().currentOperation(), ScreenManager::NONE);
}

// ---- The desk.

class DeskTest : public CloseupTest {
 protected:
  std::shared_ptr<OpenDesk> enterDesk() { return enterFromTheParent<OpenDesk>(kDesk); }
  // The entry's pages read and touch back.
  void readEntry(const OpenDesk& desk) {
    readBox(desk);
    // The screen takes touches again only a short delay after its box has closed
    // (AreaScreen::kReEnableDelayMs). Without this wait the first press of a test could be lost.
    waitMs(200);
  }
  static rt::Point paperAt(const OpenDesk& desk, int n) {
    // at() throws for a paper that is not registered, so this works only between entering and
    // leaving the desk. The point is returned as a copy and has to be fetched again after a drag.
    return *desk._positionLookup.at(DeskCloseup::paperPath(n));
  }
};

TEST_F(DeskTest, everyEntryOpensPagesOneAndTwoAndRegistersThePapers) {
  auto desk = enterDesk();
  EXPECT_EQ(boxPages(*desk), (std::vector<std::uint32_t>{1, 2}));
  // Entering registers the four papers and leaving empties the lookup, so positions from one stay
  // do not mix with those of the next.
  EXPECT_EQ(desk->_positionLookup.size(), 4u);
  readEntry(*desk);
  replace(areas->byID(kParent)->screen);
  EXPECT_TRUE(desk->_positionLookup.empty());
  replace(desk);
  EXPECT_EQ(boxPages(*desk), (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(DeskTest, pressesOnTheDeskOpenTheirPages) {
  struct Case {
    const char* what;
    rt::Point at;
    // Drags the paper off the letter first. The first and fourth rows press the same point: with
    // the paper gone the letter opens its pages, with the paper in place nothing opens.
    bool pushLetterFree;
    std::vector<std::uint32_t> pages;
    // Milliseconds between release and check. With 0 the pages must be open at once. The desk
    // itself answers a tap only after a delay, and for the paper the wait shows that no pages come
    // later either.
    int waitMsFirst;
  };
  const Case cases[] = {
      {"the letter, its paper pushed aside", {-300, 0}, true, {3, 4, 5, 6, 7, 8, 9, 10}, 0},
      {"the card", {0, 0}, false, {11, 12}, 0},
      {"the note", {300, 0}, false, {13, 14, 15, 16, 17, 18, 19, 20, 21}, 0},
      {"the paper over the letter", {-300, 0}, false, {}, 300},
      {"the desk around them, after the tap", {0, -200}, false, {22, 23}, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearStage();
    auto desk = enterDesk();
    // The entry opens pages 1 and 2 by itself; they have to be gone before a press can reach the
    // desk.
    readEntry(*desk);
    if (c.pushLetterFree) dragTo({-300, 0}, {-300, -250});
    press(c.at);
    release(c.at);
    if (c.waitMsFirst) waitMs(c.waitMsFirst);
    EXPECT_EQ(boxPages(*desk), c.pages);
  }
}

TEST_F(DeskTest, aPaperPutDownRustlesAndIsKeptOnTheDesk) {
  auto desk = enterDesk();
  readEntry(*desk);
  clearSounds();
  dragTo({0, 200}, {0, -100});
  EXPECT_EQ(paperAt(*desk, 3).y, -100);
  const auto sounds = soundsUnder(DeskCloseup::kAudioPath);
  // Exactly one sound for one drop. Which of the three it is may differ from run to run, so any of
  // them passes.
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_TRUE(sounds[0] == DeskCloseup::paperSoundPath(1) || sounds[0] == DeskCloseup::paperSoundPath(2) ||
              sounds[0] == DeskCloseup::paperSoundPath(3))
      << sounds[0];
  // Dropped past the desk's edge, it is pulled back in.
  dragTo({0, -100}, {-510, -100});
  // Gives the pull back time to finish. The check then allows 0.01 for rounding, because the paper
  // may come to rest on the bound itself.
  runFrames(20);
  EXPECT_GE(paperAt(*desk, 3).x, DeskCloseup::kBoundsLeft - 0.01);
}

TEST_F(DeskTest, withoutAGridATapOnTheDeskOnlyEndsWalkMode) {
  // Taken away before the desk is entered. A tap beside the papers then has no page to find, but
  // it must still end walk mode.
  areas->byID(kDesk)->examineData = nullptr;
  auto desk = enterDesk();
  readEntry(*desk);
  desk->setSelectingMove(true);
  press({0, -200});
  release({0, -200});
  waitMs(300);
  EXPECT_FALSE(desk->selectingMove());
  EXPECT_EQ(pageOn(*desk), 0u);
}

}  // namespace
