// Conditions, gates, the generic-reply rotation and the dialogue frame.
#include <gtest/gtest.h>

#include "framework/data/story/conversations.h"
#include "tests/framework/data/case_tables.h"

namespace zmtest {
namespace {

// Sets up one character and one clue through the installed tables, which is where a Condition
// looks up its IDs.
class ConditionTest : public ::testing::Test {
 protected:
  // Character 4 met with fact 1, topic index 2, Sally's profile (3) shown,
  // clue 16 shown and its challenge solved; clue 9 found with fact 2.
  ConditionTest() {
    tables.install();
    auto echo = tables.chars->byID(4);
    tables.chars->meetChar(4);
    tables.chars->findInfo(4, 1);
    echo->hasTalkedOptions.set(2);
    echo->hasShownChar.set(3);
    echo->hasShownClue.set(16);
    // Clue 15 gets an entry that is false, while clue 14 gets none. The cases below expect both to
    // count as not shown.
    echo->hasShownClue.set(15, false);
    echo->challengeStatus = Char::CHAL_SOLVED;
    tables.clues->findInfo(9, 0);
    // Fact 1 is skipped on purpose to leave a gap between 0 and 2. No other call marks the clue as
    // found: finding a fact does that as well.
    tables.clues->findInfo(9, 2);
  }
  // The body of a destructor runs before the members are destroyed, so GameData is reset while the
  // tables still exist.
  ~ConditionTest() override { GameData::reset(); }
  CaseTables tables;
};

TEST_F(ConditionTest, EveryKind) {
  struct Case {
    std::int32_t type, id, info;
    bool met;
  };
  // For the shown kinds the ID is the character and info is the profile or clue shown to them; for
  // the kinds without a detail info is -1. CHAR_INFO with -1 is unmet although a fact is known, so
  // -1 does not mean any fact. The last four rows use unknown kinds and IDs, which must give false
  // and not fail.
  const Case cases[] = {
      {Condition::CHAR_MET, 4, -1, true},
      {Condition::CHAR_MET, 5, -1, false},
      {Condition::CHAR_INFO, 4, 1, true},
      {Condition::CHAR_INFO, 4, 2, false},
      {Condition::CHAR_INFO, 4, -1, false},
      {Condition::CHAR_SHOWN, 4, 3, true},
      {Condition::CHAR_SHOWN, 4, 5, false},
      {Condition::CHAR_SHOWN, 5, 3, false},
      {Condition::CHAR_TALKED, 4, 2, true},
      {Condition::CHAR_TALKED, 4, 0, false},
      {Condition::CLUE_FOUND, 9, -1, true},
      {Condition::CLUE_FOUND, 10, -1, false},
      {Condition::CLUE_INFO, 9, 2, true},
      {Condition::CLUE_INFO, 9, 1, false},
      {Condition::CLUE_SHOWN, 4, 16, true},
      {Condition::CLUE_SHOWN, 4, 15, false},
      {Condition::CLUE_SHOWN, 4, 14, false},
      {Condition::CHAL_COMPLETE, 4, -1, true},
      {Condition::CHAL_COMPLETE, 5, -1, false},
      {0, 4, -1, false},
      {9, 4, 1, false},
      {Condition::CHAR_MET, 99, -1, false},
      {Condition::CLUE_FOUND, -9, -1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Condition(c.type, c.id, c.info).met(), c.met)
        << "kind " << c.type << " id " << c.id << " info " << c.info;

  GameData::reset();
  EXPECT_FALSE(Condition(Condition::CHAR_MET, 4).met()) << "no tables";
}

TEST_F(ConditionTest, Groups) {
  const Condition yes(Condition::CHAR_MET, 4);
  const Condition no(Condition::CHAR_MET, 5);
  // Kind 9 does not exist, so this condition cannot be met, and inside a group it has to act like
  // an ordinary unmet one.
  const Condition never(9, 4, 1);
  // With no conditions there is none that fails and none that holds, so allMet is true and someMet
  // is false.
  EXPECT_TRUE(ConditionGroup({}).allMet());
  EXPECT_FALSE(ConditionGroup({}).someMet());
  EXPECT_TRUE(ConditionGroup({yes, yes}).allMet());
  EXPECT_FALSE(ConditionGroup({yes, no}).allMet());
  EXPECT_TRUE(ConditionGroup({no, yes}).someMet());
  EXPECT_FALSE(ConditionGroup({yes, never}).allMet());
  EXPECT_FALSE(ConditionGroup({no, never}).someMet());
}

TEST(Conversations, IdsAndRotation) {
  Conversations::reset();
  // An ID is the base of its kind plus the number: 100 + 14 = 114 for a clue, 300 + 11 = 311 for a
  // profile.
  EXPECT_EQ(Conversations::clue(14), 114u);
  EXPECT_EQ(Conversations::clueGeneric(2), 202u);
  EXPECT_EQ(Conversations::profile(11), 311u);
  EXPECT_EQ(Conversations::profileGeneric(0), 400u);
  EXPECT_EQ(Conversations::failureGeneric(4), 504u);
  EXPECT_EQ(Conversations::special(13), 1013u);

  Conversations::clueGenericNum = 3;
  Conversations::profileGenericNum = 3;
  Conversations::failureGenericNum = 5;
  std::vector<unsigned> clues, profiles, failures;
  // The counter moves on before it is used, so the first reply is 201 and not 200. With three
  // replies the four calls give 201, 202, 200, 201, and the two calls after the rebuild go on with
  // 202 and 200.
  for (int i = 0; i < 4; ++i) clues.push_back(Conversations::clueGenericNext());
  // The counters belong to the run: a rebuild of the tables keeps them.
  { CaseTables().install(); }
  for (int i = 0; i < 2; ++i) clues.push_back(Conversations::clueGenericNext());
  for (int i = 0; i < 6; ++i) failures.push_back(Conversations::failureGenericNext());
  profiles.push_back(Conversations::profileGenericNext());
  EXPECT_EQ(clues, (std::vector<unsigned>{201, 202, 200, 201, 202, 200}));
  EXPECT_EQ(failures, (std::vector<unsigned>{501, 502, 503, 504, 500, 501}));
  EXPECT_EQ(profiles, (std::vector<unsigned>{401}));

  Conversations::reset();
  EXPECT_EQ(Conversations::clueGenericNext(), 200u) << "no replies counted: always the base";
  GameData::reset();
}

TEST(Story, DialogueFrame) {
  struct Case {
    std::uint32_t status;
    unsigned topics;  // topics 1..n talked
    unsigned frame;
  };
  // A challenge that is found but not solved gives 2 whatever the topics. Otherwise fewer than
  // four topics give 1. With four, a solved challenge gives allDoneFrame, here 17, and the
  // remaining states give chalHintFrame, here 10.
  const Case cases[] = {
      {Char::CHAL_FOUND, 4, 2},      {Char::CHAL_SOLVED, 4, 17}, {Char::CHAL_NOT_FOUND, 3, 1},
      {Char::CHAL_NOT_FOUND, 4, 10}, {Char::CHAL_SOLVED, 3, 1},  {Char::CHAL_FOUND, 0, 2},
      {Char::CHAL_NONE, 4, 10},
  };
  Story story;
  for (const Case& c : cases) {
    Char character;
    character.chalHintFrame = 10;
    character.allDoneFrame = 17;
    character.challengeStatus = c.status;
    for (unsigned t = 0; t < c.topics; ++t) character.hasTalkedOptions.set(t);
    EXPECT_EQ(story.getDialogueFrame(character), c.frame)
        << "status " << c.status << " topics " << c.topics;
  }
  Char gap;  // three topics set, one written false
  // The list has four entries but three are true, so the frame of 1 shows that true flags are
  // counted and not the list's length.
  gap.hasTalkedOptions = BoolList::filled(4, true);
  gap.hasTalkedOptions.set(1, false);
  gap.chalHintFrame = 10;
  EXPECT_EQ(story.getDialogueFrame(gap), 1u);
  EXPECT_FALSE(story.isTalkOptionUnlocked(1));
  EXPECT_EQ(story.getMenuHintFrame(), 1u);
  EXPECT_EQ(story.getMapHintFrame(), 1u);
}

TEST(Story, ChapterGates) {
  CaseTables tables;
  tables.install();
  TestStory& story = *tables.story;
  auto clueFound = [](std::int32_t id) { return Condition(Condition::CLUE_FOUND, id); };
  auto gate1 =
      std::make_shared<ConditionGroup>(std::vector<Condition>{clueFound(18), clueFound(9)});
  auto gate2 = std::make_shared<ConditionGroup>(std::vector<Condition>{clueFound(15)});
  auto gate3 = std::make_shared<ConditionGroup>(std::vector<Condition>{clueFound(22)});
  story.addChapter(1, 2, 0, 1013, gate1);
  story.addChapter(2, 3, 0, 1014, gate2);
  story.addChapter(3, 0, 0, 1015, gate3);
  // The lists are indexed by chapter number. Chapters start at 1, so index 0 is filled with 0.
  EXPECT_EQ(story.chapterMindIDs, (std::vector<std::uint32_t>{0, 2, 3, 0}));
  EXPECT_EQ(story.chapterDialogueConvos, (std::vector<std::uint32_t>{0, 1013, 1014, 1015}));

  struct Case {
    std::int32_t chapter;
    std::shared_ptr<ConditionGroup> gate;
  };
  // A chapter 0 (the record default) and chapters past the last have none.
  const Case cases[] = {{-1, nullptr}, {0, nullptr}, {1, gate1},  {2, gate2},
                        {3, gate3},    {4, nullptr}, {9, nullptr}};
  for (const Case& c : cases) {
    story.chapter = c.chapter;
    EXPECT_EQ(story.chapterGate(), c.gate) << "chapter " << c.chapter;
  }

  story.chapter = 1;
  EXPECT_FALSE(story.chapterGate()->allMet());
  tables.clues->findClue(18);
  // The first gate asks for clues 18 and 9, so it stays closed after one of them and opens with
  // the second.
  EXPECT_FALSE(story.chapterGate()->allMet());
  tables.clues->findClue(9);
  ASSERT_TRUE(story.chapterGate()->allMet());
  story.advanceChapter();
  EXPECT_EQ(story.chapter, 2);
  EXPECT_EQ(story.chapters, (std::vector<std::int32_t>{2}));
  // The tables are local to this test, so GameData lets go of them before they are destroyed.
  GameData::reset();
}

}  // namespace
}  // namespace zmtest
