// The character table, checked by what must hold for every character.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <variant>

#include "framework/data/conditions/condition.h"
#include "tests/game/tables/tables_fixture.h"

namespace zmtest {
namespace {

using Z = ZMChars;
using V = Conversations;

// Pairs a named static with the id its record must have. The member points at the static itself,
// so a check reads the record that build() has put there by the time the test runs.
struct StaticRow {
  std::shared_ptr<Char>* record;
  std::uint32_t id;
};

// The thirteen rows match the table size asserted below. A character added to the table needs a
// line here too, or its static goes unchecked.
const StaticRow kStatics[] = {
    {&Z::QUORVELL, Z::ID_QUORVELL},
    {&Z::OFFICER_RARAD, Z::ID_OFFICER_RARAD},
    {&Z::LITTLE_GIRL, Z::ID_LITTLE_GIRL},
    {&Z::SALLY, Z::ID_SALLY},
    {&Z::ECHO, Z::ID_ECHO},
    {&Z::HARPER, Z::ID_HARPER},
    {&Z::VANDEPEER, Z::ID_VANDEPEER},
    {&Z::BURLE, Z::ID_BURLE},
    {&Z::FOLDER, Z::ID_FOLDER},
    {&Z::WEYBRIDGE, Z::ID_WEYBRIDGE},
    {&Z::BOGGY, Z::ID_BOGGY},
    {&Z::REMINGTON, Z::ID_REMINGTON},
    {&Z::BOAT_QUORVELL, Z::ID_BOAT_QUORVELL},
};

// Takes the id range with both ends included, so the seven suspects must keep consecutive ids; a
// character inserted between them would count as one.
bool isSuspect(std::uint32_t id) { return id >= Z::ID_SALLY && id <= Z::ID_WEYBRIDGE; }

// Gives nullopt both when the conversation has no entry and when the entry is a screen instead of
// a frame. Comparing the result with a number then fails the check in either case, without an
// exception from std::get.
std::optional<std::uint32_t> frameOf(const Char& c, std::uint32_t convoID) {
  const auto* entry = c.conversation(convoID);
  if (!entry || !std::holds_alternative<std::uint32_t>(*entry)) return std::nullopt;
  return std::get<std::uint32_t>(*entry);
}

class CharsTableTest : public TablesTest {};

// Positions and ids must be equal, from 0 to 12, and a name must lead back to its own row. Two
// rows with the same name would fail, since byName() can give back only one of them.
TEST_F(CharsTableTest, rowsFollowTheSaveOrderAndTheStaticsTheirIds) {
  auto b = build();
  ASSERT_EQ(b.chars->size(), 13u);
  for (std::uint32_t i = 0; i < 13; ++i) EXPECT_EQ(b.chars->itemAt(i)->id, i);
  for (const auto& row : kStatics) EXPECT_EQ(*row.record, b.chars->byID(row.id)) << row.id;
  for (const auto& item : b.chars->items()) EXPECT_EQ(b.chars->byName(item->name), item) << item->name;
}

TEST_F(CharsTableTest, profiledRowsCarryTheFactsOfCompletion) {
  auto b = build();
  std::uint32_t facts = 0;
  std::set<std::uint32_t> meetable;
  for (const auto& item : b.chars->items()) {
    const auto& c = static_cast<const Char&>(*item);
    EXPECT_EQ(c.infoNum, 8u) << c.name;
    if (c.meetable) meetable.insert(c.id);
    EXPECT_EQ(c.meetable, isSuspect(c.id)) << c.name;
    if (c.profiled) {
      facts += c.infoNum;
      EXPECT_NE(c.profileFrame, 0u) << c.name << " has a profile page";
      EXPECT_EQ(c.info.size(), 8u) << c.name;
    } else {
      EXPECT_TRUE(c.info.empty()) << c.name << ": an emptied fact list";
      EXPECT_EQ(c.profileFrame, 0u) << c.name;
    }
    if (c.surprised) {
      for (const auto& clip : *c.surprised) EXPECT_TRUE(isFileStem(clip)) << c.name << " " << clip;
    }
  }
  // Nine profiled rows with eight facts each: 9 × 8 = 72. The other rows also have an infoNum of
  // 8, so adding them would spoil the sum.
  EXPECT_EQ(facts, 72u);
  EXPECT_EQ(meetable.size(), 7u);
}

TEST_F(CharsTableTest, aNewGameStartsWithTheCharactersOfTheOpening) {
  auto b = build();
  std::set<std::uint32_t> met;
  for (const auto& item : b.chars->items())
    if (item->hasFound) met.insert(item->id);
  EXPECT_EQ(met, (std::set<std::uint32_t>{0, 1, 2, 10, 11, 12}));
  // The four facts are Boggy's one and Remington's three, checked below. By the formula in the
  // message they count against 72 points and not 100, where 400 ÷ 72 would truncate to 5.
  EXPECT_EQ(b.chars->getPercentage(), 4u) << "truncate(72 × 4 ÷ 72)";
  EXPECT_EQ(b.chars->getChallengesComplete(), 0u);

  EXPECT_TRUE(Z::BOGGY->info.get(2));
  EXPECT_EQ(Z::BOGGY->info.countTrue(), 1u);
  EXPECT_EQ(Z::BOGGY->infoSuspiciousNum, 1u);
  for (std::uint32_t fact : {0u, 2u, 3u}) {
    EXPECT_TRUE(Z::REMINGTON->info.get(fact)) << fact;
    EXPECT_TRUE(Z::REMINGTON->infoSuspicious.get(fact)) << fact;
  }
  // With facts 0, 2 and 3 set, a count of 3 leaves no room for any other.
  EXPECT_EQ(Z::REMINGTON->info.countTrue(), 3u);
  EXPECT_EQ(Z::REMINGTON->infoSuspiciousNum, 3u);

  // The browse ring: the two met characters with a profile page.
  EXPECT_EQ(Z::BOGGY->nextFound, Z::ID_REMINGTON);
  EXPECT_EQ(Z::BOGGY->prevFound, Z::ID_REMINGTON);
  EXPECT_EQ(Z::REMINGTON->nextFound, Z::ID_BOGGY);
  EXPECT_EQ(Z::REMINGTON->prevFound, Z::ID_BOGGY);
}

TEST_F(CharsTableTest, everySuspectHasALockedChallengeWithItsDeduction) {
  auto b = build();
  for (const auto& item : b.chars->items()) {
    const auto& c = static_cast<const Char&>(*item);
    if (!isSuspect(c.id)) {
      // The status and the null conditions go together for everyone outside the seven; the
      // continue keeps these rows away from the dereference below.
      EXPECT_EQ(c.challengeStatus, Char::CHAL_NONE) << c.name;
      EXPECT_EQ(c.challengeConditions, nullptr) << c.name;
      continue;
    }
    EXPECT_EQ(c.challengeStatus, Char::CHAL_NOT_FOUND) << c.name;
    // The deduction ids must run in step with the character ids: a suspect two ids above Sally has
    // ID_CHALLENGE_SALLY + 2. Reordering one side means reordering the other.
    EXPECT_EQ(c.challengeMindID, ZMMinds::ID_CHALLENGE_SALLY + (c.id - Z::ID_SALLY)) << c.name;
    ASSERT_TRUE(c.challengeConditions) << c.name;
    EXPECT_FALSE(c.challengeConditions->conditions.empty()) << c.name;
    EXPECT_FALSE(b.chars->isCharChallengeConditionMet(c.id)) << c.name << " at the start";
  }
  EXPECT_EQ(b.chars->getCharChallengeConditionMet(), nullptr);
}

TEST_F(CharsTableTest, challengesOpenOnlyWithEveryCondition) {
  // Each step of a case adds to the state; the challenge opens only after
  // the last one.
  struct Case {
    std::uint32_t charID;
    std::vector<std::function<void(CaseBuild&)>> steps;
  };
  // Each helper returns a step that runs later, after the helper's own parameters are gone, so the
  // inner lambda captures them by value.
  auto meet = [](std::uint32_t id) { return [id](CaseBuild& b) { b.chars->meetChar(id); }; };
  auto fact = [](std::uint32_t id, std::uint32_t n) {
    return [id, n](CaseBuild& b) { b.chars->findInfo(id, n); };
  };
  // Sets the fact's bit directly, without findClue(). Sally's case thus shows that her conditions
  // look at the two facts and do not ask for the clues to be found.
  auto clueFact = [](std::uint32_t id, std::uint32_t n) {
    return [id, n](CaseBuild& b) { b.clues->byID(id)->info.set(n); };
  };
  auto clue = [](std::uint32_t id) { return [id](CaseBuild& b) { b.clues->findClue(id); }; };
  auto shown = [](std::uint32_t to, std::uint32_t clueID) {
    return [to, clueID](CaseBuild& b) { b.chars->byID(to)->hasShownClue.set(clueID); };
  };
  // Some challenges depend on another character: Harper's needs a fact of Burle, Burle's one of
  // Vandepeer, and Weybridge's wants Harper met. Echo's facts come before the meeting, so
  // findInfo() must also work for someone not yet met.
  const Case cases[] = {
      {Z::ID_SALLY,
       {meet(Z::ID_SALLY), clueFact(ZMClues::ID_BLACK_LEGGINGS, 2),
        clueFact(ZMClues::ID_FIREPLACE_POKER, 1)}},
      {Z::ID_ECHO, {fact(Z::ID_ECHO, 0), fact(Z::ID_ECHO, 1), meet(Z::ID_ECHO)}},
      {Z::ID_HARPER, {meet(Z::ID_HARPER), fact(Z::ID_HARPER, 3), fact(Z::ID_BURLE, 2)}},
      {Z::ID_VANDEPEER, {meet(Z::ID_VANDEPEER), fact(Z::ID_VANDEPEER, 5)}},
      {Z::ID_BURLE, {meet(Z::ID_BURLE), fact(Z::ID_BURLE, 3), fact(Z::ID_VANDEPEER, 2)}},
      {Z::ID_FOLDER,
       {meet(Z::ID_FOLDER), clue(ZMClues::ID_LOCK_PICK), fact(Z::ID_FOLDER, 5), fact(Z::ID_FOLDER, 6)}},
      {Z::ID_WEYBRIDGE,
       {meet(Z::ID_WEYBRIDGE), clue(ZMClues::ID_EXPLORERS_JOURNAL), fact(Z::ID_WEYBRIDGE, 0),
        shown(Z::ID_WEYBRIDGE, ZMClues::ID_EXPLORERS_JOURNAL), meet(Z::ID_HARPER)}},
  };
  for (const auto& c : cases) {
    // Leaving out any one step keeps the challenge shut.
    for (std::size_t skip = 0; skip < c.steps.size(); ++skip) {
      SCOPED_TRACE(testing::Message() << "character " << c.charID << " without step " << skip);
      // Every pass needs a new build; on a shared one, the step left out now would still be in
      // force from the pass before. Weybridge's five steps take six builds, five with a gap and
      // one complete.
      auto b = build();
      for (std::size_t i = 0; i < c.steps.size(); ++i)
        if (i != skip) c.steps[i](b);
      EXPECT_FALSE(b.chars->isCharChallengeConditionMet(c.charID));
    }
    SCOPED_TRACE(testing::Message() << "character " << c.charID << " with every step");
    auto b = build();
    for (const auto& step : c.steps) step(b);
    EXPECT_TRUE(b.chars->isCharChallengeConditionMet(c.charID));
  }
}

TEST_F(CharsTableTest, everyConversationHasAFrameOfItsOwn) {
  auto b = build();
  EXPECT_EQ(V::clueGenericNum, 3u);
  EXPECT_EQ(V::profileGenericNum, 3u);
  EXPECT_EQ(V::failureGenericNum, 5u);

  std::size_t entries = 0;
  for (const auto& item : b.chars->items()) {
    const auto& c = static_cast<const Char&>(*item);
    entries += c.conversations.size();
    // Begun anew for each character, so two characters may use the same frame number but one may
    // not use it twice.
    std::set<std::uint32_t> frames;
    std::vector<std::uint32_t> ownFrames;
    for (const auto& [convo, entry] : c.conversations) {
      if (!std::holds_alternative<std::uint32_t>(entry)) continue;
      const auto frame = std::get<std::uint32_t>(entry);
      EXPECT_TRUE(frames.insert(frame).second) << c.name << ": frame " << frame << " twice";
      // Both ends are excluded: 101 to 199 and 301 to 399 count as own answers, while 201, the
      // generic clue answer in the next test, does not.
      const bool own = (convo > 100 && convo < 200) || (convo > 300 && convo < 400);
      if (own) ownFrames.push_back(frame);
    }
    if (!isSuspect(c.id)) {
      EXPECT_TRUE(ownFrames.empty()) << c.name;
      continue;
    }
    // Own answers fill the odd frames from 21 without a gap.
    std::sort(ownFrames.begin(), ownFrames.end());
    // Fatal, because an empty list would pass the loop below without a single check.
    ASSERT_FALSE(ownFrames.empty()) << c.name;
    // The expected frames are 21, 23, 25 and so on. This needs the sorted list, as conversation
    // ids need not rise with their frames.
    for (std::size_t i = 0; i < ownFrames.size(); ++i) EXPECT_EQ(ownFrames[i], 21 + 2 * i) << c.name;
    for (auto convo : {V::INTRO, V::CHALLENGE, V::OPTION_1, V::OPTION_2, V::OPTION_3, V::OPTION_4,
                       V::clueGeneric(2), V::profileGeneric(2), V::failureGeneric(4)})
      EXPECT_TRUE(frameOf(c, convo)) << c.name << " " << convo;
  }
  // The total counts screen entries as well: Weybridge's five and 204 frames.
  EXPECT_EQ(entries, 209u);

  // Each further special lies two frames on. The arithmetic is unsigned, so the formula works from
  // n = 13, which gives frame 1.
  for (std::uint32_t n = Z::QUORVELL_CHAPTER_2; n <= Z::QUORVELL_EPILOGUE; ++n)
    EXPECT_EQ(frameOf(*Z::QUORVELL, V::special(n)), 2 * n - 25) << "special " << n;
  EXPECT_EQ(frameOf(*Z::OFFICER_RARAD, V::special(Z::RARAD_HELP_RETURN)), 13u);
  EXPECT_EQ(frameOf(*Z::LITTLE_GIRL, V::special(Z::LITTLE_GIRL_CONVO_3)), 5u);
}

TEST_F(CharsTableTest, showingWeybridgeAChemistryClueOpensTheChemistryPuzzle) {
  auto b = build();
  // The reference binds to the screen member of the record the static points at now. The second
  // build moves the static to a new record, so the last check still compares with the first
  // screen, provided that b stays in scope until then.
  const auto& chemistry = ZMAreas::MINIGAME_Chem->screen;
  ASSERT_TRUE(chemistry);
  std::set<std::uint32_t> screens;
  for (const auto& [convo, entry] : Z::WEYBRIDGE->conversations)
    if (std::holds_alternative<std::shared_ptr<AbstractScreen>>(entry)) {
      EXPECT_EQ(std::get<std::shared_ptr<AbstractScreen>>(entry), chemistry) << convo;
      screens.insert(convo);
    }
  EXPECT_EQ(screens,
            (std::set<std::uint32_t>{V::clue(21), V::clue(14), V::clue(20), V::clue(13), V::clue(7)}));
  for (const auto& item : b.chars->items()) {
    if (item->id == Z::ID_WEYBRIDGE) continue;
    for (const auto& [convo, entry] : static_cast<const Char&>(*item).conversations)
      EXPECT_TRUE(std::holds_alternative<std::uint32_t>(entry)) << item->name << " " << convo;
  }

  // Clue 9 has no answer of his own: the next generic one is asked for.
  EXPECT_EQ(Z::WEYBRIDGE->conversation(V::clue(9)), nullptr);
  EXPECT_EQ(V::clueGenericNext(), 201u);

  // A second build points the puzzle entries at its own screen.
  auto again = build();
  const auto* entry = Z::WEYBRIDGE->conversation(V::clue(14));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::get<std::shared_ptr<AbstractScreen>>(*entry), ZMAreas::MINIGAME_Chem->screen);
  EXPECT_NE(ZMAreas::MINIGAME_Chem->screen, chemistry);
}

TEST_F(CharsTableTest, allTopicsAreTalkedOnlyWhenEverySuspectTalkedEveryTopic) {
  auto b = build();
  auto setAll = [&](bool value) {
    for (std::uint32_t id = Z::ID_SALLY; id <= Z::ID_WEYBRIDGE; ++id)
      for (std::size_t t = 0; t < 4; ++t) b.chars->byID(id)->hasTalkedOptions.set(t, value);
  };
  EXPECT_FALSE(b.chars->hasTalkedAboutAllTopics());
  setAll(true);
  EXPECT_TRUE(b.chars->hasTalkedAboutAllTopics());
  // Clears one flag at a time and sets it again, so each of the 28 checks (seven suspects, four
  // topics) sees exactly one gap.
  for (std::uint32_t id = Z::ID_SALLY; id <= Z::ID_WEYBRIDGE; ++id)
    for (std::size_t t = 0; t < 4; ++t) {
      b.chars->byID(id)->hasTalkedOptions.set(t, false);
      EXPECT_FALSE(b.chars->hasTalkedAboutAllTopics()) << "character " << id << " topic " << t;
      b.chars->byID(id)->hasTalkedOptions.set(t, true);
    }
  // The characters outside the seven do not count.
  Z::BOGGY->hasTalkedOptions.clear();
  EXPECT_TRUE(b.chars->hasTalkedAboutAllTopics());
}

}  // namespace
}  // namespace zmtest
