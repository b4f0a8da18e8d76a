// The chemistry test: pouring, the mixes and their labels, the facts a right
// test finds, the remarks, the end, leaving and coming back, a clue that is
// not one of the five.
#include "game/screens/minigames/chem_minigame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/data/conditions/condition_group.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/minds/minds_screen.h"
#include "game/zm_clues.h"
#include "tests/game/screens/minigames/drag_puzzle_fixture.h"

namespace zmtest {
namespace {

using Chem = ChemMinigame;
using K = ZMClues;

// Ids under which the fixture registers its own data. kTreehouse and kChallengeMind share the
// number 10 without clashing, since one is an area and the other a mind.
constexpr std::uint32_t kTreehouse = 10, kChem = 202, kWeybridge = 9, kChallengeMind = 10;
// Serves both to place the tap's images in the layer and to aim tapAt(), so picture and touch
// cannot drift apart.
constexpr rt::Point kTap{290, -300};
const rt::Point kLiquidHome{Chem::LIQUID_OFFSET, 150};

// The test's game layer: every path the puzzle reads, images centred on
// their points (puzzle_fixture.h).
std::shared_ptr<VrimClip> chemLayer() {
  using namespace vrimtest;
  const auto level = [](std::int32_t id) { return repeated(10, {centred(id, "level", 0, 0)}, 1); };
  std::vector<FramePtr> colours{frame({timeline(7, "liquid")})};
  std::map<std::string, std::int32_t, std::less<>> labels;
  for (std::size_t i = 0; i < Chem::MIX_LABELS.size(); ++i) {
    colours.push_back(frame({timeline(7, "liquid")}));
    // Frames count from 1 and the first one carries no label, so the label at index 0 sits on
    // frame 2 and the one at index 3 on frame 5. The mix test works out its expected frame with
    // the same + 2.
    labels[Chem::MIX_LABELS[i]] = static_cast<std::int32_t>(i) + 2;
  }
  // The first number given to timeline() is a place in this list, counted from 0 with the main
  // timeline at the head. BEAKER_TEST is 5, which holds 6, whose frames each hold 7. Inserting or
  // moving an entry shifts these numbers.
  return clipOf({
      timelineOf({frame({
                     timeline(1, Chem::TOP_BOX),
                     timeline(2, Chem::BOTTOM_BOX),
                     timeline(3, Chem::BEAKER_SAMPLE, rt::Matrix::translation(-100, 250)),
                     timeline(5, Chem::BEAKER_TEST, rt::Matrix::translation(-200, 250)),
                     timeline(8, Chem::TAP),
                     centred(5, Chem::TAP_TARGET, kTap.x, kTap.y),
                     centred(6, Chem::ARROW, 200, 0),
                     centred(7, Chem::LIQUID, kLiquidHome.x, kLiquidHome.y),
                     centred(8, Chem::BERRIES, Chem::INGREDIENT_OFFSET, -150),
                     centred(9, Chem::BEANS, Chem::INGREDIENT_OFFSET, 0),
                     centred(10, Chem::FLOWER, Chem::INGREDIENT_OFFSET, 150),
                 })},
                 40),
      repeated(5, {centred(0, "panel", 100, 150)}, 1),
      timelineOf({frame({centred(0, "panel", -213, 0)})}, 1),
      timelineOf({frame({centred(1, "glass", 0, 0), timeline(4, "liquid")})}, 2),
      level(2),
      timelineOf({frame({centred(1, "glass", 0, 0), timeline(6, "liquidColour")})}, 2),
      timelineOf(colours, 1, labels),
      level(3),
      repeated(10, {centred(4, "spout", kTap.x, kTap.y)}, 1),
  });
}

// Plays the puzzle on a layer built by hand, with drags, taps and waits in place of a player. The
// helpers follow the order of play: open() shows a clue's test, closeBox() turns its pages, pour()
// goes from the introduction to the ingredients, test() drops them and waits for the answer, and
// solve() runs the whole way with the right mix. They assert the page they expect and so cannot be
// called out of order. One screen object serves every opening within a test, so whatever a showing
// leaves behind meets the next one.
class ChemTest : public DragPuzzleTest {
 public:
  ChemTest() {
    addPuzzle(kTreehouse, "treehouse", kChem, "chem", chem, chemLayer(), 11, 18, {{9, Chem::FAKE_CLUE}});
    addSound(std::string(Chem::AUDIO_PATH) + Chem::DROP_SOUND);
    // Clue id and number of facts. Facts count from 0, so the leggings need 5 for their fact 4 and
    // the swamp juice needs 3 for its fact 2.
    const std::pair<std::uint32_t, std::uint32_t> rows[] = {{K::ID_MAP, 1},       {K::ID_SWAMP_JUICE, 3},
                                                            {K::ID_LOCK_PICK, 3}, {K::ID_FIREPLACE_POKER, 2},
                                                            {K::ID_GLOVES, 3},    {K::ID_BLACK_LEGGINGS, 5}};
    for (auto [id, facts] : rows) clues->addClue(id, "clue" + std::to_string(id), 1, {1}, facts);
    GameData::setSaveSlotID(1);
    // The treehouse lies under the test from the start: leaving has to come back to it with a
    // stack length of 1.
    push(parent);
  }

  // The test of a clue on show, at its first page.
  void open(std::uint32_t clueID) {
    // Has to be set before the push, because entering already picks the top panel's frame by the
    // clue.
    chem->clue = clues->byID(clueID);
    push(chem);
    ASSERT_TRUE(chem->isRunning);
    ASSERT_EQ(chem->page(), 1u);
  }
  void next() {
    ASSERT_TRUE(chem->_examineBox && chem->_examineBox->isOpen()) << "no box open";
    chem->_examineBox->nextFrame();
    runFrames(1);
  }
  // Turns the open pages to the end; the screen takes touches 100 ms later.
  void closeBox() {
    while (chem->page() != 0) next();
    waitMs(AreaScreen::kReEnableDelayMs);
  }
  void dropIn(const char* path) { drag(chem->at(path), {Chem::CAULDRON_X, Chem::CAULDRON_Y}); }
  // From the first page to the ingredients on show with page 4 read.
  void pour() {
    closeBox();
    dropIn(Chem::LIQUID);
    tapAt(kTap);
    // Two stretches one after the other: the pour in milliseconds, then the move of the beakers,
    // which is given in seconds. The ingredients' page is open only after both.
    waitMs(Chem::POUR_MS + 1000 * Chem::BEAKER_SECONDS);
    ASSERT_EQ(chem->page(), Chem::PAGE_INGREDIENTS);
    closeBox();
  }
  // Drops the ingredients in order, taps and waits for the answer's pages.
  void test(const std::vector<const char*>& ingredients) {
    for (const char* path : ingredients) dropIn(path);
    tapAt(kTap);
    // Ends with the first page of the answer open, page 7 for the right mix or 5 for a wrong one.
    // Unlike pour(), it leaves the reading to the caller.
    waitMs(Chem::TEST_MS);
  }
  void solve(std::uint32_t clueID) {
    open(clueID);
    pour();
    test({Chem::BERRIES, Chem::FLOWER});
  }
  bool fact(std::uint32_t clueID, std::uint32_t index) const { return clues->byID(clueID)->info.get(index); }
  // Needs an open box. Gives false both when the page has no such child and when the child is
  // hidden.
  bool fakeClueShown() const {
    auto fake = chem->_examineBox->graphic()->getChildByName(Chem::FAKE_CLUE);
    return fake && fake->visible();
  }

  std::shared_ptr<Opened<Chem>> chem = std::make_shared<Opened<Chem>>();
};

// A point is inside while (dx / 2)² + dy² is below 60000, measured from the centre (290, -160).
// Straight sideways the edge lies at about 489.9, so 489 is in and 490 is out; straight up or down
// it lies at about 244.9. At dx 400 the first part is 40000: dy 141 gives 59881 and is in, 142
// gives 60164 and is out.
TEST_F(ChemTest, theCauldronIsAStrictEllipseAroundItsCentre) {
  struct Case {
    rt::Point at;
    bool holds;
  };
  const Case cases[] = {
      {{290, -160}, true},
      {{290 + 489, -160}, true},
      {{290 + 490, -160}, false},
      {{290 - 490, -160}, false},
      {{290, -160 + 244}, true},
      {{290, -160 - 245}, false},
      {{290 + 400, -160 + 141}, true},
      {{290 + 400, -160 + 142}, false},
      // exactly on the ellipse: x offset 400, y offset 141.42…: (200)² + 141.42² = 60000
      {{290 + 400, -160 + 141.4213562373095}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Chem::inCauldron(c.at.x, c.at.y), c.holds) << c.at.x << "," << c.at.y;
}

TEST_F(ChemTest, entryShowsTheSampleWithTheIngredientsAwayAndTheIntroduction) {
  struct Case {
    std::uint32_t clueID;
    std::int32_t topBoxFrame;
  };
  for (const Case& c : {Case{K::ID_SWAMP_JUICE, 5}, Case{K::ID_LOCK_PICK, 4}, Case{K::ID_FIREPLACE_POKER, 1},
                        Case{K::ID_GLOVES, 3}, Case{K::ID_BLACK_LEGGINGS, 2}}) {
    SCOPED_TRACE(c.clueID);
    open(c.clueID);
    EXPECT_EQ(chem->frameOf(Chem::TOP_BOX), c.topBoxFrame);
    // At the start the top panel is in view at 0 and the bottom one is away. The pour swaps the
    // two.
    EXPECT_EQ(chem->topPos(), 0);
    EXPECT_EQ(chem->bottomPos(), Chem::PANEL_AWAY);
    EXPECT_DOUBLE_EQ(chem->at(Chem::LIQUID).x, Chem::LIQUID_OFFSET);
    for (const auto& i : Chem::INGREDIENTS) EXPECT_FALSE(chem->shown(i.path)) << i.path;
    for (const char* hidden : {Chem::ARROW, Chem::TAP_TARGET}) EXPECT_FALSE(chem->shown(hidden)) << hidden;
    for (std::uint32_t page : {1u, 2u, 3u}) {
      EXPECT_EQ(chem->page(), page);
      next();
    }
    EXPECT_TRUE(chem->shown(Chem::ARROW)) << "leaving page 3 shows the arrow";
    // Back to the treehouse, so that the next clue opens over it and not over this showing.
    manager().popScreen();
    settle();
  }
}

TEST_F(ChemTest, theLiquidPouredAndTappedSlidesThePanelsAndExplainsTheIngredients) {
  open(K::ID_BLACK_LEGGINGS);
  closeBox();
  tapAt(kTap);
  EXPECT_EQ(chem->frameOf(Chem::TAP), 1) << "a tap before the liquid is in does nothing";

  const rt::Point outside{-300, 250};
  // A miss leaves the liquid at the point where it was let go; it does not jump back home.
  drag(chem->at(Chem::LIQUID), outside);
  EXPECT_TRUE(chem->shown(Chem::LIQUID)) << "outside the cauldron the liquid stays";
  EXPECT_DOUBLE_EQ(chem->at(Chem::LIQUID).x, outside.x);
  EXPECT_DOUBLE_EQ(chem->at(Chem::LIQUID).y, outside.y);
  clearSounds();
  dropIn(Chem::LIQUID);
  EXPECT_FALSE(chem->shown(Chem::LIQUID));
  EXPECT_FALSE(chem->shown(Chem::ARROW));
  EXPECT_TRUE(chem->shown(Chem::TAP_TARGET));
  EXPECT_EQ(filesPlayed(Chem::AUDIO_PATH),
            std::vector<std::string>{std::string(Chem::AUDIO_PATH) + Chem::DROP_SOUND});

  tapAt(kTap);
  EXPECT_FALSE(chem->shown(Chem::TAP_TARGET));
  EXPECT_GT(chem->frameOf(Chem::TAP), 1) << "the tap plays";
  EXPECT_GT(chem->frameOf(Chem::BEAKER_SAMPLE_LIQUID), 1) << "the sample pours";
  // Checked 100 ms before the end of the pour and again right at it, which pins the moment the
  // ingredients appear to POUR_MS.
  waitMs(Chem::POUR_MS - 100);
  EXPECT_FALSE(chem->shown(Chem::BERRIES)) << "still pouring";
  waitMs(100);
  for (const auto& i : Chem::INGREDIENTS) EXPECT_TRUE(chem->shown(i.path)) << i.path;
  // One wait for both movements: panels and beakers must be in their places once the beakers' time
  // is over.
  waitMs(1000 * Chem::BEAKER_SECONDS);
  EXPECT_EQ(chem->topPos(), Chem::PANEL_AWAY);
  EXPECT_EQ(chem->bottomPos(), 0);
  // Compared exactly, so the movement has to finish on its target and not merely near it.
  EXPECT_EQ(chem->_gamePlayer->getTransform(Chem::BEAKER_SAMPLE)->tx, Chem::SAMPLE_BEAKER_X);
  EXPECT_EQ(chem->_gamePlayer->getTransform(Chem::BEAKER_TEST)->tx, Chem::TEST_BEAKER_X);
  EXPECT_EQ(chem->_gamePlayer->getTransform(Chem::BOTTOM_BOX)->tx, 0);
  for (const auto& i : Chem::INGREDIENTS) EXPECT_DOUBLE_EQ(chem->at(i.path).x, Chem::INGREDIENT_OFFSET);
  EXPECT_EQ(chem->page(), Chem::PAGE_INGREDIENTS);
}

TEST_F(ChemTest, eachIngredientSequenceGivesItsMixLabelAndOnlyBerriesWithFlowerIsRight) {
  struct Case {
    std::vector<const char*> drops;
    const char* label;
  };
  // Berries give b, beans r and the flower y, joined in that fixed order whatever the order of the
  // drops: flower, beans, berries is still "bry". The rows cover the seven possible mixes, with
  // "by" once in each order.
  const Case cases[] = {
      {{Chem::BERRIES}, "b"},
      {{Chem::BEANS, Chem::BERRIES}, "br"},
      {{Chem::FLOWER, Chem::BEANS, Chem::BERRIES}, "bry"},
      {{Chem::FLOWER, Chem::BERRIES}, "by"},
      {{Chem::BERRIES, Chem::FLOWER}, "by"},
      {{Chem::BEANS}, "r"},
      {{Chem::FLOWER, Chem::BEANS}, "ry"},
      {{Chem::FLOWER}, "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    clues->byID(K::ID_LOCK_PICK)->info.set(2, false);
    open(K::ID_LOCK_PICK);
    pour();
    clearSounds();
    for (const char* path : c.drops) dropIn(path);
    tapAt(kTap);
    // Read before any wait, so the colour is already chosen at the tap. Only the verdict waits for
    // TEST_MS.
    EXPECT_EQ(chem->_gamePlayer->getCurrentFrameLabel(Chem::BEAKER_COLOUR), c.label);
    const auto label = std::find(Chem::MIX_LABELS.begin(), Chem::MIX_LABELS.end(), std::string(c.label));
    EXPECT_EQ(chem->frameOf(Chem::BEAKER_COLOUR), label - Chem::MIX_LABELS.begin() + 2);
    EXPECT_GT(chem->frameOf(Chem::BEAKER_COLOUR_LIQUID), 1) << "the test liquid plays";
    for (const auto& i : Chem::INGREDIENTS) EXPECT_FALSE(chem->shown(i.path)) << i.path;
    waitMs(Chem::TEST_MS - 100);
    EXPECT_EQ(chem->page(), 0u) << "the answer waits 2000 ms";
    waitMs(100);
    const bool right = std::string(c.label) == Chem::RIGHT_MIX;
    EXPECT_EQ(chem->page(), right ? 7u : 5u);
    // The whole list is compared: one verdict sounds, and nothing else with it.
    EXPECT_EQ(effectsPlayed(), std::vector<unsigned>{right ? Sfx::ANSWER_RIGHT : Sfx::ANSWER_WRONG});
    manager().popScreen();
    settle();
  }
}

TEST_F(ChemTest, aWrongMixResetsTheIngredientsForAnotherTry) {
  open(K::ID_LOCK_PICK);
  pour();
  // The beans are no part of the mix but lie away from their place, so the reset has to bring them
  // home as well as the berries that went in.
  drag(chem->at(Chem::BEANS), {-100, 200});  // left outside the cauldron
  test({Chem::BERRIES});
  ASSERT_EQ(chem->page(), 5u);
  next();
  ASSERT_EQ(chem->page(), Chem::PAGE_RESET);
  // The reset happens on leaving this page, not on showing it.
  next();
  EXPECT_EQ(chem->frameOf(Chem::BEAKER_COLOUR_LIQUID), 1);
  // The bottom panel stays in view: another try starts at the ingredients, without a second pour.
  EXPECT_EQ(chem->bottomPos(), 0);
  for (const auto& i : Chem::INGREDIENTS) {
    EXPECT_TRUE(chem->shown(i.path)) << i.path;
    EXPECT_DOUBLE_EQ(chem->at(i.path).x, chem->_startLookup[i.path].x) << i.path;
    EXPECT_DOUBLE_EQ(chem->at(i.path).y, chem->_startLookup[i.path].y) << i.path;
  }
  // The screen is not open to touches straight after its box has closed, and the next drags would
  // be lost.
  waitMs(AreaScreen::kReEnableDelayMs);
  test({Chem::FLOWER, Chem::BERRIES});
  EXPECT_EQ(chem->page(), 7u) << "the second try is judged on its own drops";
}

TEST_F(ChemTest, aRightTestFindsTheCluesFactAndTheCrossFactsOfCluesTestedBefore) {
  struct Case {
    const char* name;
    std::uint32_t presented;
    // Pairs of clue id and fact index. before is set by hand; after is the complete list of facts
    // 1 to 4 expected at the end, so a fact that is not listed must be unset.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> before, after;
    bool news;
  };
  using F = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  // A cross-fact comes with the second of two related tests, whichever that is: leggings then
  // poker and poker then leggings both end with fact 4 of clue 21. In the last row the leggings'
  // own fact is known already, so the cross-fact stays unfound although the poker's fact is there,
  // and nothing is saved or sounded.
  const Case cases[] = {
      {"leggings first", K::ID_BLACK_LEGGINGS, {}, F{{21, 2}}, true},
      {"leggings after the poker", K::ID_BLACK_LEGGINGS, F{{14, 1}}, F{{14, 1}, {21, 2}, {21, 4}}, true},
      {"poker after the leggings", K::ID_FIREPLACE_POKER, F{{21, 2}}, F{{21, 2}, {14, 1}, {21, 4}}, true},
      {"poker after the swamp juice", K::ID_FIREPLACE_POKER, F{{7, 1}}, F{{7, 1}, {14, 1}, {7, 2}}, true},
      {"swamp juice after the poker", K::ID_SWAMP_JUICE, F{{14, 1}}, F{{14, 1}, {7, 1}, {7, 2}}, true},
      {"lock pick", K::ID_LOCK_PICK, {}, F{{13, 2}}, true},
      {"gloves", K::ID_GLOVES, {}, F{{20, 2}}, true},
      {"leggings again: nothing new, no cross-fact", K::ID_BLACK_LEGGINGS, F{{21, 2}, {14, 1}},
       F{{21, 2}, {14, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ids are the swamp juice, the lock pick, the poker, the gloves and the leggings. Their
    // facts outlive a showing and have to be wiped before each case.
    for (std::uint32_t id : {7u, 13u, 14u, 20u, 21u})
      for (std::uint32_t i = 0; i < 5; ++i) clues->byID(id)->info.set(i, false);
    for (auto [id, i] : c.before) clues->byID(id)->info.set(i);
    solve(c.presented);
    ASSERT_EQ(chem->page(), 7u);
    next();
    ASSERT_EQ(chem->page(), Chem::PAGE_CLUE_UPDATE);
    // Emptied just before the page is left, so a filled slot afterwards can only come from the
    // save made at this step. The facts are found on leaving this page as well.
    SaveData::slots[1].reset();
    clearSounds();
    next();
    ASSERT_EQ(chem->page(), Chem::PAGE_REMARKS);
    for (std::uint32_t id : {7u, 13u, 14u, 20u, 21u}) {
      for (std::uint32_t i = 1; i < 5; ++i) {
        const bool expected = std::find(c.after.begin(), c.after.end(), std::pair{id, i}) != c.after.end();
        EXPECT_EQ(fact(id, i), expected) << "clue " << id << " fact " << i;
      }
    }
    EXPECT_EQ(fakeClueShown(), c.news);
    EXPECT_EQ(SaveData::slots[1] != nullptr, c.news) << "saved";
    EXPECT_EQ(effectsPlayed(), c.news ? std::vector<unsigned>{Sfx::UPDATE_CLUE} : std::vector<unsigned>{});
    // The case stops on the remarks with the test still open. Clearing the stack drops it
    // unfinished, and the parent is put back for the next case.
    manager().clear();
    push(parent);
  }
}

TEST_F(ChemTest, theRemarksFollowHowManySamplesAreMatched) {
  // The leggings are tested last; the others of the five are matched before.
  const std::pair<std::uint32_t, std::uint32_t> others[] = {{14, 1}, {20, 2}, {13, 2}, {7, 1}};
  // Indexed by how many of the others were matched before. The leggings add one more: with 2
  // before, three samples are matched and pages 13 and 14 follow page 9. With none before there is
  // no further page and the test ends after page 9.
  const std::vector<std::vector<std::uint32_t>> remarks{{}, {11}, {13, 14}, {15, 16}, {17, 18}};
  for (std::size_t before = 0; before < remarks.size(); ++before) {
    SCOPED_TRACE(before);
    for (std::uint32_t id : {7u, 13u, 14u, 20u, 21u})
      for (std::uint32_t i = 0; i < 5; ++i) clues->byID(id)->info.set(i, false);
    for (std::size_t i = 0; i < before; ++i) clues->byID(others[i].first)->info.set(others[i].second);
    solve(K::ID_BLACK_LEGGINGS);
    for (std::uint32_t page : {7u, 8u, 9u}) {
      ASSERT_EQ(chem->page(), page);
      next();
    }
    for (std::uint32_t page : remarks[before]) {
      ASSERT_EQ(chem->page(), page);
      next();
    }
    // Leaving the last page starts the way out, which has to finish before the stack is looked at.
    settle();
    EXPECT_EQ(manager().currentScreen(), parent) << "the test ends by popping back";
    EXPECT_EQ(manager().stackLength(), 1u);
  }
}

TEST_F(ChemTest, theEndOpensTheChallengeDeductionOfASuspectJustEligible) {
  chars->addChar(kWeybridge, "weybridge");
  // The condition is the leggings' fact 2, the very fact this test finds on leaving page 8. The
  // suspect is therefore not eligible on entry and becomes so while the test is running.
  chars->addChallenge(kWeybridge, kChallengeMind,
                      std::make_shared<ConditionGroup>(
                          std::vector<Condition>{Condition(Condition::CLUE_INFO, K::ID_BLACK_LEGGINGS, 2)}));
  chars->meetChar(kWeybridge);
  auto mind = minds->addMind(kChallengeMind, std::make_shared<Mind>());
  solve(K::ID_BLACK_LEGGINGS);
  for (std::uint32_t page : {7u, 8u}) {
    ASSERT_EQ(chem->page(), page);
    next();
  }
  next();  // page 9: one sample matched, the end follows at once
  EXPECT_EQ(GameScreens::MIND()->mind, mind);
  EXPECT_FALSE(chem->screenManager) << "the test has left";
  // The two are the treehouse and the deduction. Pushed over a test that was still there, the
  // deduction would make it 3.
  EXPECT_EQ(manager().stackLength(), 2u) << "the deduction took the test's place";
}

TEST_F(ChemTest, aClueNotAmongTheFiveFindsNothing) {
  open(K::ID_MAP);
  const std::int32_t frame = chem->frameOf(Chem::TOP_BOX);
  EXPECT_EQ(frame, 1) << "the panel keeps its frame";
  pour();
  // The right mix on purpose: it is judged right as usual and the pages run on to the remarks, but
  // the clue has no fact to find.
  test({Chem::BERRIES, Chem::FLOWER});
  next();
  // The verdict has already sounded. Clearing it here means that an effect heard from now on could
  // only be the one for an updated clue.
  clearSounds();
  next();
  EXPECT_EQ(chem->page(), Chem::PAGE_REMARKS);
  EXPECT_FALSE(fakeClueShown());
  EXPECT_TRUE(effectsPlayed().empty());
  for (std::uint32_t id : {7u, 13u, 14u, 20u, 21u})
    for (std::uint32_t i = 1; i < 5; ++i) EXPECT_FALSE(fact(id, i));
}

TEST_F(ChemTest, leavingByTheBackButtonOrAWalkNeverPutsTheTreehouseTwiceOnTheStack) {
  // Opened over the treehouse, as over the talk menu in the game.
  for (const char* way : {"back button", "walk to the treehouse"}) {
    SCOPED_TRACE(way);
    open(K::ID_LOCK_PICK);
    closeBox();
    if (std::string(way) == "back button")
      chem->onClickBack();
    else
      chem->handleWalkToNewArea(areas->byID(kTreehouse));
    settle();
    EXPECT_EQ(manager().currentScreen(), parent);
    // Both ways have to end on the parent that already lies under the test. Putting the treehouse
    // in the test's place would leave it there twice, with a length of 2.
    EXPECT_EQ(manager().stackLength(), 1u);
  }
}

TEST_F(ChemTest, ingredientsDroppedBeforeLeavingAreForgottenOnTheNextEntry) {
  open(K::ID_LOCK_PICK);
  pour();
  dropIn(Chem::BERRIES);
  chem->onClickBack();  // left with berries in the cauldron
  settle();
  open(K::ID_LOCK_PICK);
  // Works only if the new showing has the liquid back in its place and not yet counted as poured,
  // so this checks more of the fresh start than the berries alone.
  pour();
  test({Chem::BERRIES, Chem::FLOWER});
  EXPECT_EQ(chem->_gamePlayer->getCurrentFrameLabel(Chem::BEAKER_COLOUR), "by");
  EXPECT_EQ(chem->page(), 7u) << "the right mix is judged right";
}

TEST_F(ChemTest, aStepOrTweenDueAfterLeavingDoesNothing) {
  struct Case {
    const char* name;
    // Takes the fixture as a ChemTest&, and for that the helpers of the class are public: C++ does
    // not let a derived test class reach protected members through a reference to its base.
    std::function<void(ChemTest&)> upToLeaving;
  };
  const Case cases[] = {
      {"during the pour",
       [](ChemTest& t) {
         t.closeBox();
         t.dropIn(Chem::LIQUID);
         t.tapAt(kTap);
         // In all three cases the wait stops 200 ms short of the time the next step or the slide
         // is due, so it falls due on the way out.
         t.waitMs(Chem::POUR_MS - 200);
       }},
      {"while the panels slide",
       [](ChemTest& t) {
         t.closeBox();
         t.dropIn(Chem::LIQUID);
         t.tapAt(kTap);
         t.waitMs(Chem::POUR_MS + 1000 * Chem::PANEL_SECONDS - 200);
       }},
      {"while the mix settles",
       [](ChemTest& t) {
         t.pour();
         t.dropIn(Chem::BERRIES);
         t.dropIn(Chem::FLOWER);
         t.tapAt(kTap);
         t.waitMs(Chem::TEST_MS - 200);
       }},
  };
  for (const Case& c : cases) {
    // Popped takes the test off the stack and Covered puts another screen over it. A step still
    // due has to be dropped in both.
    for (Leave how : {Leave::Popped, Leave::Covered}) {
      SCOPED_TRACE(std::string(c.name) + ", " + nameOf(how));
      open(K::ID_LOCK_PICK);
      c.upToLeaving(*this);
      clearSounds();
      // The steps fall due while the test leaves: none of them may run.
      const std::size_t boxes = chem->boxes.size();
      // What is right differs by case: the ingredients are still hidden during the pour, in view
      // while the panels slide and gone again while the mix settles. The state on leaving is
      // therefore noted and compared with itself.
      const bool ingredients = chem->shown(Chem::BERRIES);
      // In the sliding case these are values from the middle of the movement. They must not change
      // while the test leaves, so the slide has to stop when the leaving begins and not when it is
      // over.
      const double top = chem->topPos(), bottom = chem->bottomPos();
      // The step falls due while the test leaves: it may not run.
      leave(how, [&] {
        EXPECT_EQ(chem->boxes.size(), boxes) << "no box opened on the way out";
        EXPECT_EQ(chem->shown(Chem::BERRIES), ingredients) << "the ingredients stayed as they were";
        EXPECT_EQ(chem->topPos(), top) << "the panels stopped where they were";
        EXPECT_EQ(chem->bottomPos(), bottom);
        EXPECT_TRUE(effectsPlayed().empty()) << "no answer sounded";
      });
      if (how == Leave::Popped) {
        // Far longer than the 200 ms the step had left, so it would have run by now if it were
        // still waiting somewhere.
        waitMs(3000);
        EXPECT_EQ(manager().currentScreen(), parent);
        EXPECT_FALSE(chem->_examineBox) << "no box was opened";
        // Only the popped test has to be opened again; the covered one goes on to the same checks
        // without this call.
        open(K::ID_LOCK_PICK);
      }
      // The showing after it: only its own introduction, nothing of the
      // steps left behind.
      waitMs(3000);
      EXPECT_EQ(chem->page(), 1u) << "the new showing starts afresh";
      EXPECT_EQ(chem->topPos(), 0);
      EXPECT_EQ(chem->bottomPos(), Chem::PANEL_AWAY);
      EXPECT_FALSE(chem->shown(Chem::BERRIES));
      EXPECT_TRUE(effectsPlayed().empty()) << "no answer sounded";
      manager().popScreen();
      settle();
    }
  }
}

}  // namespace
}  // namespace zmtest
