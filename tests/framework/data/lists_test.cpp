// Lookups, clues, characters and deductions of the case lists.
#include <gtest/gtest.h>

#include "framework/screens/area/area_screen.h"
#include "runtime/core/trace.h"
#include "tests/framework/data/case_tables.h"

namespace zmtest {
namespace {

TEST(DataList, LookupsAndDuplicates) {
  TestClues clues;
  auto first = clues.addClue(5, "book", 1, {16}, 1);
  auto other = clues.addClue(6, "file", 1, {17}, 1);
  EXPECT_EQ(clues.byID(7), nullptr);
  EXPECT_EQ(clues.byName("nothing"), nullptr);
  // Two items are in the list, so position 2 is the first one past the end.
  EXPECT_EQ(clues.itemAt(2), nullptr);

  // A later item with the same id, then one with the same name, takes over
  // that lookup; all stay in the list in the order added.
  auto sameID = clues.addClue(5, "book2", 1, {}, 1);
  auto sameName = clues.addClue(8, "file", 1, {}, 1);
  // The displaced items lose only the lookup that was taken over: the first is still found as
  // "book", the second still under id 6.
  EXPECT_EQ(clues.byID(5), sameID);
  EXPECT_EQ(clues.byName("book"), first);
  EXPECT_EQ(clues.byName("file"), sameName);
  EXPECT_EQ(clues.byID(6), other);
  ASSERT_EQ(clues.size(), 4u);
  EXPECT_EQ(clues.itemAt(0), first);
  EXPECT_EQ(clues.itemAt(2), sameID);
}

// The three visible clues have 1 + 1 + 3 = 5 facts, the total behind the percentages below. The
// key is hidden and its category 6 is left without a name.
class ClueListTest : public ::testing::Test {
 protected:
  ClueListTest() {
    clues.addCatagory(1, "clues");
    clues.addCatagory(2, "film");
    clues.addClue(1, "policeFile", 1, {1, 2, 3}, 1);
    clues.addClue(5, "flowerBook", 1, {16}, 1);
    clues.addClue(9, "bwPhoto", 2, {5}, 3);
    clues.addClue(23, "officeKey", 6, {}, 1)->isHidden = true;
  }
  TestClues clues;
};

// findClue tells whether the clue was new, and its second argument also marks the clue as looked
// at. Finding sets fact 0 as well.
TEST_F(ClueListTest, FindingAClue) {
  EXPECT_TRUE(clues.findClue(9, true));
  auto photo = clues.byID(9);
  EXPECT_TRUE(photo->hasFound);
  EXPECT_TRUE(photo->hasLookedAt);
  EXPECT_TRUE(photo->info.get(0));
  EXPECT_TRUE(clues.catagoriesFound.at("film"));
  // at() throws on an unknown name, so this also shows that a category has its entry, unset,
  // before any of its clues is found.
  EXPECT_FALSE(clues.catagoriesFound.at("clues"));
  EXPECT_EQ(clues.lastFound, 9);
  EXPECT_EQ(photo->nextFound, 9u) << "a ring of one points at itself";
  EXPECT_EQ(photo->prevFound, 9u);

  // Only the first call is new; a second one does not look at the clue.
  EXPECT_TRUE(clues.findClue(5));
  EXPECT_FALSE(clues.findClue(5, true));
  EXPECT_FALSE(clues.byID(5)->hasLookedAt);
  EXPECT_EQ(clues.lastFound, 5);
  // The ring runs in id order, whatever the finding order.
  EXPECT_EQ(clues.byID(5)->nextFound, 9u);
  EXPECT_EQ(clues.byID(5)->prevFound, 9u);
  // With two clues in the ring each is both the next and the previous one of the other.
  EXPECT_EQ(photo->nextFound, 5u);

  clues.findClue(1);
  // The ring is now 1, 5, 9 and back to 1, so the clue found last goes in at the front and both
  // neighbours are linked anew.
  EXPECT_EQ(clues.byID(1)->nextFound, 5u);
  EXPECT_EQ(clues.byID(1)->prevFound, 9u);
  EXPECT_EQ(photo->nextFound, 1u);
}

TEST_F(ClueListTest, TheHiddenKeyStaysOutOfRingCategoriesAndLastFound) {
  clues.findClue(5);
  // A copy, so that the comparison after finding the key is with the state before it.
  const auto categories = clues.catagoriesFound;
  EXPECT_TRUE(clues.findClue(23));
  auto key = clues.byID(23);
  EXPECT_TRUE(key->hasFound);
  EXPECT_TRUE(key->info.get(0));
  EXPECT_EQ(clues.lastFound, 5);
  EXPECT_EQ(key->nextFound, 0u);
  EXPECT_EQ(clues.byID(5)->nextFound, 5u);
  EXPECT_EQ(clues.catagoriesFound, categories) << "category 6 has no name";
  // Nor in completion: 1 of 5 facts of the clues that are not hidden.
  EXPECT_EQ(clues.getPercentage(), 20u);
}

// The steps run on one list and build on each other, so their order matters: each row expects what
// the rows before it left behind.
TEST_F(ClueListTest, FactsOfFoundAndUnfoundClues) {
  struct Step {
    std::uint32_t clue, fact;
    bool isNew, found;
  };
  const Step steps[] = {
      {9, 2, true, false},   // a fact of an unfound clue is set; the clue stays unfound
      {9, 2, false, false},  // asked again it is not new
      {9, 0, true, true},    // fact 0 finds the clue
      {9, 0, false, true},  {9, 1, true, true},    {9, 1, false, true},
      {5, 0, true, true},   {99, 0, false, false},  // no such clue
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "clue " << s.clue << " fact " << s.fact);
    EXPECT_EQ(clues.findInfo(s.clue, s.fact), s.isNew);
    // Clue 99 does not exist and has no flags to look at; for the others the flag must be set
    // whether or not the fact was new.
    if (auto clue = clues.byID(s.clue)) {
      EXPECT_EQ(clue->hasFound, s.found);
      EXPECT_TRUE(clue->info.get(s.fact));
    }
  }
  // Clue 5 was found after clue 9; the later repeats on clue 9 would not have changed this.
  EXPECT_EQ(clues.lastFound, 5);
  EXPECT_FALSE(clues.byID(9)->hasLookedAt);
  EXPECT_EQ(clues.getPercentage(), 80u) << "4 of 5 facts";
  // A flag past infoNum is not counted.
  clues.findInfo(1, 0);
  clues.findInfo(1, 4);
  EXPECT_EQ(clues.getPercentage(), 100u);
  TestClues empty;
  EXPECT_EQ(empty.getPercentage(), 0u);
}

// Seven meetable suspects with profiles, two profiled characters that
// cannot be met and one that is neither.
std::shared_ptr<TestChars> suspects() {
  auto chars = std::make_shared<TestChars>();
  chars->addChar(0, "detective")->profiled = false;
  chars->byID(0)->meetable = false;
  // Characters 3 to 11 have profiles with 8 facts each, which gives the 72 facts used in the
  // completion cases.
  for (std::uint32_t id = 3; id <= 9; ++id) chars->addChar(id, "s" + std::to_string(id), id);
  for (std::uint32_t id : {10, 11})
    chars->addChar(id, "p" + std::to_string(id), id)->meetable = false;
  return chars;
}

// Puts the suspects into the registry as well, since a condition names its character by id only
// and holds no list of its own. The destructor empties the registry for the next test.
class CharListTest : public ::testing::Test {
 protected:
  CharListTest() : list(suspects()), chars(*list) { GameData::charList = list; }
  ~CharListTest() override { GameData::reset(); }
  // Has to stay declared before the reference below, which is bound to the object it points to.
  std::shared_ptr<TestChars> list;
  TestChars& chars;
};

// The ring follows the ids and not the order of meeting: 11 and then 10 give 10, 11 and back, and
// meeting 4 makes it 4, 10, 11 and back to 4.
TEST_F(CharListTest, MeetingAndTheRing) {
  EXPECT_TRUE(chars.meetChar(0));
  EXPECT_FALSE(chars.meetChar(0));
  EXPECT_EQ(chars.byID(0)->nextFound, 0u) << "no profile page, no ring";
  chars.meetChar(11);
  chars.meetChar(10);
  EXPECT_EQ(chars.byID(10)->nextFound, 11u);
  EXPECT_EQ(chars.byID(10)->prevFound, 11u);
  EXPECT_EQ(chars.byID(11)->nextFound, 10u);
  chars.meetChar(4);
  EXPECT_EQ(chars.byID(4)->prevFound, 11u);
  EXPECT_EQ(chars.byID(4)->nextFound, 10u);
  EXPECT_FALSE(chars.meetChar(42));
}

// A new fact sets its suspicious flag and raises the count; asking for it again must do neither,
// or the count would drift away from the flags.
TEST_F(CharListTest, NewFactsAreMarkedSuspicious) {
  auto c = chars.byID(5);
  EXPECT_EQ(c->infoNum, 8u);
  EXPECT_EQ(c->info, BoolList::filled(8));
  EXPECT_TRUE(chars.findInfo(5, 3));
  EXPECT_TRUE(c->info.get(3));
  EXPECT_TRUE(c->infoSuspicious.get(3));
  EXPECT_EQ(c->infoSuspiciousNum, 1u);
  EXPECT_FALSE(chars.findInfo(5, 3));
  EXPECT_EQ(c->infoSuspiciousNum, 1u);
  EXPECT_TRUE(chars.findInfo(5, 0));
  EXPECT_EQ(c->infoSuspiciousNum, 2u);
  EXPECT_FALSE(chars.findInfo(77, 0));
}

// With these totals a meeting is worth 1 point, a solved challenge 3 and a fact 1, so everything
// comes to 7 + 21 + 72 = 100.
TEST_F(CharListTest, Completion) {
  struct Case {
    const char* what;
    unsigned met, solved, facts;
    unsigned expected;
  };
  // 7 meetable, 72 facts over the 9 profiled characters.
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0},
      {"3 met, 1 solved, 10 facts", 3, 1, 10, 3 + 3 + 10},
      {"everything", 7, 7, 72, 100},
      {"facts only", 0, 0, 36, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own list, which also leaves the fixture's list untouched for the checks
    // after the loop.
    auto fresh = suspects();
    for (std::uint32_t id = 3; id < 3 + c.met; ++id) fresh->meetChar(id);
    for (std::uint32_t id = 3; id < 3 + c.solved; ++id)
      fresh->byID(id)->challengeStatus = Char::CHAL_SOLVED;
    // Fills one character after the other, 8 facts each: n = 10 is fact 2 of character 4, and n =
    // 71 is fact 7 of character 11.
    for (unsigned n = 0; n < c.facts; ++n) fresh->findInfo(3 + n / 8, n % 8);
    EXPECT_EQ(fresh->getPercentage(), c.expected);
    EXPECT_EQ(fresh->getChallengesComplete(), c.solved);
  }
  // The detective's facts never count, and a fact past the eighth neither.
  chars.findInfo(0, 1);
  // Fact numbers start at 0, so 8 is the ninth and lies outside the count of 8.
  chars.findInfo(3, 8);
  EXPECT_EQ(chars.getPercentage(), 0u);
  TestChars none;
  none.addChar(0, "only")->profiled = false;
  none.findInfo(0, 0);
  EXPECT_EQ(none.getPercentage(), 0u) << "every divisor 0";
}

// A challenge is eligible when its character has been met, its status is still CHAL_NOT_FOUND and
// its conditions hold. The test brings these about one at a time.
TEST_F(CharListTest, ChallengeEligibility) {
  auto factCondition = [](std::int32_t id) {
    return std::make_shared<ConditionGroup>(
        std::vector<Condition>{Condition(Condition::CHAR_INFO, id, 0)});
  };
  chars.addChallenge(4, 5, factCondition(4));
  chars.addChallenge(6, 7, factCondition(6));
  chars.addChallenge(8, 9);  // no conditions: never eligible
  EXPECT_EQ(chars.byID(4)->challengeStatus, Char::CHAL_NOT_FOUND);
  EXPECT_EQ(chars.byID(4)->challengeMindID, 5u);
  EXPECT_EQ(chars.byID(3)->challengeStatus, Char::CHAL_NONE);

  for (std::uint32_t id : {4, 6, 8}) chars.meetChar(id);
  // All three are met but no fact is known yet, so meeting alone is not enough.
  EXPECT_EQ(chars.getCharChallengeConditionMet(), nullptr);
  chars.findInfo(8, 0);
  EXPECT_FALSE(chars.isCharChallengeConditionMet(8));
  // Character 6 gets its fact before character 4, so that the result below can only come from the
  // order of ids.
  chars.findInfo(6, 0);
  chars.findInfo(4, 0);
  EXPECT_TRUE(chars.isCharChallengeConditionMet(6));
  {
    rt::TraceCapture traces;
    EXPECT_EQ(chars.getCharChallengeConditionMet(), chars.byID(4)) << "lowest id first";
    EXPECT_TRUE(traces.contains("[CharList.getCharChallengeConditionMet] s3 false"));
    EXPECT_TRUE(traces.contains("[CharList.getCharChallengeConditionMet] s4 true"));
    // The scan stops at the first match, so character 5 is not even looked at.
    EXPECT_FALSE(traces.contains("s5"));
  }
  chars.byID(4)->challengeStatus = Char::CHAL_FOUND;
  EXPECT_FALSE(chars.isCharChallengeConditionMet(4)) << "only a locked challenge";
  // With character 4 out of the running the same scan moves on to character 6.
  EXPECT_EQ(chars.getCharChallengeConditionMet(), chars.byID(6));
  // Here the fact is known and the meeting is missing, the reverse of the check at the start.
  chars.addChallenge(9, 10, factCondition(9));
  chars.findInfo(9, 0);
  EXPECT_FALSE(chars.isCharChallengeConditionMet(9)) << "not met";
  EXPECT_FALSE(chars.isCharChallengeConditionMet(99));
}

TEST_F(CharListTest, Conversations) {
  chars.addConversation(3, 1, 1);
  chars.addCommonConversation({3, 4, 5}, 11, 3);
  std::shared_ptr<AbstractScreen> puzzle = std::make_shared<AreaScreen>();
  chars.addSpecialConversationScreen(9, 114, puzzle);
  // Gives the frame number of a conversation, or nothing when there is none or when it holds a
  // screen instead.
  auto frame = [&](std::uint32_t id, std::uint32_t convo) -> std::optional<std::uint32_t> {
    const auto* c = chars.byID(id)->conversation(convo);
    if (!c || !std::holds_alternative<std::uint32_t>(*c)) return std::nullopt;
    return std::get<std::uint32_t>(*c);
  };
  EXPECT_EQ(frame(3, 1), 1u);
  for (std::uint32_t id : {3, 4, 5}) EXPECT_EQ(frame(id, 11), 3u);
  // Character 6 was not in the list given to the common conversation, so it must not have got it.
  EXPECT_EQ(chars.byID(6)->conversation(11), nullptr);
  const auto* screen = chars.byID(9)->conversation(114);
  ASSERT_NE(screen, nullptr);
  // The same lookup serves both kinds, so the kind is checked before std::get, which would throw
  // on the wrong one.
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<AbstractScreen>>(*screen));
  EXPECT_EQ(std::get<std::shared_ptr<AbstractScreen>>(*screen), puzzle);
}

}  // namespace
}  // namespace zmtest
