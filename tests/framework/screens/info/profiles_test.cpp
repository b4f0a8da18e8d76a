// The profile selection and the profile page: buttons and meters, dimming,
// the picker, tabs, suspicious marks with their remarks and blinks, the save
// when the page leaves, and browsing the ring of met characters.
#include <gtest/gtest.h>

#include <regex>

#include "framework/audio/sfx.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "runtime/core/trace.h"
#include "tests/framework/screens/info/info_fixture.h"

namespace zmtest {
namespace {

using rt::display::MovieClip;
using Tab = MenuProfileScreen::Tab;

// Taps through the character selection and the profile page and compares clips, sounds and traces
// with the character tables. Finding a fact also marks it as suspicious, which several tests start
// from; taps on the fact lines then flip marks in the live table, and the slot on disk follows
// when the page leaves. Both screens are shared, so what a test sets on them, such as fade-outs or
// a picker callback, lasts until the menu has left.
class ProfilesTest : public InfoFixture {
 protected:
  const std::shared_ptr<MenuProfileSelectScreen>& select() const { return GameScreens::PROFILE_SELECT(); }
  const std::shared_ptr<MenuProfileScreen>& page() const { return GameScreens::PROFILE(); }
  MovieClip& selectClip() const { return *select()->menuGraphic(); }
  MovieClip& pageClip() const { return *page()->menuGraphic(); }
  std::shared_ptr<MovieClip> line(int n) const {
    return clipAt(pageClip(), "profile.info" + std::to_string(n));
  }

  // The profile page of a character, pushed over the base.
  void openPage(std::uint32_t charID) {
    page()->setChar(chars->byID(charID));
    open(page());
  }
  void tapTab(const char* name) { tap(*pageClip().getChildByName(name)); }
  // Taps a fact line; the tap reaches only a line that shows.
  void tapLine(int n) { tap(*line(n)); }
};

TEST_F(ProfilesTest, showsMetCharactersAndHidesOthersUnlessCheatingWithEveryMeterDrawn) {
  chars->findInfo(5, 0);  // cleo, not met, has a marked fact
  for (const bool cheating : {false, true}) {
    SCOPED_TRACE(cheating ? "cheating" : "playing");
    manager->clear();
    AbstractMenuScreen::isCheating = cheating;
    open(select());
    for (const char* name : {"ada", "bram", "dov"})
      EXPECT_TRUE(selectClip().getChildByName(name)->visible()) << name;
    EXPECT_EQ(selectClip().getChildByName("cleo")->visible(), cheating);
    // One fact found and marked gives 1 + 1 = frame 2, and a share of 1 in 1 fills the bar to
    // frame 6, even while the button is hidden.
    EXPECT_EQ(frameOf(selectClip(), "cleo.suspicion.bad"), 2) << "the meter is drawn all the same";
    EXPECT_EQ(frameOf(selectClip(), "cleo.suspicion.bar"), 6);
  }
}

TEST_F(ProfilesTest, theMeterShowsMarksUnmarkedFactsAndABarOfSixSteps) {
  struct Case {
    unsigned found, marks;
    // Frames start at 1: bad is marks + 1, good is unmarked facts + 1, and bar is 1 + 5 * marks /
    // found, cut to a whole. With 5 found and 2 marked that is 3, 4 and 3; with 3 and 1 the bar's
    // 1.67 is cut to 1, giving 2. Marks above the found count are held to it, so 2 found and 5
    // marked draw as 2 and 2.
    int bad, good, bar;
  };
  // The last case is a damaged count: more marks than found facts.
  for (const Case c : {Case{0, 0, 1, 1, 1}, Case{4, 4, 5, 1, 6}, Case{4, 0, 1, 5, 1}, Case{5, 2, 3, 4, 3},
                       Case{3, 1, 2, 3, 2}, Case{2, 5, 3, 1, 6}}) {
    SCOPED_TRACE(testing::Message() << c.found << " found, " << c.marks << " marked");
    auto ada = chars->byID(3);
    // Written straight into the fields, since findInfo() marks what it finds and could not give
    // these mixed counts.
    ada->info = BoolList::filled(c.found, true);
    ada->infoSuspiciousNum = c.marks;
    manager->clear();
    open(select());
    EXPECT_EQ(frameOf(selectClip(), "ada.suspicion.bad"), c.bad);
    EXPECT_EQ(frameOf(selectClip(), "ada.suspicion.good"), c.good);
    EXPECT_EQ(frameOf(selectClip(), "ada.suspicion.bar"), c.bar);
  }
}

TEST_F(ProfilesTest, theChallengeMarkerShowsStatusLessOneAndIsHiddenWithoutAChallenge) {
  struct Case {
    std::uint32_t status;
    bool shown;
    int frame;
  };
  for (const Case c : {Case{Char::CHAL_NOT_FOUND, true, 1}, Case{Char::CHAL_FOUND, true, 2},
                       Case{Char::CHAL_SOLVED, true, 3}, Case{Char::CHAL_NONE, false, 1}}) {
    SCOPED_TRACE(c.status);
    chars->byID(3)->challengeStatus = c.status;
    manager->clear();
    open(select());
    auto marker = clipAt(selectClip(), "ada.suspicion.challenge");
    EXPECT_EQ(marker->visible(), c.shown);
    EXPECT_EQ(marker->currentFrame(), c.frame);
    goBack();
    openPage(3);
    auto onPage = clipAt(pageClip(), "profile.challenge");
    EXPECT_EQ(onPage->visible(), c.shown);
    EXPECT_EQ(onPage->currentFrame(), c.frame);
  }
}

TEST_F(ProfilesTest, dimsTheCharactersOfFadeOutsForOneVisit) {
  BoolList shown;
  // Indexed by character id, so this picks bram.
  shown.set(4);
  select()->fadeOuts = shown;
  open(select());
  const auto& bram = selectClip().getChildByName("bram")->colorTransform();
  EXPECT_DOUBLE_EQ(bram.redMultiplier, 0.3);
  EXPECT_DOUBLE_EQ(bram.greenMultiplier, 0.3);
  EXPECT_DOUBLE_EQ(bram.blueMultiplier, 0.3);
  EXPECT_DOUBLE_EQ(bram.alphaMultiplier, 1);
  EXPECT_TRUE(selectClip().getChildByName("ada")->colorTransform().isIdentity());
  goBack();
  EXPECT_FALSE(select()->fadeOuts);
  open(select());
  EXPECT_TRUE(selectClip().getChildByName("bram")->colorTransform().isIdentity());
}

TEST_F(ProfilesTest, aButtonShowsItsPressedFrameWhileHeld) {
  open(select());
  auto ada = clipAt(selectClip(), "ada");
  press(centreOf(*ada));
  EXPECT_EQ(ada->currentFrame(), 2);
  // The pointer moves off without a release, so leaving the button must be enough to drop the
  // pressed frame.
  pointer(rt::PointerInput::Kind::Move, stagePoint(0, 300));
  EXPECT_EQ(ada->currentFrame(), 1) << "the pointer left it";
}

TEST_F(ProfilesTest, aPickerReportsTheIdToItsCallerWhoPopsItWithNoClipAndNoPage) {
  std::vector<int> picked;
  showBase();
  select()->onSelect = [&](int id, ScreenManager& sm) {
    picked.push_back(id);
    sm.popScreen();
  };
  open(select());
  EXPECT_FALSE(select()->nextButton()->visible()) << "a picker does not browse";
  tap(*selectClip().getChildByName("bram"));
  settle();
  EXPECT_EQ(picked, (std::vector<int>{4}));
  EXPECT_EQ(effects(), (std::vector<unsigned>{Sfx::INFO_SELECT}));
  EXPECT_TRUE(soundsUnder("audio/surprised/").empty());
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base"}));
  EXPECT_FALSE(select()->onSelect) << "cleared once the menu has left";
}

TEST_F(ProfilesTest, aTapPlaysASurpriseClipAndOpensThatCharactersPage) {
  open(select());
  tap(*selectClip().getChildByName("ada"));
  EXPECT_EQ(manager->lastTransition(), select()->menuTransition());
  settle();
  EXPECT_EQ(manager->currentScreen(), page());
  EXPECT_EQ(page()->char_, chars->byID(3));
  const auto clips = soundsUnder("audio/surprised/");
  ASSERT_EQ(clips.size(), 1u);
  // Either of ada's two clips may be chosen, so the test accepts both names but wants exactly one
  // play.
  EXPECT_TRUE(std::regex_match(clips[0], std::regex("audio/surprised/ada/s[12]\\.mp3"))) << clips[0];
  EXPECT_EQ(pageClip().currentFrame(), 1) << "ada's profile frame";
}

TEST_F(ProfilesTest, thePageOpensOnTheProfileTabWithTheFacesOfTheRingNeighbours) {
  openPage(3);
  EXPECT_EQ(page()->currentTab(), Tab::Profile);
  EXPECT_EQ(frameOf(pageClip(), "profileTab"), 1);
  EXPECT_EQ(frameOf(pageClip(), "page1Tab"), 2);
  EXPECT_EQ(frameOf(pageClip(), "page2Tab"), 2);
  EXPECT_EQ(frameOf(pageClip(), "profile"), 1);
  // A face on the next button is frame 4 * profile frame + 4, and on the previous button 2 more:
  // bram is 4 * 2 + 4 = 12, dov 4 * 8 + 6 = 38.
  EXPECT_EQ(page()->nextButton()->currentFrame(), 12) << "bram's face";
  EXPECT_EQ(page()->prevButton()->currentFrame(), 38) << "dov's face, previous";
}

TEST_F(ProfilesTest, theFactTabsShowFoundFactsWithTheirMarks) {
  for (std::uint32_t fact : {0u, 2u, 4u, 7u}) chars->findInfo(4, fact);
  chars->byID(4)->infoSuspicious.set(2, false);
  openPage(4);
  struct Case {
    const char* tab;
    int profileFrame;
    unsigned effect;
    std::vector<bool> shown, marked;  // lines first .. first + 3
    int first;
  };
  // Page turns alternate between two effects, starting with PAGE_TURN_2, so the expected sounds
  // belong to the order of the cases and not to the tabs.
  for (const Case& c :
       {Case{"page1Tab", 2, Sfx::PAGE_TURN_2, {true, false, true, false}, {true, false, false, false}, 1},
        Case{"page2Tab", 3, Sfx::PAGE_TURN_1, {true, false, false, true}, {true, false, false, true}, 5}}) {
    SCOPED_TRACE(c.tab);
    sound.mixer->plays.clear();
    tapTab(c.tab);
    EXPECT_EQ(effects(), (std::vector<unsigned>{c.effect}));
    EXPECT_EQ(frameOf(pageClip(), c.tab), 1);
    EXPECT_EQ(frameOf(pageClip(), "profileTab"), 2);
    EXPECT_EQ(frameOf(pageClip(), "profile"), c.profileFrame);
    for (int i = 0; i < 4; ++i) {
      auto l = line(c.first + i);
      ASSERT_TRUE(l);
      EXPECT_EQ(l->visible(), c.shown[static_cast<std::size_t>(i)]) << "info" << c.first + i;
      if (c.shown[static_cast<std::size_t>(i)]) {
        EXPECT_EQ(frameOf(*l, "stone"), c.marked[static_cast<std::size_t>(i)] ? 2 : 1)
            << "info" << c.first + i;
      }
    }
  }
}

TEST_F(ProfilesTest, markingAFactFlipsItCountsItAndSpeaksARemarkOfThatKind) {
  chars->findInfo(4, 0);
  chars->findInfo(4, 1);
  openPage(4);
  tapTab("page1Tab");
  auto bram = chars->byID(4);
  struct Step {
    bool marked;
    unsigned count;
    const char* remark;
  };
  // Keeps the previous remark's channel, because plays is cleared at each step and would no longer
  // hold it when its stop is checked.
  std::shared_ptr<FakeChannel> lastRemark;
  for (const Step s :
       {Step{false, 1, "QuorMenuNotSuspicious([1-7])"}, Step{true, 2, "QuorMenuSuspicious([1-9]|1[01])"},
        Step{false, 1, "QuorMenuNotSuspicious([1-7])"}}) {
    SCOPED_TRACE(s.remark);
    sound.mixer->plays.clear();
    tapLine(1);
    EXPECT_EQ(bram->infoSuspicious.get(0), s.marked);
    EXPECT_EQ(bram->infoSuspiciousNum, s.count);
    EXPECT_EQ(frameOf(*line(1), "stone"), s.marked ? 2 : 1);
    EXPECT_EQ(effects(), (std::vector<unsigned>{Sfx::ALERT}));
    const auto remarks = soundsUnder("audio/menus/chars/");
    ASSERT_EQ(remarks.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(remarks[0], std::regex(std::string("audio/menus/chars/") + s.remark + "\\.mp3")))
        << remarks[0];
    if (lastRemark) {
      EXPECT_TRUE(lastRemark->stopped) << "the remark before it stops";
    }
    // The alert effect is in the same list, so the remark's channel is picked out by its sound
    // text.
    for (const auto& p : sound.mixer->plays)
      if (p->soundText() == remarks[0]) lastRemark = p;
  }
}

TEST_F(ProfilesTest, aMarkBlinksTheLineRedAndAnUnmarkYellowBackToPlainColours) {
  chars->findInfo(4, 0);
  openPage(4);
  tapTab("page1Tab");
  // Unmarking comes first because a fact just found is already marked.
  for (const bool marking : {false, true}) {
    SCOPED_TRACE(marking ? "mark" : "unmark");
    tapLine(1);
    const auto start = line(1)->colorTransform();
    EXPECT_DOUBLE_EQ(start.redMultiplier, 0.3);
    EXPECT_DOUBLE_EQ(start.blueMultiplier, 0.3);
    EXPECT_DOUBLE_EQ(start.redOffset, 255);
    // Green alone tells the two apart: 255 beside full red gives yellow, 100 leaves red.
    EXPECT_DOUBLE_EQ(start.greenOffset, marking ? 100 : 255);
    EXPECT_DOUBLE_EQ(start.blueOffset, 100);
    runFrames(6);
    const auto middle = line(1)->colorTransform();
    EXPECT_GT(middle.redOffset, 0);
    EXPECT_LT(middle.redOffset, 255);
    runFrames(8);
    EXPECT_TRUE(line(1)->colorTransform().isIdentity());
  }
}

TEST_F(ProfilesTest, marksReachTheSlotOnDiskWhenThePageLeaves) {
  chars->findInfo(4, 0);
  chars->findInfo(4, 1);
  openPage(4);
  tapTab("page1Tab");
  tapLine(2);
  // caseOnDisk() drops the loaded stores and reads the slot again, so a mark held just in memory
  // cannot pass for a saved one.
  EXPECT_FALSE(caseOnDisk()) << "nothing saved while the page is open";
  goBack();
  const auto saved = caseOnDisk();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->chars->byID(4)->infoSuspicious.get(0));
  EXPECT_FALSE(saved->chars->byID(4)->infoSuspicious.get(1));
  EXPECT_EQ(saved->chars->byID(4)->infoSuspiciousNum, 1u);
}

TEST_F(ProfilesTest, aVisitWithoutMarksWritesNothing) {
  openPage(4);
  tapTab("page1Tab");
  goBack();
  EXPECT_FALSE(caseOnDisk());
}

TEST_F(ProfilesTest, browsingFollowsTheRingPassingNoOneAndKeepsTheTab) {
  openPage(3);
  tapTab("page2Tab");
  struct Step {
    bool next;
    std::uint32_t shown;
    int profileFrame;
    // The button just tapped stands one frame further on. At bram after next, emil's face is 4 * 4
    // + 4 = 20, plus 1 = 21, and ada's on previous is 4 * 1 + 6 = 10. Stepping back to dov moves
    // the extra 1 to previous: 22 + 1 = 23.
    int nextPicture, prevPicture;
  };
  // 3 > 4 > 6 > 10 > 3: emil has a page but no button in the selection.
  for (const Step s : {Step{true, 4, 2, 21, 10}, Step{true, 6, 4, 37, 14}, Step{true, 10, 8, 9, 22},
                       Step{true, 3, 1, 13, 38}, Step{false, 10, 8, 8, 23}}) {
    SCOPED_TRACE(s.shown);
    tap(s.next ? *page()->nextButton() : *page()->prevButton());
    ASSERT_EQ(page()->char_->id, s.shown);
    EXPECT_EQ(pageClip().currentFrame(), s.profileFrame);
    EXPECT_EQ(page()->currentTab(), Tab::Page2);
    EXPECT_EQ(frameOf(pageClip(), "profile"), 3);
    EXPECT_EQ(page()->nextButton()->currentFrame(), s.nextPicture);
    EXPECT_EQ(page()->prevButton()->currentFrame(), s.prevPicture);
  }
  EXPECT_EQ(soundsUnder("audio/surprised/").size(), 1u) << "only ada has surprise clips";
  // Six turns: one for the tab, then five for the steps. Each of the two toggles starts at
  // PAGE_TURN_2, which is why it comes twice in a row.
  EXPECT_EQ(effects(), (std::vector<unsigned>{Sfx::PAGE_TURN_2, Sfx::PAGE_TURN_2, Sfx::PAGE_TURN_1,
                                              Sfx::PAGE_TURN_2, Sfx::PAGE_TURN_1, Sfx::PAGE_TURN_2}))
      << "the tab's own toggle, then the menu's";
}

TEST_F(ProfilesTest, aCharacterOutsideTheRingStaysWhenBrowsed) {
  AbstractMenuScreen::isCheating = true;
  // The refused step is reported as a trace, so the capture has to exist before the tap.
  rt::TraceCapture traces;
  openPage(5);  // cleo, not met: her links lead to the detective
  tap(*page()->nextButton());
  EXPECT_EQ(page()->char_->id, 5u);
  EXPECT_EQ(pageClip().currentFrame(), 3);
  EXPECT_TRUE(traces.contains("[MenuProfileScreen.browseTo] no profile page for character 0"));
}

TEST_F(ProfilesTest, settingTheCharacterOnShowRedrawsTheCurrentTab) {
  chars->findInfo(10, 1);
  openPage(3);
  tapTab("page1Tab");
  EXPECT_FALSE(line(2)->visible());
  page()->setChar(chars->byID(10));
  EXPECT_EQ(pageClip().currentFrame(), 8);
  EXPECT_TRUE(line(2)->visible());
  EXPECT_EQ(frameOf(*line(2), "stone"), 2);
}

}  // namespace
}  // namespace zmtest
