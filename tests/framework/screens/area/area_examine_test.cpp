// Examining: hotspot taps through the grid, the examine sounds, the 250 ms
// before the box, the tap clip, the box's pages in the area, hint sparkles,
// and what closing the box gives back.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/framework/screens/area/area_play_fixture.h"

namespace zmtest {
namespace {

using AreaExamining = AreaPlayTest;

// These tests enter the dock, tap design points, let frames pass and press Next, then compare the
// box, the sounds and the screen's log. A tap on a hotspot first takes touch and the menu away and
// opens the box after a delay, and the box gives them back when its last page is left. So a test
// has to wait kExamineBoxDelayMs before it presses Next, and kReEnableDelayMs after closing before
// it taps again. Sounds are cleared just before the step under test, since the list of effects
// gathers whatever was played.
TEST_F(AreaExamining, hotspotTapsTakeTheExamineSoundsInTurn) {
  auto screen = enterDock();
  std::vector<unsigned> examineSounds;
  for (int i = 0; i < 5; ++i) {
    clearSounds();
    tap(0, 0);  // pages [13, 14, 15]
    // Other effects, such as the click of Next, are filtered out by the range of ids.
    for (unsigned id : effectsPlayed())
      if (id >= Sfx::EXAMINE_1 && id <= Sfx::EXAMINE_4) examineSounds.push_back(id);
    waitMs(AreaScreen::kExamineBoxDelayMs);
    // Three pages need three presses; the third one closes the box.
    for (int page = 0; page < 3; ++page) pressNext(*screen);
    waitMs(AreaScreen::kReEnableDelayMs);
    // Fatal on purpose: with touch still off, the next tap would do nothing and the sequence below
    // would mislead.
    ASSERT_TRUE(screen->graphic->touchable()) << "tap " << i;
  }
  // Four sounds take turns, so the fifth tap is back at 28.
  EXPECT_EQ(examineSounds, (std::vector<unsigned>{28, 29, 30, 31, 28}));
}

TEST_F(AreaExamining, aHotspotTapHoldsTouchFor250MsThenOpensItsBox) {
  auto screen = enterDock();
  const auto& view = manager().display().vectorView;
  tap(0, 0);
  // Pending: nothing takes a touch, the menu is away, the tap clip plays
  // where the finger was.
  EXPECT_FALSE(screen->graphic->touchable());
  EXPECT_FALSE(screen->_examinesEnabled);
  EXPECT_FALSE(screen->_menuPlayer->graphic->visible());
  const auto& tapClip = AreaScreen::examineTapAnimation();
  ASSERT_TRUE(tapClip);
  // The clip hangs on the manager's vector view and not on the area's graphic.
  EXPECT_EQ(tapClip->parent(), view.get());
  EXPECT_EQ(tapClip->x(), 0);
  EXPECT_EQ(tapClip->y(), 0);
  EXPECT_TRUE(tapClip->visible());
  EXPECT_TRUE(tapClip->isPlaying());
  // A frame lasts about 33.3 ms: six make 200 ms, and the two after them reach about 267 ms, just
  // past the delay.
  runFrames(6);  // 200 ms
  EXPECT_FALSE(boxShown(*screen));
  tap(0, 0);     // no second tap starts while one is pending
  runFrames(2);  // past 250 ms
  ASSERT_TRUE(boxShown(*screen));
  EXPECT_EQ(view->getChildIndex(screen->_examineBoxGraphic.get()), view->numChildren() - 1) << "on top";
  EXPECT_EQ(screen->_examineBox->currentPage(), 13u);
  // The first page has already left the queue when the box opens. A second tap that had been
  // accepted could not hide here, as the sound count below must stay at 1.
  EXPECT_EQ(screen->_examineBox->pagesLeft(), (std::deque<std::uint32_t>{14, 15}));
  int examineSounds = 0;
  for (unsigned id : effectsPlayed()) examineSounds += id >= Sfx::EXAMINE_1 && id <= Sfx::EXAMINE_4 ? 1 : 0;
  EXPECT_EQ(examineSounds, 1);
  EXPECT_FALSE(screen->graphic->touchable());
}

TEST_F(AreaExamining, theTapClipSitsOnTheTappedPointCutToWholeUnits) {
  struct Case {
    rt::Point point, clip;
  };
  // Fractions are dropped toward zero. For -20.9 that gives -20, where rounding down would give
  // -21, so both signs are tried on both axes.
  for (const Case c : {Case{{10.7, -20.9}, {10, -20}}, Case{{-10.7, 20.9}, {-10, 20}}}) {
    auto screen = enterDock();
    screen->handleTouchScreen({2}, c.point);
    const auto& tapClip = AreaScreen::examineTapAnimation();
    EXPECT_EQ(tapClip->x(), c.clip.x);
    EXPECT_EQ(tapClip->y(), c.clip.y);
    // It takes itself off once it has played.
    runFrames(tapClip->totalFrames() + 1);
    // The clip is shared between screens, so it must have left its parent before the next round
    // uses it.
    EXPECT_FALSE(tapClip->parent());
    clearStage();
  }
}

// The grid is in the back layer's own units: a back clip whose original
// transform moves or scales it is looked up at the touch in its own space
// (plus the layer's offset, none here), and the tap ring sits on that point.
TEST_F(AreaExamining, theGridIsLookedUpInTheBackLayersOwnUnitsWhateverItsOriginalTransform) {
  struct Case {
    const char* what;
    rt::Matrix transform;
    rt::Point tap;  // the design point over (-150, 0) of the back layer
  };
  const Case cases[] = {
      {"translated", rt::Matrix{1, 0, 0, 1, 100, 50}, {-50, 50}},
      {"scaled and translated", rt::Matrix{2, 0, 0, 2, 100, 50}, {-200, 50}},
      {"scaled", rt::Matrix{2, 0, 0, 2, 0, 0}, {-300, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto layers = dockLayers();
    layers->back->originalTransform = c.transform;
    writeArea("dock", layers);
    auto screen = enterDock();
    ASSERT_EQ(screen->_backPlayer->graphic->x(), c.transform.tx);
    tap(c.tap.x, c.tap.y);
    const auto& ring = AreaScreen::examineTapAnimation();
    EXPECT_EQ(ring->parent(), manager().display().vectorView.get());
    EXPECT_EQ(ring->x(), -150);
    EXPECT_EQ(ring->y(), 0);
    waitMs(AreaScreen::kExamineBoxDelayMs);
    ASSERT_TRUE(boxShown(*screen)) << "the hotspot at (-150, 0) of the back layer";
    EXPECT_EQ(screen->_examineBox->currentPage(), 2u);
    clearStage();
  }
}

// An empty page list is a hotspot all the same: its tap sounds and rings,
// and the box it opens closes at once and gives the screen back.
TEST_F(AreaExamining, aHotspotWithoutPagesTapsAndGivesTheScreenBackAtOnce) {
  grid->examineFrames.push_back(AreaExamineData::Pages{});
  grid->examineLookup[5].data()[4] = 3;  // the cell at (0, 100)
  auto screen = enterDock();
  clearSounds();
  tap(0, 100);
  EXPECT_EQ(effectsPlayed(), (std::vector<unsigned>{Sfx::EXAMINE_1}));
  EXPECT_EQ(AreaScreen::examineTapAnimation()->parent(), manager().display().vectorView.get());
  EXPECT_FALSE(screen->graphic->touchable());
  waitMs(AreaScreen::kExamineBoxDelayMs);
  EXPECT_FALSE(boxShown(*screen));
  EXPECT_EQ(screen->log, (std::vector<std::string>{"end", "page 0, menu shown"}));
  waitMs(AreaScreen::kReEnableDelayMs);
  EXPECT_TRUE(screen->graphic->touchable());
  EXPECT_TRUE(screen->_examinesEnabled);
}

TEST_F(AreaExamining, aTapAwayFromHotspotsOpensNothingAndInWalkModeOnlyEndsIt) {
  struct Case {
    const char* name;
    bool grid, walking;
    rt::Point at;
  };
  const Case cases[] = {
      {"a cell without hotspot", true, false, {0, 100}}, {"outside the grid", true, false, {500, 0}},
      {"an area without a grid", false, false, {0, 0}},  {"walk mode over a hotspot", true, true, {0, 0}},
      {"walk mode without a grid", false, true, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the area is entered, and set again in each round, so a case without a grid does
    // not affect the next.
    areas->byID(0)->examineData = c.grid ? grid : nullptr;
    auto screen = enterDock();
    if (c.walking) screen->setSelectingMove(true);
    // Cleared after walk mode is switched on, so that only the sound of ending it can remain.
    clearSounds();
    tap(c.at.x, c.at.y);
    // The whole delay passes, so a box opened late by mistake would be seen.
    waitMs(AreaScreen::kExamineBoxDelayMs);
    EXPECT_FALSE(boxShown(*screen));
    EXPECT_TRUE(screen->graphic->touchable());
    EXPECT_FALSE(screen->selectingMove());
    EXPECT_EQ(effectsPlayed(),
              c.walking ? std::vector<unsigned>{Sfx::MOVE_DIRECTIONS_OFF} : std::vector<unsigned>{});
    clearStage();
  }
}

TEST_F(AreaExamining, theBoxReportsPagesAsTheyAreLeftAndTheLastAfterTheScreenIsBack) {
  auto screen = enterDock();
  tap(0, 0);
  waitMs(AreaScreen::kExamineBoxDelayMs);
  pressNext(*screen);
  pressNext(*screen);
  // A page is reported when it is left, so page 15, now showing, is not in the log yet.
  EXPECT_EQ(screen->log, (std::vector<std::string>{"page 13", "page 14"}));
  clearSounds();
  pressNext(*screen);
  // The end handler gave the menu back before page 15 was reported.
  EXPECT_EQ(screen->log, (std::vector<std::string>{"page 13", "page 14", "end", "page 15, menu shown"}));
  EXPECT_FALSE(boxShown(*screen));
  EXPECT_EQ(effectsPlayed(), (std::vector<unsigned>{Sfx::CLICK, Sfx::MOVE_DIRECTIONS_OFF}))
      << "closing any box plays the walk-mode-off sound";
  // Closing: examines on, touch back 100 ms later.
  EXPECT_TRUE(screen->_examinesEnabled);
  EXPECT_FALSE(screen->graphic->touchable());
  // Two frames are about 67 ms, still short of the 100 ms after which touch returns.
  runFrames(2);
  EXPECT_FALSE(screen->graphic->touchable());
  waitMs(AreaScreen::kReEnableDelayMs);
  EXPECT_TRUE(screen->graphic->touchable());
}

TEST_F(AreaExamining, aReadHintPageClearsItsSparkleAndFlag) {
  // Sparkle 1 goes with page 14, sparkle 2 with page 7 (not shown here).
  areas->byID(0)->hintsExamines = {14, 7};
  auto screen = enterDock();
  ASSERT_TRUE(screen->_hintPlayer->getState("hint1")->visible);
  tap(0, 0);
  waitMs(AreaScreen::kExamineBoxDelayMs);
  // This leaves page 13 and brings up 14; the next press leaves 14 and so counts it as read.
  pressNext(*screen);
  EXPECT_TRUE(screen->_hintPlayer->getState("hint1")->visible) << "page 14 is showing, not read";
  pressNext(*screen);
  EXPECT_FALSE(screen->_hintPlayer->getState("hint1")->visible);
  // The position in hintsExamines ties things together: entry 0 belongs to hint1 and flag 0, entry
  // 1 to hint2 and flag 1.
  EXPECT_TRUE(areas->byID(0)->hints.get(0));
  EXPECT_TRUE(screen->_hintPlayer->getState("hint2")->visible);
  EXPECT_FALSE(areas->byID(0)->hints.get(1));
}

TEST_F(AreaExamining, scriptsShowPagesDirectlyAndAnAreaWithoutABoxShowsNone) {
  auto screen = enterDock();
  // No tap and no delay here: the box is open when the call returns, and it holds touch and the
  // menu in the same way.
  screen->showExamineBox({4, 5});
  ASSERT_TRUE(boxShown(*screen));
  EXPECT_EQ(screen->_examineBox->currentPage(), 4u);
  EXPECT_FALSE(screen->graphic->touchable());
  EXPECT_FALSE(screen->_menuPlayer->graphic->visible());
  clearStage();

  // Removed before the area is entered again, because the box clip is fetched on arrival.
  areas->byID(0)->boxGraphicMovie.reset();
  screen = enterDock();
  rt::TraceCapture traces;
  screen->showExamineBox({4, 5});
  EXPECT_FALSE(screen->_examineBoxGraphic);
  EXPECT_TRUE(traces.contains("[AreaScreen.showExamineBox] the area has no examine box"));
  // Touch and menu must stay as they were, since there is no box whose closing would give them
  // back.
  EXPECT_TRUE(screen->graphic->touchable());
  EXPECT_TRUE(screen->_menuPlayer->graphic->visible());
}

// A place whose box movie is missing or damaged: a hotspot tap takes the
// touch and the menu bar away for the box's quarter second, and then gives
// both back, so the place still answers (walk, case file, options). The
// missing box is traced once, however often the player taps.
TEST_F(AreaExamining, aHotspotTapWithNoBoxGivesTheTouchAndTheBarBack) {
  areas->byID(0)->boxGraphicMovie.reset();
  auto screen = enterDock();
  rt::TraceCapture traces;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    tap(0, 0);
    EXPECT_FALSE(screen->graphic->touchable());
    waitMs(AreaScreen::kExamineBoxDelayMs + 40);
    EXPECT_FALSE(boxShown(*screen));
    EXPECT_TRUE(screen->graphic->touchable());
    EXPECT_TRUE(screen->_examinesEnabled);
    EXPECT_TRUE(screen->_menuPlayer->graphic->visible());
  }
  EXPECT_EQ(std::count_if(traces.lines().begin(), traces.lines().end(),
                          [](const std::string& l) {
                            return l.find("[AreaScreen.showExamineBox]") != std::string::npos;
                          }),
            1);
}

TEST_F(AreaExamining, aPressWhereTheTapClipStillPlaysReachesTheScene) {
  auto screen = enterDock();
  // The ring of an earlier tap, still playing over a hotspot.
  const auto& tapClip = AreaScreen::examineTapAnimation();
  // The clip is put over the scene by hand. If it took touches itself, the hotspot below would not
  // get this press.
  manager().display().vectorView->addChild(tapClip);
  tapClip->gotoAndPlay(1);
  tap(0, 0);
  EXPECT_FALSE(screen->graphic->touchable()) << "the hotspot took the press";
  waitMs(AreaScreen::kExamineBoxDelayMs);
  EXPECT_TRUE(boxShown(*screen));
}

}  // namespace
}  // namespace zmtest
