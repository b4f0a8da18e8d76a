// The outside office and the office lock the player in: map picks and the
// door hotspots below chapter 3 and from it. Also the protest's box and
// absent suspect, the random starts of the ripples and the marks that keep
// props from taking touches.
#include <gtest/gtest.h>

#include <set>

#include "framework/screens/abstract_menu_screen.h"
#include "tests/game/screens/areas/area_scripts_fixture.h"

namespace zmtest {
namespace {

using A = ZMAreas;

// Adds a menu movie to the base fixture's files so that these tests can put a menu on top of an
// area, as the map does. Nothing in the menu is ever pressed. Tests call the area's map callback
// themselves while it is open.
class AreaOfficeScripts : public AreaScriptsTest {
 protected:
  static constexpr const char* kMenuMovie = "TestMenuGraphic";

  AreaOfficeScripts() {
    // The menu screen keeps class-wide state, so it is reset before the first menu of a test and
    // again on the way out. The base constructor has run by now, so `files` already exists and is
    // the source the screens load from.
    AbstractMenuScreen::resetStatics();
    addMenuMovie(*files, std::string(AssetManager::kMovieFolder) + "menus/" + kMenuMovie + ".json");
  }
  ~AreaOfficeScripts() override { AbstractMenuScreen::resetStatics(); }

  // A menu over the area, standing in for the map.
  void openMenu() {
    manager().pushScreen(std::make_shared<AbstractMenuScreen>(kMenuMovie));
    settle();
  }
  // The pick of a place on the map, as the map reports it.
  template <class Script>
  void pick(Probe<Script>& screen, std::uint32_t areaID) {
    // The menu has to be on the stack first, because the callers then expect a length of 1, which
    // shows that the pick also took the menu away.
    openMenu();
    // A failed ASSERT in a helper returns from the helper only. The test goes on, so its later
    // expectations will fail as well.
    ASSERT_EQ(manager().stackLength(), 2u);
    screen.onSelectMapLocation(static_cast<int>(areaID), manager());
    settle();
  }
};

TEST_F(AreaOfficeScripts, theOutsideOfficeMapLocksInUntilTheNoteThenTakesTheFirstTripToTheClearing) {
  struct Case {
    const char* name;
    bool note, suspectsCame;
    // A pointer to the static entry, not a copy of the area. The table is filled before the loop
    // rebuilds the case, and the entry is read only after that, so it gives the current area and
    // its screen.
    std::shared_ptr<Area>* endsAt;  // null: still here, page 15 shown
  };
  const Case cases[] = {
      {"before the note", false, false, nullptr},
      {"after the note, before the suspects", true, false, &A::AREA_E_Clearing},
      {"after the suspects", true, true, &A::AREA_A_Dock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds the data again before setting its flags. Flags and the probe belong to the
    // built areas, so both have to come after this call.
    ZMGameAnd::setupGameData();
    A::AREA_A_Dock->hasFound = true;
    if (c.note) findOfficeNote();
    // Entry 1 is the mark the clearing sets when the suspects first arrive there. Setting it by
    // hand stands for a trip already made.
    ZMChars::QUORVELL->info.set(1, c.suspectsCame);
    auto outside = enter<AreaLOutsideOffice>(A::AREA_L_Outside_Office);
    // The pick is the dock in all three cases. With the note found and the suspects not yet seen,
    // the player still ends at the clearing, so the first trip overrides the choice.
    pick(*outside, A::ID_AREA_A_Dock);
    if (c.endsAt) {
      EXPECT_EQ(top(), (*c.endsAt)->screen);
      EXPECT_EQ(manager().stackLength(), 1u);
    } else {
      ASSERT_EQ(top(), outside);
      EXPECT_EQ(manager().stackLength(), 1u);
      EXPECT_EQ(outside->boxPages(), (std::vector<std::uint32_t>{15}));
    }
    manager().clear();
    settle();
  }
}

TEST_F(AreaOfficeScripts, theOfficeMapLocksInBelowChapterThreeAndTravelsFromIt) {
  // Chapters 2 and 3 lie on either side of the limit, while 1 and 4 show that the rule holds
  // further out.
  for (std::int32_t chapter : {1, 2, 3, 4}) {
    SCOPED_TRACE(chapter);
    ZMGameAnd::setupGameData();
    A::AREA_A_Dock->hasFound = true;
    setChapter(chapter);
    auto office = enter<AreaMOffice>(A::AREA_M_Office);
    pick(*office, A::ID_AREA_A_Dock);
    if (chapter >= 3) {
      EXPECT_EQ(top(), A::AREA_A_Dock->screen);
    } else {
      ASSERT_EQ(top(), office);
      EXPECT_EQ(office->boxPages(), (std::vector<std::uint32_t>{24}));
    }
    EXPECT_EQ(manager().stackLength(), 1u);
    // The lock is shown once: the next arrival has nothing to say.
    manager().clear();
    settle();
  }
}

TEST_F(AreaOfficeScripts, theOfficeDoorOnlyShowsItsPageBelowChapterThreeAndWalksOutFromIt) {
  for (std::int32_t chapter : {2, 3}) {
    SCOPED_TRACE(chapter);
    ZMGameAnd::setupGameData();
    setChapter(chapter);
    auto office = enter<AreaMOffice>(A::AREA_M_Office);
    office->handleTouchScreen({AreaMOffice::kDoorPage}, {0, 0});
    // The box opens only after a delay, so the wait goes 40 ms past it. Checking earlier would
    // find no pages in any chapter.
    waitMs(AreaScreen::kExamineBoxDelayMs + 40);
    if (chapter < 3) {
      EXPECT_EQ(top(), office);
      EXPECT_EQ(office->boxPages(), (std::vector<std::uint32_t>{24}));
    } else {
      settle();
      EXPECT_EQ(top(), A::AREA_L_Outside_Office->screen);
      // No box was asked for at all, so the door walks straight out and doesn't show page 24
      // first.
      EXPECT_TRUE(office->asked.empty());
    }
    manager().clear();
    settle();
  }
}

TEST_F(AreaOfficeScripts, theOutsideOfficeDoorWantsTheKeyThenItsPuzzle) {
  struct Case {
    const char* name;
    bool key, solved;
    std::vector<std::uint32_t> pages;  // empty: walks into the office
  };
  const Case cases[] = {
      {"no key", false, false, {9, 10}},
      {"key, lock unsolved", true, false, {11}},
      {"key, lock solved", true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZMGameAnd::setupGameData();
    ZMClues::OFFICE_KEY->hasFound = c.key;
    A::MINIGAME_Key->hasSolved = c.solved;
    auto outside = enter<AreaLOutsideOffice>(A::AREA_L_Outside_Office);
    // The touch is the same in each case: the door's page and 10. Without the key both pages are
    // shown, with the key page 11 takes their place, and with the lock solved there is no box and
    // the player walks in.
    outside->handleTouchScreen({AreaLOutsideOffice::kDoorPage, 10}, {0, 0});
    waitMs(AreaScreen::kExamineBoxDelayMs + 40);
    if (c.pages.empty()) {
      settle();
      EXPECT_EQ(top(), A::AREA_M_Office->screen);
    } else {
      EXPECT_EQ(outside->boxPages(), c.pages);
      // Leaving page 11 opens the key puzzle in place of the area.
      if (c.pages == std::vector<std::uint32_t>{11}) {
        outside->_examineBox->nextFrame();
        // Read with no frames run in between, so the puzzle must be on top of the stack as soon as
        // the page is left.
        EXPECT_EQ(top(), A::MINIGAME_Key->screen);
      }
    }
    manager().clear();
    settle();
  }
}

TEST_F(AreaOfficeScripts, theProtestShowsEightAndNineForItsThirdPageAndHidesEchoUntilTheNote) {
  for (bool note : {false, true}) {
    SCOPED_TRACE(note);
    ZMGameAnd::setupGameData();
    if (note) findOfficeNote();
    auto protest = enter<AreaDProtest>(A::AREA_D_Protest);
    EXPECT_EQ(protest->_charPlayer->getState("echo")->visible, note);
    // The touch always names pages 3 and 4. Without the note the box must hold 8 and 9 in their
    // place.
    protest->handleTouchScreen({3, 4}, {0, 0});
    waitMs(AreaScreen::kExamineBoxDelayMs + 40);
    EXPECT_EQ(protest->boxPages(),
              note ? (std::vector<std::uint32_t>{3, 4}) : (std::vector<std::uint32_t>{8, 9}));
    // Other boxes are left alone.
    while (protest->_examineBox->isOpen()) protest->_examineBox->nextFrame();
    waitMs(200);
    // Pages are swapped only without the note, so that is the run where a different request, page
    // 5, must come through unchanged.
    if (!note) {
      protest->showExamineBox({5});
      EXPECT_EQ(protest->boxPages(), (std::vector<std::uint32_t>{5}));
    }
    manager().clear();
    settle();
  }
}

TEST_F(AreaOfficeScripts, theProtestsFourthPageOpensThePadlockOrOnceSolvedTheTent) {
  for (bool solved : {false, true}) {
    SCOPED_TRACE(solved);
    ZMGameAnd::setupGameData();
    A::MINIGAME_Padlock->hasSolved = solved;
    auto protest = enter<AreaDProtest>(A::AREA_D_Protest);
    // Calls the page's handler directly, so no box or delay is involved and the new screen can be
    // checked at once.
    protest->handleExamine(4);
    EXPECT_EQ(top(), solved ? A::CLOSEUP_Tent->screen : A::MINIGAME_Padlock->screen);
    manager().clear();
    settle();
  }
}

TEST_F(AreaOfficeScripts, ripplesStartOnRandomFramesFromOneToEightyNineFromTheSeededSource) {
  // The frames each entry starts on, read as the arrival's first step ends.
  auto startsOf = [this](std::uint32_t seed) {
    // Seeding inside the helper makes every call begin the same random sequence, which the last
    // check of the test depends on.
    rt::random().seed(seed);
    std::vector<std::int32_t> frames;
    // Uses probe() and not enter(), because the hook must be in place before the screen arrives.
    // The same two probes are then pushed four times each.
    auto woods = probe<AreaGWoods>(A::AREA_G_Woods);
    woods->afterEnterStart = [&](Probe<AreaGWoods>& s) {
      for (const char* path : AreaGWoods::kRandomStarts)
        frames.push_back(s._animPlayer->getCurrentFrame(path));
    };
    auto giftshop = probe<AreaJGiftshop>(A::AREA_J_Giftshop);
    giftshop->afterEnterStart = [&](Probe<AreaJGiftshop>& s) {
      for (const char* path : AreaJGiftshop::kRipples) frames.push_back(s._animPlayer->getCurrentFrame(path));
    };
    for (int entry = 0; entry < 4; ++entry) {
      for (const std::shared_ptr<AbstractScreen>& screen :
           {std::shared_ptr<AbstractScreen>(woods), std::shared_ptr<AbstractScreen>(giftshop)}) {
        manager().pushScreen(screen);
        settle();
        manager().clear();
        settle();
      }
    }
    return frames;
  };
  const auto frames = startsOf(99);
  ASSERT_EQ(frames.size(), 4u * (AreaGWoods::kRandomStarts.size() + AreaJGiftshop::kRipples.size()));
  for (std::int32_t f : frames) {
    // The fixture's clips are one frame longer than the highest start, so a start one too high
    // would be reported here and not be hidden by the end of the clip.
    EXPECT_GE(f, 1);
    EXPECT_LE(f, AreaScript::kRandomStartFrames);
  }
  // 52 starts drawn from 89 frames: a fixed start would give one value.
  EXPECT_GT(std::set<std::int32_t>(frames.begin(), frames.end()).size(), 20u);
  EXPECT_EQ(startsOf(99), frames) << "the same seed, the same starts";
}

TEST_F(AreaOfficeScripts, theFirstRandomStartIsDrawnBelowEightyNine) {
  std::set<std::int32_t> frames;
  // With 2000 draws from 89 values, the chance of missing a given one is far below one in a
  // billion. The fixture's fixed seed also makes the result the same on every run.
  for (int i = 0; i < 2000; ++i) frames.insert(AreaScript::randomStartFrame());
  EXPECT_EQ(*frames.begin(), 1);
  EXPECT_EQ(*frames.rbegin(), AreaScript::kRandomStartFrames);
  // The set is ordered, so its ends are the lowest and highest draw. Together with a size of 89,
  // the bounds 1 and 89 mean that every frame in between was drawn too.
  EXPECT_EQ(frames.size(), static_cast<std::size_t>(AreaScript::kRandomStartFrames));
}

TEST_F(AreaOfficeScripts, theShadowAndSallysBackTakeNoTouchAcrossRedrawsWhileTheFiguresDo) {
  auto entrance = enter<AreaBEntrance>(A::AREA_B_Entrance);
  // Lets the movie be redrawn several times first, since the mark has to outlast redraws and not
  // just the first drawing.
  runFrames(20);
  ASSERT_TRUE(entrance->_charPlayer->getImage(AreaBEntrance::kShadow));
  EXPECT_FALSE(entrance->_charPlayer->getImage(AreaBEntrance::kShadow)->touchable());
  // The body is the control: it shows that only the marked picture lost its touches, not the whole
  // figure.
  EXPECT_TRUE(entrance->_charPlayer->getImage("littleGirl.body")->touchable());
  manager().clear();
  settle();

  auto giftshop = enter<AreaJGiftshop>(A::AREA_J_Giftshop);
  runFrames(20);
  ASSERT_TRUE(giftshop->_charPlayer->getImage(AreaJGiftshop::kSallyBack));
  EXPECT_FALSE(giftshop->_charPlayer->getImage(AreaJGiftshop::kSallyBack)->touchable());
  EXPECT_TRUE(giftshop->_charPlayer->getImage("sally.body")->touchable());
  // A tap on Sally still reaches her.
  tap(-280, -80);
  EXPECT_EQ(giftshop->talks, 1);
}

TEST_F(AreaOfficeScripts, theGateShowsOpenOnceSolvedAndThePathsDoorGoesOnceSolved) {
  for (bool solved : {false, true}) {
    SCOPED_TRACE(solved);
    ZMGameAnd::setupGameData();
    // Both puzzles change together, but each place is checked only for its own prop: the gate by
    // its frame, the door by whether it is visible.
    A::MINIGAME_Gate->hasSolved = solved;
    A::MINIGAME_Door->hasSolved = solved;
    auto entrance = enter<AreaBEntrance>(A::AREA_B_Entrance);
    EXPECT_EQ(entrance->_backPlayer->getCurrentFrame(AreaBEntrance::kGate),
              solved ? AreaBEntrance::kGateOpen : AreaBEntrance::kGateShut);
    manager().clear();
    auto path = enter<AreaFPath>(A::AREA_F_Path);
    EXPECT_EQ(path->_backPlayer->getState(AreaFPath::kDoor)->visible, !solved);
    manager().clear();
    settle();
  }
}

}  // namespace
}  // namespace zmtest
