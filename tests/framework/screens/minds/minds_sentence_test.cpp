// The deduction screen's sentence: what confirm speaks and in which order,
// how it is judged against the answer, the remarks and the hints they
// bring, the tutorial, the win of a story and of a challenge deduction, and
// clips that are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/audio/sfx.h"
#include "tests/framework/screens/minds/minds_fixture.h"

namespace zmtest {
namespace {

using Minds = MindsFixture;

TEST_F(Minds, confirmSpeaksItemStatementItemStatementOneClipAfterTheOther) {
  auto mind = makeMind();
  openDeduction(mind);
  // Four different digits make a mix-up visible: the clips are those of item6, first statement 3,
  // item2 and second statement 4.
  compose(5, 2, 1, 3);
  // The first hint has already been spoken on opening, so the sentence is counted from here and
  // not from zero.
  const std::size_t before = speech().size();
  tapConfirm();
  const std::vector<std::string> expected = {mind->itemAudio()[5], mind->joiner1Audio[2],
                                             mind->itemAudio()[1], mind->joiner2Audio[3]};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto said = speech();
    ASSERT_EQ(said.size(), before + i + 1) << "the next clip starts only when the last has ended";
    EXPECT_EQ(said.back(), expected[i]);
    EXPECT_EQ(sound.mixer->last().soundText(), expected[i]);
    EXPECT_TRUE(screen()->speaking());
    EXPECT_FALSE(shown("confirm"));
    EXPECT_FALSE(shown("caseFileBtn"));
    // Ending a clip starts the next one at once, with no frame in between, so the next round finds
    // it already sounding.
    sound.mixer->last().finish();
  }
  EXPECT_FALSE(screen()->speaking());
  EXPECT_TRUE(shown("confirm")) << "a failure gives the buttons back";
  EXPECT_TRUE(shown("caseFileBtn"));
}

TEST_F(Minds, theSentenceIsJudgedByItsDifferingDigits) {
  enum Result { Win, Near, Failure };
  // The slots and reels are read as four digits and compared with "5010" place by place: one
  // differing digit is near, two or more are a failure. Items 1 and 5 swapped give "1050", which
  // differs in the first and third digits, so the right items in the wrong slots fail.
  struct Case {
    const char* what;
    int slot1, option1, slot2, option2;
    Result result;
  };
  const Case cases[] = {
      {"all right", 5, 0, 1, 0, Win},
      {"the first statement wrong", 5, 2, 1, 0, Near},
      {"the second statement wrong", 5, 0, 1, 3, Near},
      {"the first item wrong", 4, 0, 1, 0, Near},
      {"the second item wrong", 5, 0, 7, 0, Near},
      {"the right items swapped", 1, 0, 5, 0, Failure},
      {"both statements wrong", 5, 1, 1, 2, Failure},
      {"nothing right", 0, 3, 7, 2, Failure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sound.mixer->plays.clear();
    openDeduction(makeMind());
    compose(c.slot1, c.option1, c.slot2, c.option2);
    tapConfirm();
    const auto played = effects();
    ASSERT_GE(played.size(), 1u);
    EXPECT_EQ(played.back(), c.result == Win ? Sfx::ANSWER_RIGHT : Sfx::MIND_CONFIRM)
        << "the right-answer chime comes at once, before the sentence";
    speak();
    if (c.result == Win) {
      EXPECT_EQ(stackNames(), (std::vector<std::string>{"base"})) << "a story deduction closes when solved";
      // The win has already popped the screen, so the checks of the remark and the pop at the end
      // of the loop don't apply.
      continue;
    }
    ASSERT_EQ(manager->currentScreen(), screen());
    ASSERT_TRUE(screen()->remarkBox()->isOpen());
    const std::uint32_t page = remarkPage();
    if (c.result == Near) {
      EXPECT_GE(page, 6u);
      EXPECT_LE(page, 8u);
    } else {
      EXPECT_GE(page, 1u);
      EXPECT_LE(page, 5u);
    }
    // Pages count from 1 and the remark clips from 0, so page 6, the first near remark, speaks
    // remarkClips()[5].
    EXPECT_EQ(speech().back(), MindsScreen::REMARK_FOLDER + MindsScreen::remarkClips()[page - 1] + ".mp3");
    EXPECT_EQ(screen()->remarkBox()->clip()->parent(), screen()->graphic.get());
    EXPECT_EQ(screen()->graphic->getChildIndex(screen()->remarkBox()->clip().get()),
              screen()->graphic->numChildren() - 1)
        << "the remark lies on top";
    manager->popScreen();
    settle();
  }
}

TEST_F(Minds, confirmWithAnEmptySlotDoesNothing) {
  openDeduction(makeMind());
  drag(5, MindsScreen::SLOT_1);
  // Clears the pickup and drop sounds of the drag, so that an empty list afterwards shows that
  // confirm made no sound.
  sound.mixer->plays.clear();
  tapConfirm();
  runFrames(3);
  EXPECT_TRUE(sound.mixer->plays.empty());
  EXPECT_FALSE(screen()->speaking());
  EXPECT_TRUE(shown("confirm"));
}

TEST_F(Minds, theRemarksOfEachKindArePickedAtRandomFromTheirPages) {
  std::set<std::uint32_t> nearPages, failurePages;
  openDeduction(makeMind());
  for (int i = 0; i < 60; ++i) {
    // Even rounds give "5013", one digit off, and odd rounds "5213", two off. The items stay in
    // their slots from round to round and only the first reel changes. Thirty rounds of each kind
    // let all three near pages and all five failure pages come up.
    miss(i % 2 == 0);
    (i % 2 == 0 ? nearPages : failurePages).insert(remarkPage());
    closeRemark();
  }
  EXPECT_EQ(nearPages, (std::set<std::uint32_t>{6, 7, 8}));
  EXPECT_EQ(failurePages, (std::set<std::uint32_t>{1, 2, 3, 4, 5}));
}

TEST_F(Minds, everyThirdClosedRemarkBringsTheNextHintUntilTheHintsRunOut) {
  auto mind = makeMind();
  openDeduction(mind);
  ASSERT_EQ(speech().back(), mind->hintAudio[0]) << "the first hint is spoken on opening";
  EXPECT_TRUE(shown("hints"));
  EXPECT_TRUE(shown("bubble"));
  EXPECT_EQ(hintsFrame(), 1);
  // Near and failed remarks alike, in a mix.
  const bool nearly[] = {true, false, false, true, true, false, false, false, true, true, false, true};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    miss(nearly[i]);
    EXPECT_EQ(screen()->missCount(), static_cast<unsigned>(i % 3)) << "a remark counts once it is closed";
    closeRemark();
    // Round i has closed i + 1 remarks: after i = 2 the hint is 3 / 3 = 1, and after i = 11 it is
    // 4. The number runs on past the three hints, so the speech is checked for hints below 3 and
    // the frame is held at min(4, 2) + 1 = 3.
    const unsigned hint = static_cast<unsigned>((i + 1) / 3);
    EXPECT_EQ(screen()->currentHint(), hint);
    EXPECT_EQ(screen()->missCount(), static_cast<unsigned>((i + 1) % 3));
    if ((i + 1) % 3 == 0 && hint < 3) {
      EXPECT_EQ(speech().back(), mind->hintAudio[hint]);
    } else {
      EXPECT_EQ(speech().back().rfind(MindsScreen::REMARK_FOLDER, 0), 0u) << "no hint between";
    }
    EXPECT_EQ(hintsFrame(), static_cast<int>(std::min(hint, 2u)) + 1) << "the bubble keeps the last hint";
  }
}

TEST_F(Minds, theMissesCarryIntoTheNextDeduction) {
  auto first = makeMind();
  openDeduction(first);
  missTimes(2);
  compose(5, 0, 1, 0);
  tapConfirm();
  // The win itself adds no miss and clears none: the two from before are still there when the
  // second deduction opens on the same screen.
  speak();
  ASSERT_EQ(stackNames(), (std::vector<std::string>{"base"}));

  auto second = makeMind();
  // Clips of its own let the last check tell the second deduction's hint from the first one's.
  second->hintAudio = {clip("lead-ins/other1"), clip("lead-ins/other2"), clip("lead-ins/other3")};
  openDeduction(second);
  EXPECT_EQ(screen()->currentHint(), 0u) << "a new deduction starts on its first hint";
  EXPECT_EQ(screen()->missCount(), 2u);
  missTimes(1);
  EXPECT_EQ(screen()->currentHint(), 1u) << "the third miss counts the two of the deduction before";
  EXPECT_EQ(screen()->missCount(), 0u);
  EXPECT_EQ(speech().back(), second->hintAudio[1]);
}

TEST_F(Minds, theTutorialShowsNoHintUntilItsLastPageIsClosed) {
  auto mind = makeMind(Kind::Tutorial);
  openDeduction(mind);
  const auto& box = screen()->remarkBox();
  for (std::uint32_t page = 9; page <= 15; ++page) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(box->isOpen());
    EXPECT_EQ(box->currentPage(), page);
    EXPECT_EQ(speech().back(), MindsScreen::REMARK_FOLDER + MindsScreen::remarkClips()[page - 1] + ".mp3");
    EXPECT_FALSE(shown("hints"));
    EXPECT_FALSE(shown("bubble"));
    // Closing a page opens the next of centralFrames, each with its clip. Closing page 15 leaves
    // the box shut and starts what an ordinary deduction does on opening: bubble, hint text and
    // first hint clip.
    closeRemark();
  }
  EXPECT_FALSE(box->isOpen());
  EXPECT_EQ(speech().back(), mind->hintAudio[0]);
  EXPECT_TRUE(shown("hints"));
  EXPECT_TRUE(shown("bubble"));
  EXPECT_EQ(hintsFrame(), 1);
  EXPECT_EQ(screen()->missCount(), 0u) << "tutorial pages are not misses";
}

TEST_F(Minds, aChallengeWinShowsTheUnlockPageAndOnlyConfirmClosesIt) {
  chars->byID(kSuspect)->challengeStatus = Char::CHAL_NOT_FOUND;
  openDeduction(makeMind(Kind::Challenge));
  ASSERT_EQ(screen()->deductionGraphic()->currentFrame(), 2);
  compose(5, 0, 1, 0);
  // The items are collected before the win, so the check that they are hidden doesn't rely on the
  // screen still handing them out on the unlock page.
  const auto items = [this] {
    std::vector<std::shared_ptr<rt::display::DisplayObjectContainer>> out;
    for (int i = 0; i < 8; ++i) out.push_back(screen()->item(i));
    return out;
  }();
  tapConfirm();
  // The right-answer chime has already sounded at confirm. Counting from here leaves the effects
  // that come with the unlock page.
  const std::size_t before = effects().size();
  speak();
  ASSERT_EQ(manager->currentScreen(), screen()) << "the screen stays open on the unlock page";
  EXPECT_TRUE(screen()->onUnlockPage());
  EXPECT_EQ(screen()->deductionGraphic()->currentFrame(), 3);
  const auto played = effects();
  EXPECT_EQ(std::vector<unsigned>(played.begin() + static_cast<std::ptrdiff_t>(before), played.end()),
            (std::vector<unsigned>{Sfx::TITLE_CHIME_NORMAL}));
  EXPECT_EQ(speech().back(), std::string(MindsScreen::UNLOCK_FOLDER) + kUnlockClip + ".mp3");
  EXPECT_EQ(chars->byID(kSuspect)->challengeStatus, Char::CHAL_FOUND);
  EXPECT_TRUE(shown("confirm"));
  EXPECT_FALSE(shown("caseFileBtn"));
  for (const auto& item : items) EXPECT_FALSE(item->visible());

  // The items take no presses any more.
  press(stagePoint(MindsScreen::SLOT_1.x, MindsScreen::SLOT_1.y));
  // The press was on slot 1, where item6 was dropped for the sentence, so an item that was hidden
  // but still listening would be picked up here.
  release(stagePoint(0, 0));
  runFrames(2);
  EXPECT_EQ(screen()->draggedItem(), -1);
  EXPECT_EQ(manager->currentScreen(), screen());

  sound.mixer->plays.clear();
  tapConfirm();
  settle();
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base"}));
  EXPECT_TRUE(sound.mixer->plays.empty()) << "confirm on the unlock page pops without a sound";
}

TEST_F(Minds, aStoryWinClosesRightAfterTheSentenceAndUnlocksNothing) {
  // Set explicitly so that the last check means something: the status has to be left as it was,
  // not merely be something other than found.
  chars->byID(kSuspect)->challengeStatus = Char::CHAL_NOT_FOUND;
  openDeduction(makeMind());
  compose(5, 0, 1, 0);
  tapConfirm();
  // Ends the first item and the first statement. Two clips remain, so a screen that judged before
  // the whole sentence was spoken would already be gone at the next check.
  sound.mixer->last().finish();
  sound.mixer->last().finish();
  ASSERT_EQ(manager->currentScreen(), screen()) << "not before the sentence has ended";
  speak();
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base"}));
  EXPECT_EQ(chars->byID(kSuspect)->challengeStatus, Char::CHAL_NOT_FOUND);
}

TEST_F(Minds, aMissingClipEndsTheSentenceAtOnceAndTheResultStillFollows) {
  struct Case {
    int missing;  // the clip of the sentence without a file (0 to 3), -1 none
    bool win;
  };
  for (const Case c : {Case{0, false}, Case{2, false}, Case{3, false}, Case{1, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.missing);
    auto mind = makeMind();
    // Statements 0 and 0 complete the answer "5010"; 1 and 2 give "5112", two digits off and so a
    // failure on pages 1 to 5. The judgement rests on the slots and reels, not on what was heard:
    // the winning case loses its second clip and still wins.
    const int options[2] = {c.win ? 0 : 1, c.win ? 0 : 2};
    const std::string said[4] = {mind->itemAudio()[5], mind->joiner1Audio[options[0]], mind->itemAudio()[1],
                                 mind->joiner2Audio[options[1]]};
    // The erased file is back for the next case, because makeMind adds every clip again.
    if (c.missing >= 0) assets->files.erase(said[c.missing]);
    openDeduction(mind);
    compose(5, options[0], 1, options[1]);
    tapConfirm();
    // The clips before the missing one play as usual: clip 2 missing leaves two to finish, clip 0
    // missing leaves none, and then the sentence is over as soon as confirm is tapped.
    const int playable = c.missing >= 0 ? c.missing : 4;
    for (int i = 0; i < playable; ++i) {
      ASSERT_TRUE(screen()->speaking());
      EXPECT_EQ(sound.mixer->last().soundText(), said[i]);
      sound.mixer->last().finish();
    }
    EXPECT_FALSE(screen()->speaking());
    if (c.win) {
      EXPECT_EQ(stackNames(), (std::vector<std::string>{"base"}));
      continue;
    }
    EXPECT_TRUE(screen()->remarkBox()->isOpen());
    EXPECT_LE(remarkPage(), 5u);
    manager->popScreen();
    settle();
  }
}

TEST_F(Minds, missingHintRemarkAndUnlockClipsPlayNothingAndTheScreenGoesOn) {
  auto mind = makeMind(Kind::Challenge);
  // makeMind has just added these files, so they are taken away after it and before the opening,
  // which would speak the first hint.
  for (const auto& hint : mind->hintAudio) assets->files.erase(hint);
  for (const std::string& remark : MindsScreen::remarkClips())
    assets->files.erase(MindsScreen::REMARK_FOLDER + remark + ".mp3");
  mind->challengeUnlockedAudio = "no such line";
  openDeduction(mind);
  EXPECT_TRUE(speech().empty());
  EXPECT_TRUE(shown("hints")) << "the hint shows without its clip";
  // The remarks open and close without a sound, and closing them still counts: three bring hint 1
  // on frame 2, just as with the clips present.
  missTimes(3);
  EXPECT_TRUE(soundsUnder(MindsScreen::REMARK_FOLDER).empty());
  EXPECT_TRUE(soundsUnder(std::string(kClips) + "lead-ins/").empty());
  EXPECT_EQ(screen()->currentHint(), 1u);
  EXPECT_EQ(hintsFrame(), 2);
  compose(5, 0, 1, 0);
  tapConfirm();
  speak();
  EXPECT_TRUE(screen()->onUnlockPage());
  // The challenge is unlocked by the win itself and doesn't wait for the unlock clip, which has no
  // file here.
  EXPECT_EQ(chars->byID(kSuspect)->challengeStatus, Char::CHAL_FOUND);
}

}  // namespace
}  // namespace zmtest
