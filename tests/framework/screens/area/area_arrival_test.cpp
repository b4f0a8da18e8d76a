// Arriving in an area: the steps of enterStart and enterFinish, the menu
// bar's placement, the hint sparkles, the hooks that taps reach, and the
// story check after arrival.
#include <gtest/gtest.h>

#include "library/screens/transitions/fade_out_in_cover.h"
#include "tests/framework/screens/area/area_screen_fixture.h"

namespace zmtest {
namespace {

class AreaArrival : public AreaScreenTest {
 protected:
  // Pushes the screen and runs frames only until it runs.
  void pushUntilRunning(const std::shared_ptr<TestArea>& screen) {
    manager().pushScreen(screen);
    // Stops at the first frame on which the screen runs, so the story check a millisecond later is
    // still pending. The limit of ten keeps a screen that never starts from hanging the test;
    // callers assert isRunning.
    for (int i = 0; i < 10 && !screen->isRunning; ++i) runFrames(1);
  }
};

TEST_F(AreaArrival, enterStartLeavesTheMenuMoveAndHintLayersHiddenAndTheCharactersIdle) {
  auto screen = dock();
  bool checked = false;
  // The hook runs after enterStart and before enterFinish, the one moment when these values can be
  // seen. Capturing by reference keeps the screen from owning itself through its own hook, and
  // checked proves that the hook ran at all.
  screen->afterEnterStart = [&] {
    checked = true;
    EXPECT_FALSE(screen->_menuPlayer->graphic->visible());
    EXPECT_FALSE(screen->_movePlayer->graphic->visible());
    EXPECT_FALSE(screen->_hintPlayer->graphic->visible());
    // The layers already accept touches, but the graphic that holds them does not, so enterFinish
    // has one switch to turn.
    EXPECT_TRUE(screen->_menuPlayer->graphic->touchable());
    EXPECT_TRUE(screen->_movePlayer->graphic->touchable());
    EXPECT_TRUE(screen->_charPlayer->graphic->touchable());
    EXPECT_TRUE(screen->_backPlayer->graphic->touchable());
    EXPECT_FALSE(screen->graphic->touchable()) << "not before enterFinish";
    EXPECT_TRUE(screen->_charsEnabled);
    // Saving and marking the area as visited belong to enterFinish, so neither has happened yet.
    EXPECT_EQ(screen->saves, 0);
    EXPECT_FALSE(areas->byID(0)->hasFound);
    for (const char* name : {"sally", "tom"}) {
      EXPECT_EQ(screen->_charPlayer->getCurrentFrame(name), 1) << name;
    }
    EXPECT_EQ(screen->_menuPlayer->getCurrentFrame("walk"), 1);
  };
  rt::TraceCapture traces;
  push(screen);
  ASSERT_TRUE(checked);
  int entries = 0;
  // rfind with position 0 matches at the start of the line and nowhere else, so this counts the
  // lines that begin with the tag.
  for (const auto& line : traces.lines()) entries += line.rfind("[AreaScreen.enterStart]", 0) == 0 ? 1 : 0;
  EXPECT_EQ(entries, 1);

  // The characters stay on their idle pose while the area runs.
  runFrames(5);
  EXPECT_EQ(screen->_charPlayer->getCurrentFrame("sally"), 1);
  // The fog plays.
  EXPECT_GT(screen->_backPlayer->getCurrentFrame("fog"), 0);
}

TEST_F(AreaArrival, enterFinishShowsTheMenuMarksTheAreaVisitedSavesAndEnablesTouch) {
  auto grid = std::make_shared<AreaExamineData>();
  struct Case {
    bool hasGrid;
  };
  for (Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.hasGrid ? "with a grid" : "without a grid");
    // Whether the area has examine data decides whether examining is enabled on arrival.
    areas->byID(0)->examineData = c.hasGrid ? grid : nullptr;
    // The arrival in the first round sets this flag, so it is cleared to let the second round
    // prove it again.
    areas->byID(0)->hasFound = false;
    auto screen = dock();
    push(screen);
    ASSERT_TRUE(screen->isRunning);
    EXPECT_TRUE(screen->_menuPlayer->graphic->visible());
    EXPECT_FALSE(screen->_movePlayer->graphic->visible());
    EXPECT_TRUE(areas->byID(0)->hasFound);
    EXPECT_EQ(areas->currentAreaID, 0);
    EXPECT_EQ(screen->saves, 1);
    EXPECT_EQ(screen->_examinesEnabled, c.hasGrid);
    EXPECT_TRUE(screen->graphic->touchable());
    clearStage();
  }
}

TEST_F(AreaArrival, theMenuBarIsPlacedForTheViewportHeight) {
  // d = h/2 - 384: the top items move by -d, the bottom ones by d, the
  // title by d - 20.
  struct Case {
    int windowWidth, windowHeight;
    double top, bottom, title;
  };
  // For a height of 683, d = 341.5 - 384 = -42.5, so the top items move by 42.5, the bottom ones
  // by -42.5 and the title by -62.5. The 1280x720 window gives the same numbers, so its viewport
  // is 683 high as well; a height of 720 would give d = -24.
  const Case cases[] = {
      {1024, 683, 42.5, -42.5, -62.5}, {1024, 768, 0, 0, -20}, {1280, 720, 42.5, -42.5, -62.5}};
  // Without this clue the map button would be moved 1000 to the side and the check for an x of 0
  // would fail.
  clues->findClue(kMapClue);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
    stage->resize(c.windowWidth, c.windowHeight);
    auto screen = dock();
    push(screen);
    for (const char* top : {"map", "caseFiles"})
      EXPECT_EQ(screen->menuOffset(top), (rt::Point{0, c.top})) << top;
    for (const char* bottom : {"options", "walk", "backButton"})
      EXPECT_EQ(screen->menuOffset(bottom), (rt::Point{0, c.bottom})) << bottom;
    EXPECT_EQ(screen->menuOffset("title"), (rt::Point{0, c.title}));
    clearStage();
  }
}

TEST_F(AreaArrival, theMenuBarFollowsTheViewportWhileTheAreaShows) {
  auto screen = dock();
  push(screen);
  EXPECT_EQ(screen->menuOffset("title").y, -62.5);
  stage->resize(1024, 768);
  // No frame is run between the resize and this check, so the bar is placed by the resize itself.
  EXPECT_EQ(screen->menuOffset("title").y, -20);
  EXPECT_EQ(screen->menuOffset("map").y, 0);
  // Under a menu its layers are gone; the return places the new ones for
  // the viewport of the moment.
  push(menu());
  EXPECT_FALSE(screen->_menuPlayer);
  // The size changes while the area has no layers to move, so the right offset after the return
  // shows that arriving places the bar again.
  stage->resize(1024, 683);
  pop();
  EXPECT_EQ(screen->menuOffset("title").y, -62.5);
}

TEST_F(AreaArrival, theMapAndWalkModePlaceTheMenuButtonsSideways) {
  struct Case {
    bool mapEnabled, walking;
    double map, caseFiles, options;
  };
  // Walk mode outweighs the map setting: the map button is off to the side while walking even if
  // the map is enabled. The walk button never moves sideways, as it also ends the mode.
  const Case cases[] = {
      {false, false, -1000, 0, 0},
      {true, false, 0, 0, 0},
      {true, true, -1000, 1000, -1000},
      {false, true, -1000, 1000, -1000},
  };
  auto screen = dock();
  push(screen);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mapEnabled ? "map" : "no map") + (c.walking ? ", walking" : ""));
    screen->setSelectingMove(c.walking);
    // The map is set after walk mode, so in the third case enabling it must not bring the button
    // back into view.
    screen->setMapEnabled(c.mapEnabled);
    EXPECT_EQ(screen->mapEnabled(), c.mapEnabled);
    EXPECT_EQ(screen->selectingMove(), c.walking);
    EXPECT_EQ(screen->menuOffset("map").x, c.map);
    EXPECT_EQ(screen->menuOffset("caseFiles").x, c.caseFiles);
    EXPECT_EQ(screen->menuOffset("options").x, c.options);
    EXPECT_EQ(screen->menuOffset("walk").x, 0);
  }
  // The walk flag is shared by the area screens and outlives this one, so it is put back for the
  // tests that follow.
  screen->setSelectingMove(false);
}

TEST_F(AreaArrival, theMapButtonIsThereOnceTheMapClueIsFound) {
  for (bool found : {false, true}) {
    SCOPED_TRACE(found ? "found" : "not found");
    if (found) clues->findClue(kMapClue);
    auto screen = dock();
    push(screen);
    EXPECT_EQ(screen->mapEnabled(), found);
    EXPECT_EQ(screen->menuOffset("map").x, found ? 0 : -1000);
    clearStage();
  }
}

TEST_F(AreaArrival, aMenuBarMayLackAnyItem) {
  auto layers = dockLayers();
  using namespace vrimtest;
  layers->menu = clipOf({timelineOf({frame({button(0, "options", rt::Matrix::translation(-480, 280))})}, 1)},
                        {buttonOf(image(5, "up"), image(5, "over"), image(5, "down"))});
  // The altered layers are written before the screen is made, so that it loads this menu bar.
  writeArea("dock", layers);
  auto screen = dock();
  rt::TraceCapture traces;
  push(screen);
  ASSERT_TRUE(screen->isRunning);
  EXPECT_FALSE(screen->_menuPlayer->contains("map"));
  EXPECT_EQ(screen->menuOffset("options"), (rt::Point{0, -42.5}));
  // Both setters move the map button when there is one, and here they have to pass over the
  // missing items and still shift options.
  screen->setMapEnabled(true);
  screen->setSelectingMove(true);
  EXPECT_TRUE(traces.contains("[AreaScreen.selectingMove] false")) << "the bar holds no map";
  EXPECT_EQ(screen->menuOffset("options").x, -1000);
  screen->setSelectingMove(false);
}

TEST_F(AreaArrival, walkModeIsTracedOnlyWhileThereIsAMenuLayer) {
  auto screen = dock();
  rt::TraceCapture traces;
  screen->setSelectingMove(true);  // not shown: no layers
  EXPECT_FALSE(traces.contains("[AreaScreen.selectingMove]"));
  EXPECT_TRUE(TestArea().selectingMove()) << "the flag is shared by every area screen";
  push(screen);
  screen->setSelectingMove(false);
  // Walk mode is being switched off here and yet the trace says true: the value tells whether the
  // bar holds a map button, not the new mode.
  EXPECT_TRUE(traces.contains("[AreaScreen.selectingMove] true"));
}

TEST_F(AreaArrival, hintSparklesShowWhileTheirPageIsUnreadAndHintsAreOn) {
  // The dock has two hint pages; the second has been read.
  areas->byID(0)->hints.set(1, true);
  struct Case {
    bool hintsOn;
    bool layerShown, first, second;
  };
  // With hints off the layer stays hidden and the sparkles keep what the
  // clip gave them.
  for (Case c : {Case{true, true, true, false}, Case{false, false, true, true}}) {
    SCOPED_TRACE(c.hintsOn ? "hints on" : "hints off");
    AreaScreen::showHints = c.hintsOn;
    auto screen = dock();
    push(screen);
    const VrimPlayer& hints = *screen->_hintPlayer;
    EXPECT_EQ(hints.graphic->visible(), c.layerShown);
    EXPECT_EQ(hints.getState("hint1")->visible, c.first);
    EXPECT_EQ(hints.getState("hint2")->visible, c.second);
    EXPECT_TRUE(hints.getState("hint3")->visible) << "no hint of that number";
    clearStage();
  }
}

TEST_F(AreaArrival, tapsReachTheHooksOfTheirLayer) {
  // The map button can be tapped at its place only when this clue is found.
  clues->findClue(kMapClue);
  auto screen = dock();
  push(screen);
  struct Case {
    double x, y;
    std::string hook;
  };
  // Top items sit 42.5 lower, bottom items 42.5 higher on this viewport.
  const Case cases[] = {
      {-448, -255, "map"},         {-368, -255, "caseFiles"},
      {-448, 270, "options"},      {-368, 270, "back"},
      {432, 270, "walk"},          {-268, -68, "char sally.body"},
      {132, -68, "char tom.body"}, {-200, -200, "background scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    screen->hooks.clear();
    tap(c.x, c.y);
    // The whole list is compared, so a tap that reached an item and then also the background
    // behind it would fail.
    EXPECT_EQ(screen->hooks, std::vector<std::string>{c.hook});
  }
  // Walk arrows are hidden until walk mode shows them.
  screen->hooks.clear();
  // The hidden arrow does not swallow the tap, which goes through to the background.
  tap(-68, 290);
  EXPECT_EQ(screen->hooks, std::vector<std::string>{"background scene"});
  // The layer is shown directly and not through walk mode, which would also move the menu items
  // and change the shared flag.
  screen->_movePlayer->graphic->setVisible(true);
  screen->hooks.clear();
  tap(32, 290);
  tap(-68, 290);
  EXPECT_EQ(screen->hooks, (std::vector<std::string>{"direction area2", "direction area1"}));
}

TEST_F(AreaArrival, aDepartingAreaTakesNoMoreTaps) {
  clues->findClue(kMapClue);
  auto screen = dock();
  push(screen);
  // This goes to the manager directly and runs no frames here, so the fade has just begun and the
  // area is still on the stage when the taps come. The three points are those of the map, Sally
  // and the background in the test above.
  manager().pushScreen(menu(), std::make_shared<FadeOutInCover>(1, 1));
  screen->hooks.clear();
  for (auto [x, y] : {std::pair{-448.0, -255.0}, {-268.0, -68.0}, {-200.0, -200.0}}) tap(x, y);
  EXPECT_TRUE(screen->hooks.empty());
}

TEST_F(AreaArrival, theStoryCheckRunsOneMillisecondAfterArrivalWhileTheAreaRuns) {
  auto screen = dock();
  pushUntilRunning(screen);
  ASSERT_TRUE(screen->isRunning);
  EXPECT_EQ(screen->storyChecks, 0);
  // Runs one frame of one millisecond, just enough for the check to fall due.
  runFrames(1, 1);
  EXPECT_EQ(screen->storyChecks, 1);
  runFrames(5);
  EXPECT_EQ(screen->storyChecks, 1) << "once per arrival";
}

TEST_F(AreaArrival, theStoryCheckDoesNothingOnceTheAreaHasBegunToLeave) {
  struct Case {
    const char* how;
    std::shared_ptr<AbstractTransition> transition;
  };
  const Case cases[] = {{"at once", nullptr}, {"through a fade", std::make_shared<FadeOutInCover>(0.5, 0.5)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto screen = dock();
    pushUntilRunning(screen);
    ASSERT_TRUE(screen->isRunning);
    // The area is left before the millisecond has passed, so the check is still pending at this
    // point. The frames that follow give it time to run, and it must find that the area is
    // leaving, both with and without a transition.
    manager().pushScreen(std::make_shared<BareTalk>(), c.transition);
    runFrames(60);
    EXPECT_EQ(screen->storyChecks, 0);
    clearStage();
  }
}

}  // namespace
}  // namespace zmtest
