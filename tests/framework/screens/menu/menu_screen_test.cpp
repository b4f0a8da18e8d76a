// The menu base: placement, the shared back button and its cycle, the
// browse buttons, the picker contract, the first-layer flag and the slides.
#include <gtest/gtest.h>

#include "framework/audio/sfx.h"
#include "library/screens/transitions/slide_in.h"
#include "library/screens/transitions/slide_out.h"
#include "library/screens/transitions/slide_out_in.h"
#include "tests/framework/screens/menu/menu_fixture.h"

namespace zmtest {
namespace {

using rt::display::MovieClip;

// A menu as a case-file menu is written: browse pictures set and the
// first-layer check last in enterStart.
class TestMenu : public AbstractMenuScreen {
 public:
  // The stem comes last so a test can swap in another movie, as "NextOnlyGraphic" and
  // "NoSuchGraphic" do, while fromLeft and backAtTop default to a menu anchored left with its back
  // button at the top.
  explicit TestMenu(std::string name, bool fromLeft = true, bool backAtTop = true,
                    const std::string& stem = "TestMenuGraphic")
      : AbstractMenuScreen(stem, fromLeft, backAtTop), name_(std::move(name)) {}

  // The name is what stackNames() lists, so tests can compare the whole screen stack as plain
  // strings.
  std::string traceName() const override { return name_; }
  void enterStart(const Ptr& old) override {
    AbstractMenuScreen::enterStart(old);
    // Runs on each entry, even when the movie is missing or has just one of the two buttons, so
    // setNextPrev has to cope with absent buttons.
    setNextPrev(nextPicture, prevPicture);
    // Also reached when a replace or a pop brings the menu in. The check must tell these from a
    // push itself, or the flag kept from the last push would be lost.
    checkForFirstLayer(old);
  }

  // Browse frames for next and prev. They differ from each other, so swapped buttons would fail a
  // test, and from 1, the frame of a clip that setNextPrev left alone.
  int nextPicture = 3;
  int prevPicture = 4;

 private:
  std::string name_;
};

// The constructor shows no screen. Tests call showBase() first, so that the first menu pushed lies
// over something that is not a menu and becomes a first layer.
class AbstractMenuScreenTest : public MenuFixture {
 protected:
  // Builds the menu without showing it, which leaves room to set onSelect, onBack or showNextPrev
  // before the push.
  std::shared_ptr<TestMenu> menu(const std::string& name, bool fromLeft = true, bool backAtTop = true,
                                 const std::string& stem = "TestMenuGraphic") {
    return std::make_shared<TestMenu>(name, fromLeft, backAtTop, stem);
  }
  // Returns with the slide finished and enterFinish run. fromLeft here sets just the slide's
  // direction; pass the value the menu was built with to keep the two in step.
  void push(const std::shared_ptr<AbstractScreen>& s, bool fromLeft = true) {
    manager->pushScreen(s, std::make_shared<SlideIn>(0.5, fromLeft));
    settle();
  }
  // The button is static and shared by the menus, so this needs no menu and gives the same clip
  // whichever one is open.
  const std::shared_ptr<MovieClip>& button() const { return AbstractMenuScreen::backButton(); }
  int backFrame() const { return button()->currentFrame(); }
  void tapBack() { tap(*button()); }
  // The button's x on the screen, in design units.
  double backScreenX() const { return button()->localToGlobal({0, 0}).x - kWidth / 2.0; }
};

TEST_F(AbstractMenuScreenTest, placesItsClipAndTheBackButtonAgainstTheViewport) {
  struct Case {
    bool fromLeft, backAtTop;
    double clipX, backX, backY;
  };
  // The viewport runs from -512 to 512 and from -384 to 384. The clip sits on the anchor edge and
  // the button 60 in from its corner: -512 + 60 = -452 across, -384 + 60 = -324 down.
  for (const Case c : {Case{true, true, -512, -452, -324}, Case{true, false, -512, -452, 324},
                       Case{false, true, 512, 452, -324}, Case{false, false, 512, 452, 324}}) {
    SCOPED_TRACE(testing::Message() << "fromLeft " << c.fromLeft << " backAtTop " << c.backAtTop);
    // The shared button would otherwise carry its place over from the previous case.
    AbstractMenuScreen::resetStatics();
    manager->clear();
    showBase();
    auto m = menu("m", c.fromLeft, c.backAtTop);
    manager->pushScreen(m);  // no transition: the places enterStart gives
    settle();
    ASSERT_TRUE(m->menuGraphic());
    EXPECT_DOUBLE_EQ(m->menuGraphic()->x(), c.clipX);
    EXPECT_DOUBLE_EQ(button()->x(), c.backX);
    EXPECT_DOUBLE_EQ(button()->y(), c.backY);
    // The button first, the menu's clip above it.
    EXPECT_EQ(m->graphic->getChildIndex(button().get()), 0);
    EXPECT_EQ(m->graphic->getChildIndex(m->menuGraphic().get()), 1);
  }
}

TEST_F(AbstractMenuScreenTest, fadesTheBrowseButtonsInOnArrivalAndDropsThem70Units) {
  showBase();
  auto m = menu("m");
  manager->pushScreen(m, std::make_shared<SlideIn>(0.5, true));
  runFrames(3);  // loaded and entered, still sliding
  ASSERT_TRUE(m->nextButton() && m->prevButton());
  EXPECT_FALSE(m->nextButton()->visible());
  EXPECT_EQ(m->nextButton()->currentFrame(), 3);  // setNextPrev
  EXPECT_EQ(m->prevButton()->currentFrame(), 4);
  settle();  // enterFinish
  for (const auto& b : {m->nextButton(), m->prevButton()}) {
    EXPECT_TRUE(b->visible());
    EXPECT_DOUBLE_EQ(b->y(), 200 + 70);
    // Visible but still almost transparent: the fade starts on arrival, not during the slide.
    EXPECT_LT(b->alpha(), 0.1);
  }
  runFrames(8);  // about a quarter of a second
  EXPECT_NEAR(m->nextButton()->alpha(), 0.5, 0.1);
  runFrames(10);
  EXPECT_DOUBLE_EQ(m->nextButton()->alpha(), 1);
  EXPECT_DOUBLE_EQ(m->prevButton()->alpha(), 1);
}

TEST_F(AbstractMenuScreenTest, rollingOverABrowseButtonLightsItAndRollingOutDimsIt) {
  showBase();
  auto m = menu("m");
  // The move below follows straight after arrival, while the button is still fading in, so the
  // rollover must not wait for the fade.
  push(m);
  const auto at = centreOf(*m->nextButton());
  pointer(rt::PointerInput::Kind::Move, at);
  EXPECT_EQ(m->nextButton()->currentFrame(), 4);
  pointer(rt::PointerInput::Kind::Move, stagePoint(0, -350));
  EXPECT_EQ(m->nextButton()->currentFrame(), 3);
}

// With one button missing, neither is taken over: both accessors are empty, and the clip that does
// exist keeps its own y and frame although enterStart called setNextPrev.
TEST_F(AbstractMenuScreenTest, usesTheBrowseButtonsOnlyWhenBothExist) {
  showBase();
  auto m = menu("m", true, true, "NextOnlyGraphic");
  push(m);
  EXPECT_FALSE(m->nextButton());
  EXPECT_FALSE(m->prevButton());
  auto next = m->menuGraphic()->child<MovieClip>("next");
  ASSERT_TRUE(next);
  EXPECT_DOUBLE_EQ(next->y(), 200);  // untouched
  EXPECT_EQ(next->currentFrame(), 1);
}

TEST_F(AbstractMenuScreenTest, aPickerOrAHiddenVisitShowsNoBrowseButtonsAndSetNextPrevLeavesThem) {
  struct Case {
    const char* what;
    bool picker, showNextPrev;
  };
  for (const Case c : {Case{"picker", true, true}, Case{"hidden", false, false}}) {
    SCOPED_TRACE(c.what);
    manager->clear();
    showBase();
    auto m = menu("m");
    // An onSelect set before the push is enough to make the menu a picker; showNextPrev stays true
    // in this case.
    if (c.picker) m->onSelect = [](int, ScreenManager&) {};
    m->showNextPrev = c.showNextPrev;
    push(m);
    // Longer than the fade takes, so a button that came in late would be caught too.
    runFrames(20);
    for (const auto& b : {m->nextButton(), m->prevButton()}) {
      ASSERT_TRUE(b);
      EXPECT_FALSE(b->visible());
      EXPECT_EQ(b->currentFrame(), 1);
      EXPECT_DOUBLE_EQ(b->y(), 200);
    }
  }
}

TEST_F(AbstractMenuScreenTest, callerFieldsNeverSurviveAVisit) {
  showBase();
  auto m = menu("m");
  int backs = 0;
  ScreenManager* given = nullptr;
  m->onSelect = [](int, ScreenManager&) {};
  m->onBack = [&](ScreenManager& sm) {
    ++backs;
    given = &sm;
  };
  m->showNextPrev = false;
  push(m);
  tapBack();
  // Long enough for the 80 ms wait. settle() would not do here, since onBack starts no swap for it
  // to wait on.
  runFrames(4);
  // onBack instead of a pop: the caller pops.
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(given, manager.get());
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base", "m"}));
  manager->popScreen();
  settle();
  // The visit's end clears the callbacks and sets showNextPrev back to true, so a caller has to
  // set them again before each push.
  EXPECT_FALSE(m->onSelect);
  EXPECT_FALSE(m->onBack);
  EXPECT_TRUE(m->showNextPrev);

  // The next visit is a plain menu: browse buttons shown, back pops.
  push(m);
  EXPECT_TRUE(m->nextButton()->visible());
  goBack();
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base"}));
}

TEST_F(AbstractMenuScreenTest, aSecondBackTapWithin80msDoesNothing) {
  showBase();
  auto a = menu("a");
  auto b = menu("b");
  push(a);
  // b goes over another menu, so it is not a first layer: back then uses the menu transition and
  // lands on a, where the button stays in use.
  manager->pushScreen(b, a->menuTransition());
  settle();
  ASSERT_FALSE(b->firstLayer());

  const double tappedAt = clock->nowMs();
  tapBack();
  EXPECT_EQ(backFrame(), AbstractMenuScreen::BACK_FRAME_TAPPED);
  runFrames(1, 40);
  tapBack();  // unclickable: it goes to the stage
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base", "a", "b"}));
  // 40 + 45 = 85 ms since the first tap, just past the wait. Had the second tap counted, a second
  // back sound would show below.
  runFrames(1, 45);
  EXPECT_EQ(backFrame(), AbstractMenuScreen::BACK_FRAME_GOING_BACK);
  EXPECT_EQ(effects(), std::vector<unsigned>{Sfx::BACK});
  // Compares pointers, so menuTransition() must hand out the same object on each call.
  EXPECT_EQ(manager->lastTransition(), b->menuTransition());
  settle();
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base", "a"}));
  EXPECT_EQ(effects(), std::vector<unsigned>{Sfx::BACK});
  // Back on a menu the frame is kept until the reset.
  EXPECT_EQ(backFrame(), AbstractMenuScreen::BACK_FRAME_GOING_BACK);
  while (clock->nowMs() < tappedAt + 1040) runFrames(1);
  EXPECT_EQ(backFrame(), AbstractMenuScreen::BACK_FRAME_IDLE);
  EXPECT_TRUE(button()->mouseEnabled());  // a's arrival made it clickable
}

TEST_F(AbstractMenuScreenTest, aBackTapOnTheFirstLayerSlidesOutTowardTheAnchorAndResetsTheButton) {
  // The statics are not reset between the two runs, so the second starts with the button as the
  // first left it.
  for (const bool fromLeft : {true, false}) {
    SCOPED_TRACE(fromLeft ? "from left" : "from right");
    manager->clear();
    showBase();
    auto m = menu("m", fromLeft);
    push(m, fromLeft);
    ASSERT_TRUE(m->firstLayer());
    tapBack();
    runFrames(4);
    // A first layer leaves by a SlideOut, not by the menu transition used between menus.
    auto out = std::dynamic_pointer_cast<SlideOut>(manager->lastTransition());
    ASSERT_TRUE(out);
    runFrames(3);
    // Sliding toward its anchor side.
    EXPECT_EQ(m->graphic->x() < 0, fromLeft);
    settle();
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"base"}));
    EXPECT_EQ(backFrame(), AbstractMenuScreen::BACK_FRAME_IDLE);  // at once, not after the reset
  }
}

TEST_F(AbstractMenuScreenTest, setsTheFirstLayerFlagOnlyOnAPush) {
  showBase();
  auto a = menu("a");
  auto b = menu("b");
  auto c = menu("c");
  // c is first pushed over a screen that is not a menu.
  push(c);
  EXPECT_TRUE(c->firstLayer());
  manager->popScreen();
  settle();

  push(a);
  EXPECT_TRUE(a->firstLayer());
  manager->pushScreen(b, a->menuTransition());
  settle();
  // The stack is now base, a, b.
  EXPECT_FALSE(b->firstLayer());
  // A replace keeps c's flag from its last push.
  manager->replaceScreen(c, b->menuTransition());
  settle();
  EXPECT_TRUE(c->firstLayer());
  // A pop keeps a's.
  manager->popScreen(c->menuTransition());
  settle();
  EXPECT_TRUE(a->firstLayer());

  // And a push over a menu clears it: c's flag, set before, goes (c, not a,
  // which is on the stack still: a screen is never on it twice).
  ASSERT_TRUE(c->firstLayer());
  manager->pushScreen(b, a->menuTransition());
  settle();
  manager->pushScreen(c, b->menuTransition());
  settle();
  EXPECT_FALSE(c->firstLayer());
}

// Both buttons share one alternation: next, prev, next, next gives 2, 1, 2, 1, so the last two
// taps differ in sound although they hit the same button.
TEST_F(AbstractMenuScreenTest, pageTurnsAlternate18And17) {
  showBase();
  auto m = menu("m");
  push(m);
  runFrames(20);
  tap(*m->nextButton());
  tap(*m->prevButton());
  tap(*m->nextButton());
  tap(*m->nextButton());
  EXPECT_EQ(effects(),
            (std::vector<unsigned>{Sfx::PAGE_TURN_2, Sfx::PAGE_TURN_1, Sfx::PAGE_TURN_2, Sfx::PAGE_TURN_1}));
}

TEST_F(AbstractMenuScreenTest, transitionUpdateHoldsTheBackButtonAtTheEdgeOppositeTheAnchor) {
  struct Case {
    bool fromLeft;
    double graphicX, backX;
  };
  // viewport x + (width - 60 from the left, else 60) - the graphic's x.
  for (const Case c : {Case{true, 0, 452}, Case{true, -300, 752}, Case{true, 1024, -572},
                       Case{false, 0, -452}, Case{false, 250, -702}, Case{false, -1024, 572}}) {
    SCOPED_TRACE(testing::Message() << "fromLeft " << c.fromLeft << " x " << c.graphicX);
    manager->clear();
    showBase();
    auto m = menu("m", c.fromLeft);
    manager->pushScreen(m);
    settle();
    m->graphic->setX(c.graphicX);
    // Called directly, with no transition running, so the result depends on the x set above alone.
    m->transitionUpdate();
    // The button is a child of the graphic, so its x must cancel the graphic's. At -300 it is 452
    // + 300 = 752, which puts it at -300 + 752 = 452 on the screen.
    EXPECT_DOUBLE_EQ(button()->x(), c.backX);
  }
}

TEST_F(AbstractMenuScreenTest, theBackButtonStandsStillDuringASlideAndRestsOppositeItsAnchor) {
  for (const bool fromLeft : {true, false}) {
    SCOPED_TRACE(fromLeft ? "from left" : "from right");
    manager->clear();
    showBase();
    auto m = menu("m", fromLeft);
    manager->pushScreen(m, std::make_shared<SlideIn>(0.5, fromLeft));
    runFrames(3);
    const double expected = fromLeft ? 452 : -452;
    for (int i = 0; i < 20; ++i) {
      runFrames(1);
      // Samples just the frames in mid-slide; the resting place is checked after settle().
      if (m->graphic->x() != 0 && manager->currentOperation() != ScreenManager::NONE) {
        EXPECT_NEAR(backScreenX(), expected, 1e-9);
      }
    }
    settle();
    // Kept after the slide: 60 in from the edge the menu is not anchored to.
    EXPECT_NEAR(backScreenX(), expected, 1e-9);
  }
}

TEST_F(AbstractMenuScreenTest, leavingForAnAreaClearsTheCheatFlag) {
  struct Case {
    const char* next;
    bool cheatingAfter;
  };
  for (const Case c : {Case{"area", false}, Case{"vector screen", true}}) {
    SCOPED_TRACE(c.next);
    manager->clear();
    showBase();
    auto m = menu("m");
    push(m);
    // Set once the menu is open, so that it is the leaving that clears it. The flag is static, and
    // the second case leaves it true for the fixture's destructor to clear.
    AbstractMenuScreen::isCheating = true;
    // The cast gives both arms of the conditional a common type; pointers to two unrelated screen
    // classes would not compile.
    std::shared_ptr<AbstractScreen> next = std::string(c.next) == "area"
                                               ? std::shared_ptr<AbstractScreen>(std::make_shared<BareArea>())
                                               : std::make_shared<VScreen>("other", log);
    manager->replaceScreen(next);
    settle();
    EXPECT_EQ(AbstractMenuScreen::isCheating, c.cheatingAfter);
  }
}

TEST_F(AbstractMenuScreenTest, aMenuWhoseMovieIsMissingStillOffersTheWayBack) {
  showBase();
  // Must exist before the push, as the trace is written during enterStart.
  rt::TraceCapture traces;
  auto m = menu("m", true, true, "NoSuchGraphic");
  push(m);
  EXPECT_TRUE(traces.contains("[AbstractMenuScreen.enterStart] the menu movie is not loaded"));
  EXPECT_FALSE(m->menuGraphic());
  // An assert, because goBack() taps this button and means nothing unless it is on the menu.
  ASSERT_EQ(button()->parent(), m->graphic.get());
  goBack();
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base"}));
}

}  // namespace
}  // namespace zmtest
