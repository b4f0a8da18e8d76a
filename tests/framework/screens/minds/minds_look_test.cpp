// What the deduction screen shows around the sentence: its two movies, the
// GPU list hidden beneath it, the reels' first statements, the detective's
// mouth following the speech and his eyes, and a deduction of the case with
// an item that depends on whom the detective has met.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/minds/minds.h"
#include "runtime/app/headless.h"
#include "tests/framework/screens/minds/minds_fixture.h"

namespace zmtest {
namespace {

using Minds = MindsFixture;

TEST_F(Minds, loadsItsTwoMoviesUnderTheirFileNames) {
  openDeduction(makeMind());
  std::set<std::string> names;
  // Loaded assets are keyed by the bare file name, without the folder that moviePath puts in
  // front, so two movies of one screen need different file names.
  for (const auto& [name, loader] : screen()->loadedAssets()) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"MindsGraphic.json", "CentralBoxMindGame.json"}));
  EXPECT_EQ(MindsScreen::moviePath(MindsScreen::MOVIE), "movies/minds/MindsGraphic.json");
  EXPECT_EQ(MindsScreen::moviePath(MindsScreen::BOX_MOVIE), "movies/centralboxes/CentralBoxMindGame.json");
  EXPECT_EQ(screen()->deductionGraphic()->parent(), screen()->graphic.get());
  EXPECT_EQ(screen()->deductionGraphic()->currentFrame(), 1);
  // The movie's frames are alternative layouts, not an animation: a running playhead would move on
  // from the story frame to the challenge and unlock frames.
  EXPECT_FALSE(screen()->deductionGraphic()->isPlaying());
}

// A deduction that cannot be shown leaves nothing to tap: rather than keep
// the player on an empty screen, it goes back to what lies beneath.
class UnsolvableMinds : public Minds {
 protected:
  void expectItGoesBack() {
    manager->pushScreen(screen());
    // The first settle finishes the push. The frames and the second settle leave room for a pop
    // that starts after the screen has come up, so the check doesn't depend on when it happens.
    settle();
    runFrames(3);
    settle();
    EXPECT_EQ(manager->currentScreen(), base);
    EXPECT_FALSE(screen()->deductionGraphic());
  }
};

TEST_F(UnsolvableMinds, withNoDeductionSetItGoesBack) {
  screen()->mind = nullptr;
  expectItGoesBack();
}

TEST_F(UnsolvableMinds, withItsMovieMissingItGoesBack) {
  // The count of 1 proves that the movie was there under this path. With a wrong path nothing
  // would be erased and the test would not exercise a missing movie.
  ASSERT_EQ(assets->files.erase(MindsScreen::moviePath(MindsScreen::MOVIE)), 1u);
  screen()->mind = makeMind();
  expectItGoesBack();
}

TEST_F(Minds, theGpuListIsHiddenWhileTheScreenIsShown) {
  rt::app::HeadlessDriver driver({kWidth, kHeight}, clock);
  ASSERT_TRUE(driver.gpu().shown());
  openDeduction(makeMind());
  EXPECT_FALSE(driver.gpu().shown());
  // The case file covers the screen without popping it. The list has to come back here too, and be
  // hidden a second time on the return, so the hiding follows being shown and not being on the
  // stack.
  tap(*part("caseFileBtn"));
  settle();
  EXPECT_TRUE(driver.gpu().shown()) << "shown again once the screen has left";
  goBack();
  EXPECT_FALSE(driver.gpu().shown());
  manager->popScreen();
  settle();
  EXPECT_TRUE(driver.gpu().shown());
}

TEST_F(Minds, theReelsNeverStartOnTheAnswersStatements) {
  for (const char* answer : {"5010", "5213", "0301"}) {
    SCOPED_TRACE(answer);
    // The statements are the second and fourth digits of the answer, the items the first and
    // third: "5213" has statement 2 on reel 1 and statement 3 on reel 2.
    const int right1 = answer[1] - '0', right2 = answer[3] - '0';
    std::set<int> starts1, starts2;
    // Each opening picks the starts again. Forty are enough to see all three permitted statements
    // on both reels; with even odds the chance of missing one on a reel is about 3 · (2/3)^40,
    // under one in a million.
    for (int i = 0; i < 40; ++i) {
      openDeduction(makeMind(Kind::Story, answer));
      starts1.insert(screen()->reel1()->option());
      starts2.insert(screen()->reel2()->option());
      manager->popScreen();
      settle();
    }
    EXPECT_EQ(starts1.count(right1), 0u);
    EXPECT_EQ(starts2.count(right2), 0u);
    EXPECT_EQ(starts1.size(), 3u) << "every other statement comes up";
    EXPECT_EQ(starts2.size(), 3u);
  }
}

TEST_F(Minds, theReelsShowTheDeductionsStatements) {
  auto mind = makeMind();
  openDeduction(mind);
  EXPECT_EQ(screen()->reel1()->phrases(), mind->joiner1Text);
  EXPECT_EQ(screen()->reel2()->phrases(), mind->joiner2Text);
  EXPECT_EQ(screen()->reel1()->reelClip(), part("joiner1"));
  EXPECT_EQ(screen()->reel2()->reelClip(), part("joiner2"));
  EXPECT_FALSE(screen()->reel1()->inert());
}

TEST_F(Minds, theMouthFollowsThePeakLevelOfTheSpeech) {
  // `mouth` is 6 while talking, 3 once it has shut, and 1 until it first opens. The quiet count
  // starts over at any level that is not below 0.1: 0.05 and 0.09 make two quiet frames, 0.1
  // clears them, and it takes 0.0, 0.0 and 0.02 to shut the mouth. Levels from 0.1 to 0.5 keep the
  // state as it is, so 0.4 does not open a shut mouth.
  struct Step {
    double level;
    bool talking;
    int mouth;
  };
  // Open above 0.5; shut after more than two frames below 0.1.
  const Step steps[] = {
      {0.0, false, 1}, {0.5, false, 1}, {0.51, true, 6}, {0.3, true, 6},  {0.05, true, 6},
      {0.09, true, 6}, {0.1, true, 6},  {0.0, true, 6},  {0.0, true, 6},  {0.02, false, 3},
      {0.4, false, 3}, {0.9, true, 6},  {0.05, true, 6}, {0.05, true, 6}, {0.05, false, 3},
  };
  openDeduction(makeMind());
  auto& hint = sound.mixer->last();  // the first hint, the last clip started on the speech track
  ASSERT_EQ(hint.soundText(), screen()->mind->hintAudio[0]);
  // The uneven sides tell the mean from the louder side: the second step gives 0.75 and 0.25,
  // whose mean of 0.5 keeps the mouth shut, while the louder side alone would open it.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    // Peaks of one channel each side; the level is their mean.
    hint.left = steps[i].level * 1.5;
    hint.right = steps[i].level * 0.5;
    runFrames(1);
    EXPECT_EQ(screen()->talking(), steps[i].talking);
    EXPECT_EQ(portraitPart("mouth")->currentFrame(), steps[i].mouth);
  }
}

TEST_F(Minds, aRemarkClosesTheMouthAndTheLipSyncPicksUpItsSpeech) {
  openDeduction(makeMind());
  sound.mixer->last().left = sound.mixer->last().right = 0.8;
  runFrames(1);
  ASSERT_TRUE(screen()->talking());
  miss(true);
  EXPECT_FALSE(screen()->talking());
  EXPECT_EQ(portraitPart("mouth")->currentFrame(), 3);
  EXPECT_LE(portraitPart("eyes")->currentFrame(), 2);
  auto& remark = sound.mixer->last();
  ASSERT_EQ(remark.soundText().rfind(MindsScreen::REMARK_FOLDER, 0), 0u);
  // The remark plays on a channel of its own, so the hint's levels don't carry over. One frame at
  // 0.7, above the 0.5 threshold, is enough to open the mouth.
  remark.left = remark.right = 0.7;
  runFrames(1);
  EXPECT_TRUE(screen()->talking());
  EXPECT_EQ(portraitPart("mouth")->currentFrame(), 6);
}

TEST_F(Minds, theEyesBlinkToARandomFrameOnAboutOneFrameInFifty) {
  openDeduction(makeMind());
  const auto eyes = portraitPart("eyes");
  ASSERT_EQ(eyes->currentFrame(), 1);
  constexpr int kFrames = 6000;
  std::map<int, int> seen;
  int changes = 0, last = eyes->currentFrame();
  for (int i = 0; i < kFrames; ++i) {
    runFrames(1);
    ++seen[eyes->currentFrame()];
    // Counts visible changes, not blinks, which is why the expected number below is scaled by 6/7.
    // At one blink in fifty frames that is 6000 / 50 · 6 / 7 ≈ 103, and the bounds are about 77
    // and 129.
    changes += eyes->currentFrame() != last ? 1 : 0;
    last = eyes->currentFrame();
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 7);
  // A blink lands on the frame it was on one time in seven.
  const double expected = kFrames * MindsScreen::BLINK_CHANCE * 6 / 7;
  EXPECT_GT(changes, expected * 0.75);
  EXPECT_LT(changes, expected * 1.25);
}

TEST_F(Minds, theFaceStaysStillUntilTheScreenRunsAgain) {
  openDeduction(makeMind());
  auto& hint = sound.mixer->last();
  tap(*part("caseFileBtn"));
  settle();
  // Loud speech while the case file slides away and the screen is not yet
  // running again.
  hint.left = hint.right = 0.9;
  tap(*AbstractMenuScreen::backButton());
  // The tap on the back button may take some frames to start the transition. Without this wait the
  // next loop could find no operation under way and check nothing.
  for (int i = 0; i < 10 && manager->currentOperation() == ScreenManager::NONE; ++i) runFrames(1);
  int frames = 0;
  for (; frames < 60 && manager->currentOperation() != ScreenManager::NONE; ++frames) {
    ASSERT_EQ(manager->currentScreen(), screen());
    // During the first part of the transition the deduction movie may not be loaded yet, so the
    // face is checked from the frame on which it exists.
    if (screen()->deductionGraphic()) {
      EXPECT_FALSE(screen()->talking());
      EXPECT_EQ(portraitPart("mouth")->currentFrame(), 1);
      EXPECT_EQ(portraitPart("eyes")->currentFrame(), 1);
    }
    runFrames(1);
  }
  EXPECT_GT(frames, 5) << "the slide takes its time";
  ASSERT_TRUE(screen()->isRunning);
  runFrames(1);
  EXPECT_TRUE(screen()->talking());
  EXPECT_EQ(portraitPart("mouth")->currentFrame(), 6);
}

TEST_F(Minds, theFirstChaptersDeductionShowsAndSpeaksItsAlternateItemUntilSallyIsMet) {
  auto mind = std::make_shared<Chapter1To2Mind>();
  for (const auto& path : mind->hintAudio) assets->add(path);
  for (bool met : {false, true}) {
    SCOPED_TRACE(met);
    // Set before the opening, since the choice between the item and its alternate is read back
    // afterwards from both the movie frame and itemAudio(). The same deduction object serves both
    // rounds, so the second opening has to undo the alternate of the first.
    chars->byID(3)->hasFound = met;
    openDeduction(mind);
    EXPECT_EQ(screen()->deductionGraphic()->currentFrame(), 2);
    EXPECT_EQ(frameOf(*screen()->deductionGraphic(), "item6"), met ? 1 : 2);
    for (const auto& path : mind->itemAudio()) assets->add(path);
    for (const auto& path : mind->joiner1Audio) assets->add(path);
    compose(5, 1, 0, 2);
    tapConfirm();
    // Item6 is in slot 1 and so is the first clip of the sentence, the one sounding right after
    // confirm. The sentence is not played further; the pop below cuts it off.
    const std::string item6 = sound.mixer->last().soundText();
    EXPECT_EQ(item6, mind->itemAudio()[5]);
    EXPECT_EQ(item6.find("alt") == std::string::npos, met);
    manager->popScreen();
    settle();
  }
}

}  // namespace
}  // namespace zmtest
