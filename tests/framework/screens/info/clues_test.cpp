// The clue selection and the clue page: found clues, category headers,
// slime overlays, dimming, the picker, pages and tabs with fact lines across
// tab changes, the interactive part, looking at and saving, browsing.
#include <gtest/gtest.h>

#include <set>

#include "framework/audio/sfx.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "runtime/core/trace.h"
#include "tests/framework/screens/info/info_fixture.h"

namespace zmtest {
namespace {

using rt::display::MovieClip;

// The select and clue screens are shared objects that one test may open several times, so what a
// visit leaves behind in them is part of what is tested here.
class CluesTest : public InfoFixture {
 protected:
  const std::shared_ptr<MenuClueSelectScreen>& select() const { return GameScreens::CLUE_SELECT(); }
  const std::shared_ptr<MenuClueScreen>& page() const { return GameScreens::CLUE(); }
  MovieClip& selectClip() const { return *select()->menuGraphic(); }
  MovieClip& pageClip() const { return *page()->menuGraphic(); }
  void openPage(std::uint32_t clueID) {
    // The clue is set before the screen opens, because entering builds the page for it and marks
    // it as looked at.
    page()->clue = clues->byID(clueID);
    open(page());
  }
  // The frames of the page's fact lines info1 .. infoN, -1 for a line the
  // page does not hold.
  std::vector<int> lineFrames(int n) const {
    std::vector<int> out;
    // A missing line keeps its place as -1, so the result has n entries and position i always
    // stands for info(i + 1).
    for (int i = 1; i <= n; ++i) out.push_back(frameOf(pageClip(), "info" + std::to_string(i)));
    return out;
  }
  std::vector<int> tabFrames(int n) const {
    std::vector<int> out;
    for (int i = 1; i <= n; ++i) out.push_back(frameOf(pageClip(), "page" + std::to_string(i)));
    return out;
  }
  // The slot a new run reads: clue `id` was looked at.
  bool lookedAtOnDisk(std::uint32_t id) {
    const auto saved = caseOnDisk();
    // No saved case at all counts as not looked at, and the check comes before the clue is read.
    return saved && saved->clues->byID(id)->hasLookedAt;
  }
};

// Clues 1 and 3 are found and 2 and 4 are not, so the first pair shows either way and the second
// only while cheating.
TEST_F(CluesTest, listsFoundCluesAndEveryClueWhileCheating) {
  for (const bool cheating : {false, true}) {
    SCOPED_TRACE(cheating ? "cheating" : "playing");
    manager->clear();
    AbstractMenuScreen::isCheating = cheating;
    open(select());
    EXPECT_TRUE(selectClip().getChildByName("clue1")->visible());
    EXPECT_TRUE(selectClip().getChildByName("clue3")->visible());
    EXPECT_EQ(selectClip().getChildByName("clue2")->visible(), cheating);
    EXPECT_EQ(selectClip().getChildByName("clue4")->visible(), cheating);
    EXPECT_EQ(select()->clueOfButton(selectClip().getChildByName("clue3").get()),
              std::optional<std::uint32_t>(3));
    // A hidden button also leads to no clue, so what can be seen and what can be chosen stay in
    // step.
    EXPECT_EQ(select()->clueOfButton(selectClip().getChildByName("clue2").get()).has_value(), cheating);
  }
}

TEST_F(CluesTest, aHeaderShowsOnceItsCategoryIsFoundAtTheChaptersFrame) {
  for (const std::int32_t chapter : {1, 2, 3, 4}) {
    SCOPED_TRACE(chapter);
    story->chapter = chapter;
    // A new capture for each chapter keeps the lines of an earlier visit from satisfying the
    // checks of this one.
    rt::TraceCapture traces;
    manager->clear();
    open(select());
    struct Header {
      const char* name;
      bool shown;
    };
    for (const Header h : {Header{"clues", true}, Header{"film", true}, Header{"crimeScene", false},
                           Header{"journal", false}}) {
      auto header = clipAt(selectClip(), h.name);
      EXPECT_EQ(header->visible(), h.shown) << h.name;
      // The frame follows the chapter for hidden headers too, so they are checked whether shown or
      // not.
      EXPECT_EQ(header->currentFrame(), chapter) << h.name;
      EXPECT_TRUE(traces.contains("[MenuClueSelectScreen.enterStart] " + std::string(h.name) + " " +
                                  std::to_string(chapter)));
    }
    EXPECT_FALSE(traces.contains("[MenuClueSelectScreen.enterStart] boggyCostume")) << "it has no header";
  }
  // Clue 4 belongs to the crime scene category; finding it is enough to bring up that header on
  // the next visit.
  clues->findClue(4);
  manager->clear();
  open(select());
  EXPECT_TRUE(clipAt(selectClip(), "crimeScene")->visible());
}

TEST_F(CluesTest, slimeOverlaysPlayFromARandomFrameOnlyWhenAsked) {
  // The flag is read while the menu opens and holds for one visit only, so it must be set before
  // each open that wants slime.
  select()->showSlime = true;
  open(select());
  for (const char* name : {"slime1", "slime3"}) {
    auto slime = clipAt(selectClip(), name);
    EXPECT_TRUE(slime->visible()) << name;
    EXPECT_TRUE(slime->isPlaying()) << name;
    // The overlay lies over the clue's button, so it has to let taps through.
    EXPECT_FALSE(slime->mouseEnabled()) << name;
    EXPECT_FALSE(slime->mouseChildren()) << name;
  }
  goBack();
  EXPECT_FALSE(select()->showSlime) << "cleared once the menu has left";
  open(select());
  for (const char* name : {"slime1", "slime3"}) {
    auto slime = clipAt(selectClip(), name);
    EXPECT_FALSE(slime->visible()) << name;
    EXPECT_EQ(slime->currentFrame(), 1) << name;
    EXPECT_FALSE(slime->isPlaying()) << name;
  }
}

// A start frame is random, so single visits prove nothing. If the ten frames are equally likely,
// forty visits that touch only four of them are practically impossible, while a fixed start would
// give a set of one.
TEST_F(CluesTest, theSlimeStartFramesSpreadOverTheLoop) {
  std::set<int> starts;
  for (int visit = 0; visit < 40; ++visit) {
    manager->clear();
    select()->showSlime = true;
    manager->pushScreen(select());  // no slide: the frame a clip starts on
    runFrames(1);
    // The menu clip may take a few frames to appear; reading early matters because the slime plays
    // on from its start frame.
    for (int i = 0; i < 3 && !select()->menuGraphic(); ++i) runFrames(1);
    starts.insert(clipAt(selectClip(), "slime1")->currentFrame());
  }
  EXPECT_GT(starts.size(), 4u);
  EXPECT_LE(*starts.rbegin(), 10);
}

TEST_F(CluesTest, fadeOutsDimAClueAndItsSlimeWhichCanStillBeChosen) {
  BoolList shown;
  shown.set(3);
  std::vector<int> picked;
  // The handler pops the menu, so a screen has to lie beneath it to return to.
  showBase();
  select()->fadeOuts = shown;
  select()->showSlime = true;
  // With a handler set, a tap hands it the clue's id, and the clue page does not open.
  select()->onSelect = [&](int id, ScreenManager& sm) {
    picked.push_back(id);
    sm.popScreen();
  };
  open(select());
  for (const char* name : {"clue3", "slime3"}) {
    const auto& ct = selectClip().getChildByName(name)->colorTransform();
    EXPECT_DOUBLE_EQ(ct.redMultiplier, 0.3) << name;
    EXPECT_DOUBLE_EQ(ct.blueMultiplier, 0.3) << name;
  }
  EXPECT_TRUE(selectClip().getChildByName("clue1")->colorTransform().isIdentity());
  tap(*selectClip().getChildByName("clue3"));
  settle();
  EXPECT_EQ(picked, (std::vector<int>{3}));
  EXPECT_EQ(effects(), (std::vector<unsigned>{Sfx::INFO_SELECT}));
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base"}));
  // Dimming and handler last for one visit: both are cleared as the menu leaves, so the next
  // opener starts with a plain menu.
  EXPECT_FALSE(select()->fadeOuts);
  EXPECT_FALSE(select()->onSelect);
}

TEST_F(CluesTest, aTapOpensTheCluePageWithTheMenuSlide) {
  open(select());
  tap(*selectClip().getChildByName("clue1"));
  // Checked before the slide settles, right after the tap that starts it.
  EXPECT_EQ(manager->lastTransition(), select()->menuTransition());
  settle();
  EXPECT_EQ(manager->currentScreen(), page());
  EXPECT_EQ(page()->clue, clues->byID(1));
}

TEST_F(CluesTest, aPageOfSeveralTabsOpensOnTheFirstAndEveryTabShowsItsFoundFacts) {
  // Facts are counted from 0 here and lines from 1, so this finds the fact shown on info2.
  clues->findInfo(1, 1);
  story->chapter = 3;
  openPage(1);
  EXPECT_EQ(pageClip().currentFrame(), 1);
  EXPECT_EQ(page()->currentPage(), 1);
  // The open tab stands on frame 2 and the others on frame 1.
  EXPECT_EQ(tabFrames(3), (std::vector<int>{2, 1, 1}));
  // A found line stands on chapter + 1, here 3 + 1 = 4; an unfound one stays on frame 1.
  EXPECT_EQ(lineFrames(3), (std::vector<int>{4, -1, -1})) << "found: chapter + 1";
  // Tabs 2 and 1 are each visited again after another page, since turning the clip to another
  // frame changes which lines it holds and their frames must be set anew.
  struct Step {
    int tab;
    unsigned effect;
    int frame;
    std::vector<int> tabs, lines;
  };
  // Page 2 carries lines of its own: they show the facts as well.
  for (const Step& s : {Step{2, Sfx::PAGE_TURN_2, 2, {1, 2, 1}, {-1, 4, 1}},
                        Step{3, Sfx::PAGE_TURN_1, 3, {1, 1, 2}, {-1, -1, -1}},
                        Step{2, Sfx::PAGE_TURN_2, 2, {1, 2, 1}, {-1, 4, 1}},
                        Step{1, Sfx::PAGE_TURN_1, 1, {2, 1, 1}, {4, -1, -1}}}) {
    SCOPED_TRACE(s.tab);
    sound.mixer->plays.clear();
    tap(*pageClip().getChildByName("page" + std::to_string(s.tab)));
    EXPECT_EQ(effects(), (std::vector<unsigned>{s.effect}));
    EXPECT_EQ(pageClip().currentFrame(), s.frame);
    EXPECT_EQ(tabFrames(3), s.tabs);
    EXPECT_EQ(lineFrames(3), s.lines);
  }
}

TEST_F(CluesTest, aPageOfOneFrameHasNoTabsAndShowsFoundAndUnfoundFacts) {
  clues->findClue(2);
  story->chapter = 2;
  openPage(2);
  EXPECT_EQ(pageClip().currentFrame(), 4);
  // Page number 0 marks a clue without tabs, as opposed to 1 for the first of several.
  EXPECT_EQ(page()->currentPage(), 0);
  EXPECT_EQ(tabFrames(1), (std::vector<int>{-1}));
  // In chapter 2 the found fact stands on frame 2 + 1 = 3 and the unfound one on frame 1.
  EXPECT_EQ(lineFrames(2), (std::vector<int>{3, 1}));
}

// The page is opened directly and not through the selection menu, so marking and saving have to
// come from the page itself.
TEST_F(CluesTest, enteringMarksTheClueLookedAtAndSavesWhoeverOpenedIt) {
  EXPECT_FALSE(lookedAtOnDisk(3));
  openPage(3);
  EXPECT_TRUE(clues->byID(3)->hasLookedAt);
  EXPECT_TRUE(lookedAtOnDisk(3));
}

// The ring holds clues 1 and 3, so next and previous lead to the same clue. The frames checked
// here fit four per picture: next, next lit, previous, previous lit, starting at 53 for clue 3 and
// 45 for clue 1.
TEST_F(CluesTest, browsingTheRingNeitherMarksNorSaves) {
  openPage(1);
  EXPECT_TRUE(page()->nextButton()->visible());
  EXPECT_EQ(page()->nextButton()->currentFrame(), 53) << "clue 3's picture";
  EXPECT_EQ(page()->prevButton()->currentFrame(), 55);
  tap(*page()->nextButton());
  EXPECT_EQ(page()->clue, clues->byID(3));
  EXPECT_EQ(pageClip().currentFrame(), 5);
  EXPECT_EQ(page()->currentPage(), 1);
  EXPECT_EQ(page()->nextButton()->currentFrame(), 46) << "clue 1's picture, lit";
  EXPECT_EQ(page()->prevButton()->currentFrame(), 47);
  // Only entering the screen marks a clue; changing it on the open page leaves both the flag and
  // the saved case alone.
  EXPECT_FALSE(clues->byID(3)->hasLookedAt);
  EXPECT_FALSE(lookedAtOnDisk(3));
  tap(*page()->prevButton());
  EXPECT_EQ(page()->clue, clues->byID(1));
  EXPECT_EQ(page()->prevButton()->currentFrame(), 56) << "clue 3's picture, previous, lit";
}

TEST_F(CluesTest, aSingleFoundClueOrOneOutsideTheRingShowsNoBrowseButtons) {
  clues->byID(3)->hasFound = false;
  // Both links point back to clue 1 itself, so there is nowhere else to browse to.
  clues->byID(1)->nextFound = clues->byID(1)->prevFound = 1;
  openPage(1);
  EXPECT_FALSE(page()->nextButton()->visible());
  EXPECT_FALSE(page()->prevButton()->visible());
  goBack();
  AbstractMenuScreen::isCheating = true;
  openPage(4);  // never found: its links lead to no clue
  EXPECT_FALSE(page()->nextButton()->visible());
  // The page of a clue outside the ring is still shown in full on its own frame.
  EXPECT_EQ(pageClip().currentFrame(), 7);
}

// Clue 3 has an interactive part on frame 5, and clue 1 has none. Destroy must report frame 5 too:
// the part is taken down while its page still stands, before the clip moves on.
TEST_F(CluesTest, theInteractivePartIsCreatedOnTheBuiltPageAndDestroyedBeforeItChangesOrLeaves) {
  openPage(3);
  const MovieClip* clip = &pageClip();
  tap(*page()->nextButton());  // to clue 1
  tap(*page()->prevButton());  // back to clue 3
  goBack();
  // The size is asserted first, because the loop below indexes the calls.
  ASSERT_EQ(interactive->calls.size(), 4u);
  const std::vector<std::pair<std::string, int>> expected = {
      {"create", 5}, {"destroy", 5}, {"create", 5}, {"destroy", 5}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(interactive->calls[i].what, expected[i].first);
    EXPECT_EQ(interactive->calls[i].frame, expected[i].second) << "on the clue's own page";
    EXPECT_EQ(interactive->calls[i].clip, clip) << "the page's clip";
  }
}

TEST_F(CluesTest, tabsStopListeningWhenThePageStartsToLeave) {
  openPage(1);
  auto tab2 = clipAt(pageClip(), "page2");
  manager->popScreen(std::make_shared<SlideIn>(0.5, true));
  // Two frames into a half-second slide the page is still on display, so the tap reaches the tab
  // and only the missing listener keeps it quiet.
  runFrames(2);
  sound.mixer->plays.clear();
  tap(*tab2);
  EXPECT_TRUE(effects().empty());
  EXPECT_EQ(tab2->currentFrame(), 1);
}

}  // namespace
}  // namespace zmtest
