// The sound-order puzzle: swaps by a table of drops, the slides, the win
// and its page, the sound buttons, the backdrop, and the delayed win step
// once the screen has left.
#include <gtest/gtest.h>

#include "tests/game/screens/puzzle_fixture.h"

namespace {

using namespace zmtest;

class SoundTest : public PuzzleTest {
 protected:
  // The puzzle pushed over the dock, as the ending pushes it.
  std::shared_ptr<OpenSound> enterSound() {
    if (manager().screenStack().empty()) push(playArea(0));
    if (!sound) sound = screenOf<OpenSound>(kSound);
    push(sound);
    return sound;
  }
  void readEntry() {
    readBox(*sound);
    waitMs(200);
  }
  // Card n dragged to a y and dropped; the slides waited out.
  void dropCard(int n, double y) {
    dragTo(sound->at(n), {SoundMinigame::kCardX, y});
    waitMs(500);
  }
  // The slots of cards 1 to 8 as digits.
  std::string order() const {
    std::string out;
    for (int n = 1; n <= SoundMinigame::kCards; ++n)
      out += std::to_string(sound->slotOf(SoundMinigame::cardPath(n)));
    return out;
  }
  // Cards dropped on their slots until one more drop solves the puzzle
  // (two cards out of place); that card, or 0 when none is out of place.
  int solveAllButOne() {
    for (;;) {
      std::vector<int> out;
      for (int n = 1; n <= SoundMinigame::kCards; ++n)
        if (sound->slotOf(SoundMinigame::cardPath(n)) != n - 1) out.push_back(n);
      if (out.empty()) return 0;
      if (out.size() == 2) return out.front();
      dropCard(out.front(), SoundMinigame::posToY(out.front() - 1));
    }
  }
  void solve() {
    if (int last = solveAllButOne()) dropCard(last, SoundMinigame::posToY(last - 1));
  }

  std::shared_ptr<OpenSound> sound;
};

TEST_F(SoundTest, slotsAndPlacesConvertBothWays) {
  EXPECT_DOUBLE_EQ(SoundMinigame::posToY(0), -228.65);
  EXPECT_DOUBLE_EQ(SoundMinigame::posToY(7), 219.35);
  const struct {
    double y;
    int slot;
  } cases[] = {{-228.65, 0}, {-196.6, 1}, {-196.7, 0}, {-400, 0}, {219.35, 7}, {400, 7}, {0, 4}};
  for (const auto& c : cases) EXPECT_EQ(SoundMinigame::yToPos(c.y), c.slot) << c.y;
}

TEST_F(SoundTest, entryPutsTheCardsInTheirStartSlotsAndOpensPagesOneToFive) {
  enterSound();
  EXPECT_EQ(boxPages(*sound), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(order(), "75341026");
  for (int n = 1; n <= SoundMinigame::kCards; ++n)
    EXPECT_DOUBLE_EQ(sound->at(n).y, SoundMinigame::posToY(SoundMinigame::kStartSlots[n - 1]));
  // The case-file button keeps its place in the art.
  const auto m = sound->_menuPlayer->getTransform(SoundMinigame::kCaseFilesButton);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->ty, 0);
}

TEST_F(SoundTest, aDroppedCardSwapsWithTheCardInItsSlot) {
  struct Case {
    const char* what;
    int card;
    double y;
    std::string order;
  };
  const Case cases[] = {
      {"card 6 onto slot 5 sends card 2 to slot 0", 6, SoundMinigame::posToY(5), "70341526"},
      {"card 1 above slot 0 goes to slot 0", 1, -330, "05341726"},
      {"card 6 below slot 7 goes to slot 7", 6, 330, "05341726"},
      {"card 3 back on its own slot: nothing moves", 3, SoundMinigame::posToY(3) + 20, "75341026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearStage();
    sound.reset();
    enterSound();
    readEntry();
    press(sound->at(c.card));
    moveTo({SoundMinigame::kCardX + 80, c.y});  // sideways too: only up and down counts
    EXPECT_DOUBLE_EQ(sound->at(c.card).x, SoundMinigame::kCardX);
    release({SoundMinigame::kCardX + 80, c.y});
    waitMs(500);
    EXPECT_EQ(order(), c.order);
    for (int n = 1; n <= SoundMinigame::kCards; ++n) {
      EXPECT_DOUBLE_EQ(sound->at(n).y, SoundMinigame::posToY(sound->slotOf(SoundMinigame::cardPath(n)))) << n;
      EXPECT_DOUBLE_EQ(sound->at(n).x, SoundMinigame::kCardX) << n;
    }
  }
}

TEST_F(SoundTest, grabbingACardWhileASwapSlidesEndsTheSlideAtOnce) {
  enterSound();
  readEntry();
  dragTo(sound->at(6), {SoundMinigame::kCardX, SoundMinigame::posToY(5)});
  const double sliding = sound->at(2).y;
  EXPECT_GT(sliding, SoundMinigame::posToY(0));
  press(sound->at(3));
  EXPECT_DOUBLE_EQ(sound->at(2).y, SoundMinigame::posToY(0));
  EXPECT_DOUBLE_EQ(sound->at(6).y, SoundMinigame::posToY(5));
  release(sound->at(3));
}

TEST_F(SoundTest, theWinComesOnlyOnTheReleaseAndItsPagePopsThePuzzle) {
  enterSound();
  readEntry();
  const int last = solveAllButOne();
  ASSERT_NE(last, 0);
  press(sound->at(last));
  moveTo({SoundMinigame::kCardX, SoundMinigame::posToY(last - 1)});
  waitMs(SoundMinigame::kWinDelayMs + 500);
  EXPECT_EQ(pageOn(*sound), 0u);
  EXPECT_EQ(sound->_positionLookup.size(), 8u);
  release({SoundMinigame::kCardX, SoundMinigame::posToY(last - 1)});
  EXPECT_EQ(order(), "01234567");
  EXPECT_TRUE(sound->_positionLookup.empty());
  waitMs(SoundMinigame::kWinDelayMs - 100);
  EXPECT_EQ(pageOn(*sound), 0u);
  waitMs(200);
  EXPECT_EQ(boxPages(*sound), (std::vector<std::uint32_t>{SoundMinigame::kWinPage}));
  auto dock = areas->byID(0)->screen;
  pressNext();
  settle();
  EXPECT_EQ(top(), dock);
}

TEST_F(SoundTest, leavingMidPuzzleAndComingBackStartsAfresh) {
  enterSound();
  readEntry();
  dropCard(6, SoundMinigame::posToY(5));
  ASSERT_EQ(order(), "70341526");
  push(menu());
  pop();
  EXPECT_EQ(order(), "75341026");
  EXPECT_EQ(boxPages(*sound), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_DOUBLE_EQ(sound->at(6).y, SoundMinigame::posToY(0));
}

TEST_F(SoundTest, eachSoundButtonPlaysItsFilmSound) {
  enterSound();
  readEntry();
  double y = -280;
  for (const auto& s : FilmFootageClue::kSounds) {
    SCOPED_TRACE(s.button);
    clearSounds();
    tap(332, y + 32);
    y += 80;
    EXPECT_EQ(soundsUnder(FilmFootageClue::kSoundFolder),
              (std::vector<std::string>{FilmFootageClue::soundPath(s)}));
  }
  EXPECT_EQ(order(), "75341026");
}

// The menu bar stays live after the win: a case file opened within the
// second must not get the win page, nor the puzzle started afresh after it.
TEST_F(SoundTest, theDelayedWinPageDoesNothingOnceThePuzzleHasLeft) {
  enterSound();
  readEntry();
  solve();
  ASSERT_EQ(order(), "01234567");
  push(menu());
  waitMs(SoundMinigame::kWinDelayMs + 200);
  EXPECT_EQ(pageOn(*sound), 0u);
  pop();
  ASSERT_EQ(top(), sound);
  EXPECT_EQ(order(), "75341026");
  EXPECT_EQ(boxPages(*sound), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));

  // Back within the second: the old visit's page does not open either.
  readEntry();
  solve();
  push(menu());
  pop();
  readEntry();
  waitMs(SoundMinigame::kWinDelayMs + 200);
  EXPECT_EQ(pageOn(*sound), 0u);
  EXPECT_EQ(top(), sound);
}

TEST_F(SoundTest, aMenuOverThePuzzleShowsTheSnapshotAlreadyTakenUnchanged) {
  auto dock = playArea(0);
  push(dock);
  push(menu());  // the dock's darkened snapshot
  ASSERT_TRUE(snapshotShown());
  const auto taken = AreaScreen::drawnBmp()->bitmapData()->clone();
  pop();
  enterSound();
  readEntry();
  push(menu());
  EXPECT_TRUE(snapshotShown());
  EXPECT_FALSE(gpu().shown());
  const auto& now = *AreaScreen::drawnBmp()->bitmapData();
  ASSERT_EQ(now.width(), taken->width());
  bool same = true;
  for (int y = 0; y < now.height() && same; y += 7)
    for (int x = 0; x < now.width() && same; x += 7) same = now.getPixel32(x, y) == taken->getPixel32(x, y);
  EXPECT_TRUE(same);
}

}  // namespace
