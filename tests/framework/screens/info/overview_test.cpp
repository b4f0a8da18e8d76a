// The case-file overview: completion and challenge displays, the hint frame
// and the three section buttons.
#include <gtest/gtest.h>

#include "framework/audio/sfx.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/menu_info_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "runtime/core/trace.h"
#include "tests/framework/screens/info/info_fixture.h"

namespace zmtest {
namespace {

// Opens the case-file overview and checks the frames of its displays, then taps its section
// buttons and the browse buttons of the three selections. The displays follow GameData and the
// story as they stand when the menu enters, so the tests set both before open(). A section button
// adds its selection on top of the overview, whereas browsing swaps one selection for the next at
// the same depth.
class MenuInfoScreenTest : public InfoFixture {
 protected:
  const rt::display::MovieClip& overview() const { return *GameScreens::INFO()->menuGraphic(); }
  int frame(const std::string& name) const { return frameOf(overview(), name); }
};

// One meetable character with 72 facts, one clue with 100 facts and one
// area with 100 notes, found as far as a case says.
struct Completion {
  // Met and solved go together. The expected numbers fit one point for each of the 72 facts plus
  // 28 for the pair: 71 facts give 71 + 28 = 99, and 36 facts without the pair give 36.
  bool metAndSolved;
  unsigned charFacts, clueFacts, notes;
  unsigned c, k, a, total;
};

// Parts of 99, 99 and 99 total 97, not 99, because each part's share loses its fraction before the
// shares are added.
TEST_F(MenuInfoScreenTest, showsEachCompletionAndTheTotalOfSeparatelyTruncatedPartsAsValuePlusOne) {
  for (const Completion t :
       {Completion{true, 72, 100, 100, 100, 100, 100, 100}, Completion{true, 71, 99, 99, 99, 99, 99, 97},
        Completion{false, 0, 0, 0, 0, 0, 0, 0}, Completion{false, 36, 50, 25, 36, 50, 25, 39}}) {
    SCOPED_TRACE(testing::Message() << "total " << t.total);
    auto c = std::make_shared<TestChars>();
    auto person = c->addChar(3, "ada", 1);
    person->infoNum = 72;
    if (t.metAndSolved) {
      c->meetChar(3);
      person->challengeStatus = Char::CHAL_SOLVED;
    }
    for (unsigned i = 0; i < t.charFacts; ++i) c->findInfo(3, i);
    auto k = std::make_shared<TestClues>();
    k->addClue(1, "file", 0, {1}, 100);
    for (unsigned i = 0; i < t.clueFacts; ++i) k->findInfo(1, i);
    auto a = std::make_shared<TestAreas>();
    a->main(1, 100);
    for (unsigned i = 0; i < t.notes; ++i) a->findInfo(1, i);
    // These lists have to be in place before open(), and the clear() below takes the shared menu
    // off the stack so that each case enters it afresh.
    GameData::charList = c;
    GameData::clueList = k;
    GameData::areaList = a;

    // Listens from before open(), as the totals are traced in enterStart.
    rt::TraceCapture traces;
    manager->clear();
    open(GameScreens::INFO());
    // Movie frames count from 1, so 0 percent is frame 1 and 100 percent is frame 101.
    EXPECT_EQ(frame("percentageSuspects"), static_cast<int>(t.c + 1));
    EXPECT_EQ(frame("percentageClues"), static_cast<int>(t.k + 1));
    EXPECT_EQ(frame("percentageNotes"), static_cast<int>(t.a + 1));
    EXPECT_EQ(frame("percentage"), static_cast<int>(t.total + 1));
    EXPECT_EQ(frame("challenges"), t.metAndSolved ? 2 : 1);
    EXPECT_TRUE(traces.contains("[MenuInfoScreen.enterStart] Total " + std::to_string(t.total)));
    EXPECT_TRUE(traces.contains("[MenuInfoScreen.enterStart] Char " + std::to_string(t.c)));
  }
}

TEST_F(MenuInfoScreenTest, countsSolvedChallengesAndShowsTheStoryHintFrame) {
  chars->byID(3)->challengeStatus = Char::CHAL_SOLVED;
  chars->byID(4)->challengeStatus = Char::CHAL_SOLVED;
  // A challenge merely found must not count: the two solved ones give frame 2 + 1 = 3. The hint
  // frame is used as the story gives it, with nothing added.
  chars->byID(5)->challengeStatus = Char::CHAL_FOUND;
  story->hintFrame = 17;
  open(GameScreens::INFO());
  EXPECT_EQ(frame("challenges"), 3);
  EXPECT_EQ(frame("hints"), 17);

  goBack();
  story->hintFrame = 3;
  open(GameScreens::INFO());
  EXPECT_EQ(frame("hints"), 3) << "each visit asks the story again";
}

TEST_F(MenuInfoScreenTest, eachSectionButtonPlaysItsEffectAndPushesItsSectionWithTheMenuSlide) {
  struct Case {
    const char* button;
    unsigned effect;
    std::shared_ptr<AbstractScreen> section;
  };
  for (const Case& c : {Case{"suspects", Sfx::INFO_SELECT, GameScreens::PROFILE_SELECT()},
                        Case{"clues", Sfx::INFO_SELECT, GameScreens::CLUE_SELECT()},
                        Case{"notes", Sfx::MAP_OPEN, GameScreens::NOTES_SELECT()}}) {
    SCOPED_TRACE(c.button);
    manager->clear();
    // Emptied before open(), so the single effect expected below also shows that opening the menu
    // plays none.
    sound.mixer->plays.clear();
    open(GameScreens::INFO());
    auto button = overview().getChildByName(c.button);
    ASSERT_TRUE(button);
    tap(*button);
    tap(*button);  // a second tap before the section has come goes nowhere
    EXPECT_EQ(effects(), (std::vector<unsigned>{c.effect}));
    EXPECT_EQ(manager->lastTransition(), GameScreens::INFO()->menuTransition());
    settle();
    ASSERT_EQ(manager->stackLength(), 3u);
    EXPECT_EQ(manager->currentScreen(), c.section);
  }
}

TEST_F(MenuInfoScreenTest, stopsListeningToItsButtonsWhenItStartsToLeave) {
  open(GameScreens::INFO());
  auto suspects = overview().getChildByName("suspects");
  manager->popScreen(std::make_shared<SlideIn>(0.5, true));
  // Two frames are too few to finish the 0.5 s slide, so the tap falls while the menu is still
  // leaving.
  runFrames(2);  // sliding away
  sound.mixer->plays.clear();
  tap(*suspects);
  settle();
  EXPECT_TRUE(effects().empty());
  EXPECT_EQ(manager->currentScreen(), base);
}

// Profiles, clues and notes form a ring through their browse buttons.
TEST_F(MenuInfoScreenTest, theThreeSelectionsBrowseIntoEachOtherByReplacing) {
  struct Case {
    std::shared_ptr<AbstractMenuScreen> selection;
    // Both buttons show the picture of the menu they lead to: 1 for profiles, 3 for clues, 5 for
    // notes. The clue menu thus has 5 on next and 1 on previous.
    int nextPicture, prevPicture;
    std::shared_ptr<AbstractScreen> next, prev;
  };
  const auto profileMenu = GameScreens::PROFILE_SELECT();
  const auto clueMenu = GameScreens::CLUE_SELECT();
  const auto notesMenu = GameScreens::NOTES_SELECT();
  for (const Case& c :
       {Case{profileMenu, 3, 5, clueMenu, notesMenu}, Case{clueMenu, 5, 1, notesMenu, profileMenu},
        Case{notesMenu, 1, 3, profileMenu, clueMenu}}) {
    SCOPED_TRACE(c.selection->traceName());
    for (const bool forward : {true, false}) {
      manager->clear();
      open(c.selection);
      EXPECT_EQ(c.selection->nextButton()->currentFrame(), c.nextPicture);
      EXPECT_EQ(c.selection->prevButton()->currentFrame(), c.prevPicture);
      tap(forward ? *c.selection->nextButton() : *c.selection->prevButton());
      EXPECT_EQ(manager->lastTransition(), c.selection->menuTransition());
      settle();
      EXPECT_EQ(manager->currentScreen(), forward ? c.next : c.prev);
      EXPECT_EQ(manager->stackLength(), 2u) << "replaced, not pushed";
    }
  }
}

}  // namespace
}  // namespace zmtest
