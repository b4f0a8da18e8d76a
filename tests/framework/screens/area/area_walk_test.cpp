// Walk mode, walking through the walking fade, the menu-bar buttons, the
// map's pick and the back button, and the way back from an area that cannot
// be built.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/screens/area/walking_transition.h"
#include "framework/screens/options/options_screen.h"
#include "library/screens/transitions/fade_out_in_cover.h"
#include "tests/framework/screens/area/area_play_fixture.h"

namespace zmtest {
namespace {

using AreaWalking = AreaPlayTest;

// A screen with nothing to load, to time a walk by.
class Plain : public GpuScreen {
 public:
  explicit Plain(std::string name) : name_(std::move(name)) {}
  std::string traceName() const override { return name_; }

 private:
  std::string name_;
};

// The two cases run on one screen, on first and then off, so the second also proves that leaving
// walk mode restores what entering it took away.
TEST_F(AreaWalking, walkModeSoundsOnEverySetAndSwapsArrowsForExaminesAndCharacters) {
  struct Case {
    bool on;
    unsigned sound;
    int walkFrame;
    bool arrows, examines, chars;
  };
  auto screen = enterDock();
  for (const Case c : {Case{true, Sfx::MOVE_DIRECTIONS_ON, 2, true, false, false},
                       Case{false, Sfx::MOVE_DIRECTIONS_OFF, 1, false, true, true}}) {
    SCOPED_TRACE(c.on ? "on" : "off");
    clearSounds();
    screen->setSelectingMove(c.on);
    screen->setSelectingMove(c.on);  // no change, the sound all the same
    // Two sets of the same value give two equal sounds: the sound belongs to the call, not to a
    // change of state.
    EXPECT_EQ(effectsPlayed(), (std::vector<unsigned>{c.sound, c.sound}));
    EXPECT_EQ(screen->selectingMove(), c.on);
    EXPECT_EQ(screen->_menuPlayer->getCurrentFrame("walk"), c.walkFrame);
    EXPECT_EQ(screen->_movePlayer->graphic->visible(), c.arrows);
    EXPECT_EQ(screen->_examinesEnabled, c.examines);
    EXPECT_EQ(screen->_charsEnabled, c.chars);
  }
}

// Both taps hit the same spot, so the button has to stay in place and touchable while walk mode is
// on.
TEST_F(AreaWalking, theWalkButtonTogglesWalkMode) {
  auto screen = enterDock();
  tap(430, 265);  // "walk.inner.back", moved up 42.5 with the bar
  EXPECT_TRUE(screen->selectingMove());
  tap(430, 265);
  EXPECT_FALSE(screen->selectingMove());
  EXPECT_EQ(effectsPlayed(), (std::vector<unsigned>{Sfx::MOVE_DIRECTIONS_ON, Sfx::MOVE_DIRECTIONS_OFF}));
}

TEST_F(AreaWalking, anArrowPlaysItsWaysSoundAndWalksThroughTheWalkingFade) {
  const std::string toArea1 = "audio/walking/dock to area1.mp3";
  files->add(toArea1);
  // The path sounds of an area are keyed by the id of the area walked to, so this entry covers the
  // way from the dock to area 1 and leaves the way to area 2 silent.
  areas->byID(0)->pathAudio[1] = toArea1;
  struct Case {
    const char* arrow;
    rt::Point at;
    std::vector<std::string> pathSounds;
  };
  const Case cases[] = {
      {"area1", {-70, 280}, {toArea1}}, {"area2", {30, 280}, {}},  // a way without a sound
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrow);
    auto screen = enterDock();
    // The destination has to exist before the arrow is tapped, since the tap starts the walk at
    // once.
    auto next = playArea(c.arrow == std::string("area1") ? 1 : 2);
    screen->setSelectingMove(true);
    clearSounds();
    tap(c.at.x, c.at.y);
    // Choosing an arrow also ends walk mode, and that plays the off sound after the select sound.
    EXPECT_EQ(effectsPlayed(), (std::vector<unsigned>{Sfx::MOVE_DIRECTION_SELECT, Sfx::MOVE_DIRECTIONS_OFF}));
    EXPECT_EQ(soundsUnder("audio/walking/"), c.pathSounds);
    EXPECT_FALSE(screen->selectingMove());
    EXPECT_TRUE(std::dynamic_pointer_cast<WalkingTransition>(manager().lastTransition()));
    // The walk ends when the next area runs; the limit of 90 frames keeps a walk that never
    // arrives from hanging the test.
    for (int i = 0; i < 90 && !next->isRunning; ++i) runFrames(1);
    // Only the destination is left: a walk replaces the area on the stack and does not push onto
    // it.
    EXPECT_EQ(stackNames(), (std::vector<std::string>{c.arrow}));
    clearStage();
  }
}

// The timeline under test is 0.6 s of darkening, the swap at 0.65 s, black until 1.15 s and 0.6 s
// of brightening, which ends at 1.75 s. Screens with nothing to load keep loading time out of
// these figures.
TEST_F(AreaWalking, theWalkingFadeDarkensQuadraticallyPausesBlackAndBrightensQuadratically) {
  auto from = std::make_shared<Plain>("from");
  auto to = std::make_shared<Plain>("to");
  push(from);
  manager().replaceScreen(to, std::make_shared<WalkingTransition>());
  const auto& cover = FadeOutInCoverGpu::sharedCover();
  ASSERT_TRUE(cover);
  // Frame by frame: the time since the walk began and the cover's alpha.
  std::vector<std::pair<double, double>> alphas;
  double arrivedAt = 0;
  // The loop stops at the first frame on which the new screen runs; 75 frames are well beyond the
  // expected 1750 ms.
  for (int frame = 1; frame <= 75 && arrivedAt == 0; ++frame) {
    runFrames(1);
    alphas.emplace_back(frame * rt::FRAME_MS, cover->alpha());
    if (to->isRunning) arrivedAt = frame * rt::FRAME_MS;
  }
  // Gives the alpha of the first sampled frame at or after the asked time, with 1 ms of slack for
  // rounding, or -1 when the samples end earlier. With frames of about 34.5 ms, asking for 300
  // reads the ninth, near 310 ms, where (310 / 600) squared is 0.27; the tolerance of 0.03 covers
  // that.
  auto alphaAt = [&](double ms) {
    for (const auto& [t, a] : alphas)
      if (t >= ms - 1) return a;
    return -1.0;
  };
  // Darkening over 0.6 s, easing in: a quarter at half time.
  EXPECT_NEAR(alphaAt(300), 0.25, 0.03);
  EXPECT_EQ(alphaAt(600), 1);
  // The swap after 0.65 s, then 0.5 s of black.
  EXPECT_EQ(alphaAt(1100), 1);
  double brightening = 0;
  for (const auto& [t, a] : alphas)
    if (t > 700 && a < 1) {
      // The darkening phase has alphas below 1 too, so only frames after 700 ms count, when the
      // cover is already black.
      brightening = t;
      break;
    }
  EXPECT_NEAR(brightening, 1150, 2 * rt::FRAME_MS);
  // Brightening over 0.6 s, easing out: a quarter is left at half time.
  EXPECT_NEAR(alphaAt(brightening + 300), 0.25, 0.06);
  // Arrival is the swap at 650 ms plus 500 ms of black and 600 ms of brightening, so 1750 ms, give
  // or take three frames.
  EXPECT_NEAR(arrivedAt, 1750, 3 * rt::FRAME_MS);
  EXPECT_FALSE(cover->parent()) << "the cover goes at the end";
}

// The handlers are called directly through member pointers, so this covers what each button does
// and not where it sits.
TEST_F(AreaWalking, theMenuButtonsSoundAndSlideTheirMenusIn) {
  struct Case {
    const char* name;
    void (PlayArea::*click)();
    std::vector<unsigned> sounds;
    std::shared_ptr<AbstractMenuScreen> menu;
    bool fromLeft;
  };
  const Case cases[] = {
      {"map", &PlayArea::onClickMap, {Sfx::MAP_OPEN}, GameScreens::MAP(), false},
      {"case files", &PlayArea::onClickCaseFiles, {Sfx::INFO_OPEN, Sfx::CLICK}, GameScreens::INFO(), true},
      {"options", &PlayArea::onClickOptions, {Sfx::OPTIONS_OPEN}, GameScreens::OPTIONS(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = enterDock();
    clearSounds();
    ((*screen).*c.click)();
    EXPECT_EQ(effectsPlayed(), c.sounds);
    EXPECT_EQ(manager().currentScreen(), c.menu);
    runFrames(2);
    // Two frames in, the menu is still on its way, so the sign of its x tells the side it comes
    // from; once settled it would tell nothing.
    const double x = c.menu->graphic->x();
    EXPECT_TRUE(c.fromLeft ? x < 0 : x > 0)
        << "coming in from the " << (c.fromLeft ? "left" : "right") << ", x " << x;
    // The slide has to finish before the area's state under the menu is checked.
    settle();
    EXPECT_TRUE(screen->runInBackground) << "kept loaded under the menu";
    clearStage();
  }
}

TEST_F(AreaWalking, aMapPickOfThisAreaLeavesTheMapOpenAndAnotherTravelsThroughACoverFade) {
  auto screen = enterDock();
  auto area2 = playArea(2);
  screen->onClickMap();
  settle();
  const auto& map = GameScreens::MAP();
  // Opening the map from an area installs the handler that the picks below go through.
  ASSERT_TRUE(map->onSelect);
  const int unloadsBefore = screen->unloads;

  rt::TraceCapture traces;
  map->onSelect(0, manager());  // here already
  map->onSelect(7, manager());  // no such area
  EXPECT_TRUE(traces.contains("[AreaScreen.onSelectMapLocation] no screen for the area 7"));
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock", "MapScreen"}));
  // Both refused picks must leave the manager idle; an unchanged stack alone could hide a change
  // that is still pending.
  EXPECT_EQ(manager().currentOperation(), ScreenManager::NONE);

  map->onSelect(2, manager());
  // The count rises within the call itself, before a single frame of the fade has run.
  EXPECT_EQ(screen->unloads, unloadsBefore + 1) << "the area under the map goes unloaded";
  // The marker jumps to the pick while the map fades away.
  const auto picked = map->locationButton("area2");
  ASSERT_TRUE(picked);
  const auto here = picked->child<rt::display::MovieClip>("here");
  EXPECT_TRUE(here->visible());
  EXPECT_TRUE(here->isPlaying());
  // Being the last child puts the picked location above its neighbours, so none of them covers its
  // marker.
  EXPECT_EQ(map->locations()->getChildIndex(picked.get()), map->locations()->numChildren() - 1);
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"area2"}));
  auto fade = std::dynamic_pointer_cast<FadeOutInCover>(manager().lastTransition());
  ASSERT_TRUE(fade);
  runFrames(1, 250);  // half of the linear 0.5 s fade
  EXPECT_NEAR(fade->coverBitmap()->alpha(), 0.5, 0.02);
  for (int i = 0; i < 90 && !area2->isRunning; ++i) runFrames(1);
  EXPECT_TRUE(area2->isRunning);
}

TEST_F(AreaWalking, theBackButtonReturnsToTheParentArea) {
  // The dock's parent becomes area 1, so going back needs a playable screen for that id, made on
  // the next line.
  areas->byID(0)->parentAreaID = 1;
  auto parent = playArea(1);
  auto screen = enterDock();
  clearSounds();
  screen->onClickBack();
  EXPECT_EQ(effectsPlayed(), (std::vector<unsigned>{Sfx::MOVE_DIRECTION_SELECT}));
  settle();
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"area1"}));
  EXPECT_TRUE(parent->isRunning);

  // A main area has no parent to go back to.
  clearStage();
  // With -1 no parent screen can be found: the press leaves a trace and the dock stays where it
  // is.
  areas->byID(0)->parentAreaID = -1;
  screen = enterDock();
  rt::TraceCapture traces;
  screen->onClickBack();
  EXPECT_TRUE(traces.contains("[AreaScreen.onClickBack] no parent area screen"));
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock"}));
}

// An area whose files cannot be built, reached in another's place, sends
// the player back to the area he came from, its menu bar on show, and says
// which file it lacked.
TEST_F(AreaWalking, anAreaThatCannotBeBuiltSendsThePlayerBackToTheAreaHeCameFrom) {
  struct Case {
    const char* way;
    std::function<void(PlayArea&)> go;
  };
  const Case cases[] = {
      {"a walk",
       [this](PlayArea& dock) {
         dock.setSelectingMove(true);
         tap(-70, 280);  // the arrow to area1
       }},
      {"a map pick",
       [this](PlayArea& dock) {
         dock.onClickMap();
         settle();
         GameScreens::MAP()->onSelect(1, manager());
       }},
      {"the back button",
       [this](PlayArea& dock) {
         areas->byID(0)->parentAreaID = 1;
         dock.onClickBack();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    writeArea("area1", dockLayers());
    files->files.erase("img/areas/area1/area1Anim.png");
    auto dock = enterDock();
    auto broken = playArea(1);
    rt::TraceCapture traces;
    c.go(*dock);
    for (int i = 0; i < 200 && !dock->isRunning; ++i) runFrames(1);
    settle();

    EXPECT_TRUE(broken->loadFailed());
    EXPECT_TRUE(
        traces.contains("[AreaScreen.enterStart] the area's files could not be read "
                        "(img/areas/area1/area1Anim); back to dock from area1"))
        << testing::PrintToString(traces.lines());
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock"}));
    EXPECT_TRUE(dock->isRunning);
    ASSERT_TRUE(dock->_menuPlayer);
    EXPECT_TRUE(dock->_menuPlayer->graphic->visible()) << "the menu bar is there again";
    EXPECT_EQ(manager().currentOperation(), ScreenManager::NONE);
    areas->byID(0)->parentAreaID = -1;
    clearStage();
  }
}

// In the place of a screen that is no area (the headphones notice of a
// slot continued), before any area was built, the way back is that screen.
// Two areas that cannot be built do not send the player to and fro.
TEST_F(AreaWalking, anAreaThatCannotBeBuiltGoesBackToTheNoticeItReplacedAndNeverToAnotherBrokenArea) {
  files->files.erase("img/areas/area1/area1Back.xml");
  auto notice = std::make_shared<Plain>("notice");
  push(notice);
  auto area1 = playArea(1);
  rt::TraceCapture traces;
  replace(area1);
  EXPECT_TRUE(traces.contains("(img/areas/area1/area1Back); back to notice from area1"))
      << testing::PrintToString(traces.lines());
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"notice"}));
  EXPECT_TRUE(notice->isRunning);
  // Handed the broken area again before any area was built (a notice or a
  // video that hands over by itself), it goes back no more: the two never
  // take turns for good.
  traces.clear();
  replace(area1);
  EXPECT_TRUE(traces.contains("(img/areas/area1/area1Back); back to the screen below"))
      << testing::PrintToString(traces.lines());
  EXPECT_EQ(manager().currentOperation(), ScreenManager::NONE);

  // The dock breaks while it shows, then the player walks into a broken
  // area: back to the dock, which cannot be built either and stays.
  clearStage();
  auto dock = enterDock();
  auto area2 = playArea(2);
  files->files.erase("img/areas/area2/area2Vrim.amf");
  files->files.erase("img/areas/dock/dockFore.png");
  traces.clear();
  dock->handleWalkToNewArea(areas->byID(2));
  for (int i = 0; i < 200 && manager().currentOperation() != ScreenManager::NONE; ++i) runFrames(1);
  EXPECT_EQ(manager().currentOperation(), ScreenManager::NONE);
  EXPECT_TRUE(area2->loadFailed());
  EXPECT_TRUE(dock->loadFailed());
  const auto& lines = traces.lines();
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("(img/areas/area2/area2Vrim.amf)") != l.npos; }),
      1)
      << testing::PrintToString(lines);
  EXPECT_TRUE(traces.contains("(img/areas/dock/dockFore); back to the screen below"))
      << testing::PrintToString(lines);
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"dock"}));
}

// With nothing to go back to, the player lands on the title, where a game
// can start again, never on a blank screen.
TEST_F(AreaWalking, anAreaWithNoWayBackGoesToTheTitle) {
  struct Case {
    const char* how;
    std::function<void(const std::shared_ptr<PlayArea>&)> go;
  };
  const Case cases[] = {
      {"the first screen", [this](const std::shared_ptr<PlayArea>& area1) { push(area1); }},
      {"handed over again by the notice it went back to",
       [this](const std::shared_ptr<PlayArea>& area1) {
         push(std::make_shared<Plain>("notice"));
         replace(area1);
         ASSERT_EQ(stackNames(), (std::vector<std::string>{"notice"}));
         replace(area1);
       }},
  };
  files->files.erase("img/areas/area1/area1Back.xml");
  OptionsScreen::makeTitleScreen = [] { return std::make_shared<Plain>("title"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto area1 = playArea(1);
    rt::TraceCapture traces;
    c.go(area1);
    settle();
    EXPECT_TRUE(traces.contains("(img/areas/area1/area1Back); no way back: to the title from area1"))
        << testing::PrintToString(traces.lines());
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"title"}));
    EXPECT_TRUE(manager().currentScreen()->isRunning);
    clearStage();
  }
}

}  // namespace
}  // namespace zmtest
