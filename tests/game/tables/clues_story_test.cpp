// The clue table and the story: the start state, the gates and the hooks.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/screens/clues/film_footage_clue.h"
#include "game/screens/cutscenes/ending_screen.h"
#include "runtime/core/random.h"
#include "tests/game/tables/tables_fixture.h"

namespace zmtest {
namespace {

using K = ZMClues;
using Z = ZMChars;
using C = Condition;

// Holds the static's address, so the checks read whatever record the latest build() stored in it.
struct StaticRow {
  std::shared_ptr<Clue>* record;
  std::uint32_t id;
};

const StaticRow kStatics[] = {
    {&K::POLICE_FILE, K::ID_POLICE_FILE},
    {&K::MAP, K::ID_MAP},
    {&K::BOGGY_HAT, K::ID_BOGGY_HAT},
    {&K::WINDUP_TOY, K::ID_WINDUP_TOY},
    {&K::FLOWER_BOOK, K::ID_FLOWER_BOOK},
    {&K::FOLDERS_FILE, K::ID_FOLDERS_FILE},
    {&K::SWAMP_JUICE, K::ID_SWAMP_JUICE},
    {&K::BOG_DOG, K::ID_BOG_DOG},
    {&K::BW_PHOTO, K::ID_BW_PHOTO},
    {&K::FILM_FOOTAGE, K::ID_FILM_FOOTAGE},
    {&K::HUNTING_RIFLE, K::ID_HUNTING_RIFLE},
    {&K::CURTAIN_PIECE, K::ID_CURTAIN_PIECE},
    {&K::LOCK_PICK, K::ID_LOCK_PICK},
    {&K::FIREPLACE_POKER, K::ID_FIREPLACE_POKER},
    {&K::HUNTING_PHOTO, K::ID_HUNTING_PHOTO},
    {&K::EXPLORERS_JOURNAL, K::ID_EXPLORERS_JOURNAL},
    {&K::MISSING_PAGE, K::ID_MISSING_PAGE},
    {&K::COSTUME_DESIGNS, K::ID_COSTUME_DESIGNS},
    {&K::HEAD_PIECE, K::ID_HEAD_PIECE},
    {&K::GLOVES, K::ID_GLOVES},
    {&K::BLACK_LEGGINGS, K::ID_BLACK_LEGGINGS},
    {&K::FLIPPERS, K::ID_FLIPPERS},
    {&K::OFFICE_KEY, K::ID_OFFICE_KEY},
};

// The helpers are static, so the captureless lambdas in the case tables can call them and
// finishSuspects can itself be a table entry. They take a const build yet change the case, because
// the tables are reached through pointers.
class CluesStoryTest : public TablesTest {
 protected:
  // Every suspect's challenge solved and every topic talked.
  static void finishSuspects(const CaseBuild& b) {
    for (std::uint32_t id = Z::ID_SALLY; id <= Z::ID_WEYBRIDGE; ++id) {
      // Writes the results straight into the records without playing a challenge. With the topics
      // this meets 35 conditions of the last gate: one challenge and four topics for each of seven
      // suspects.
      b.chars->byID(id)->challengeStatus = Char::CHAL_SOLVED;
      for (std::size_t t = 0; t < 4; ++t) b.chars->byID(id)->hasTalkedOptions.set(t);
    }
  }
  static void find(const CaseBuild& b, std::initializer_list<std::uint32_t> clues) {
    for (auto id : clues) b.clues->findClue(id);
  }
};

TEST_F(CluesStoryTest, cluesFollowTheSaveOrderAndTheStaticsTheirIds) {
  auto b = build();
  ASSERT_EQ(b.clues->size(), 23u);
  // Clue ids start at 1, one above the position, whereas character ids equal it.
  for (std::uint32_t i = 0; i < 23; ++i) EXPECT_EQ(b.clues->itemAt(i)->id, i + 1);
  for (const auto& row : kStatics) EXPECT_EQ(*row.record, b.clues->byID(row.id)) << row.id;

  std::uint32_t facts = 0;
  // One set serves the whole table, so a frame shared by two clues fails as well as one listed
  // twice by the same clue.
  std::set<std::uint32_t> pageFrames;
  for (const auto& item : b.clues->items()) {
    const auto& clue = static_cast<const Clue&>(*item);
    EXPECT_EQ(b.clues->byName(clue.name), item) << clue.name;
    EXPECT_EQ(clue.isHidden, clue.id == K::ID_OFFICE_KEY) << clue.name;
    EXPECT_EQ(clue.pages.empty(), clue.isHidden) << clue.name << ": a page unless hidden";
    for (auto frame : clue.pages)
      EXPECT_TRUE(pageFrames.insert(frame).second) << clue.name << " frame " << frame;
    // The hidden office key adds nothing to the 50 facts, and its category must be missing from
    // the five, as checked at the end.
    if (!clue.isHidden) {
      facts += clue.infoNum;
      EXPECT_TRUE(b.clues->catagories.contains(clue.catagory)) << clue.name;
    }
  }
  EXPECT_EQ(facts, 50u);
  EXPECT_EQ(b.clues->catagories.size(), 5u);
  EXPECT_FALSE(b.clues->catagories.contains(K::OTHER));
  EXPECT_FALSE(b.clues->catagories.contains(K::OFFICE_KEY->catagory));
}

TEST_F(CluesStoryTest, aNewGameStartsWithThePoliceFileRead) {
  auto b = build();
  for (const auto& item : b.clues->items())
    EXPECT_EQ(item->hasFound, item->id == K::ID_POLICE_FILE) << item->name;
  EXPECT_TRUE(K::POLICE_FILE->hasLookedAt);
  EXPECT_TRUE(K::POLICE_FILE->info.get(0));
  EXPECT_EQ(b.clues->lastFound, 1);
  EXPECT_EQ(K::POLICE_FILE->nextFound, K::ID_POLICE_FILE);
  EXPECT_EQ(K::POLICE_FILE->prevFound, K::ID_POLICE_FILE);
  for (const auto& [name, found] : b.clues->catagoriesFound) EXPECT_EQ(found, name == "clues") << name;
  EXPECT_EQ(b.clues->getPercentage(), 2u) << "1 of 50 facts";
  EXPECT_EQ(b.story->chapter, 1);

  // The hidden office key marks no category and leaves lastFound.
  EXPECT_TRUE(b.clues->findClue(K::ID_OFFICE_KEY));
  EXPECT_EQ(b.clues->lastFound, 1);
  for (const auto& [name, found] : b.clues->catagoriesFound) EXPECT_EQ(found, name == "clues") << name;
  EXPECT_EQ(K::POLICE_FILE->nextFound, K::ID_POLICE_FILE) << "the ring is unchanged";
}

TEST_F(CluesStoryTest, onlyTheFilmFootageHasAnInteractivePageMadeWithItsTable) {
  auto first = build();
  for (const auto& item : first.clues->items()) {
    const auto& clue = static_cast<const Clue&>(*item);
    const bool film = clue.id == K::ID_FILM_FOOTAGE;
    // A cast of a null pointer gives null, so this also holds for clues without a page. The next
    // check is still needed: it refuses an interactive page of some other type.
    EXPECT_EQ(std::dynamic_pointer_cast<FilmFootageClue>(clue.interactive) != nullptr, film);
    EXPECT_EQ(clue.interactive != nullptr, film) << clue.name;
  }
  // Taken before the second build, because the static will then point at another clue. The first
  // table must still hold this very page at the end.
  auto page = K::FILM_FOOTAGE->interactive;
  auto second = build();
  EXPECT_NE(K::FILM_FOOTAGE->interactive, page) << "one page a table";
  EXPECT_EQ(first.clues->byID(K::ID_FILM_FOOTAGE)->interactive, page);
}

TEST_F(CluesStoryTest, theEndingScreenIsOneForTheRun) {
  auto b = build();
  auto ending = ZMStory::ENDING_SCREEN();
  ASSERT_TRUE(ending);
  // The result is dropped at once; making and destroying another game must not replace the screen.
  build();
  EXPECT_EQ(ZMStory::ENDING_SCREEN(), ending) << "the same instance for every game";
}

TEST_F(CluesStoryTest, chapterGatesPassOnlyWithEveryCondition) {
  struct Case {
    const char* what;
    std::int32_t chapter;
    std::function<void(const CaseBuild&)> state;
    bool passes;
  };
  // The numbers are clue ids. Chapter 1 wants 18 and 9, chapter 2 wants 15, 14 and 11, and chapter
  // 3 wants 22, 19, 20 and 21 with every suspect finished. The chapter 2 failure lacks only clue
  // 11, and the chapter 3 case with finished suspects lacks only clue 21.
  const Case cases[] = {
      {"chapter 1, nothing", 1, [](const CaseBuild&) {}, false},
      {"chapter 1, designs only", 1, [](const CaseBuild& b) { find(b, {18}); }, false},
      {"chapter 1, photo only", 1, [](const CaseBuild& b) { find(b, {9}); }, false},
      {"chapter 1, designs and photo", 1,
       [](const CaseBuild& b) {
         find(b, {18, 9});
       },
       true},
      {"chapter 2, two of three", 2,
       [](const CaseBuild& b) {
         find(b, {15, 14});
       },
       false},
      {"chapter 2, all three", 2,
       [](const CaseBuild& b) {
         find(b, {15, 14, 11});
       },
       true},
      {"chapter 3, clues without suspects", 3,
       [](const CaseBuild& b) {
         find(b, {22, 19, 20, 21});
       },
       false},
      {"chapter 3, suspects without a clue", 3,
       [](const CaseBuild& b) {
         finishSuspects(b);
         find(b, {22, 19, 20});
       },
       false},
      {"chapter 3, everything", 3,
       [](const CaseBuild& b) {
         finishSuspects(b);
         find(b, {22, 19, 20, 21});
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = build();
    b.story->chapter = c.chapter;
    c.state(b);
    // chapterGate() picks the conditions of the current chapter, so the chapter must be set first.
    // It gives null for a chapter without a gate, hence the fatal check.
    auto gate = b.story->chapterGate();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->allMet(), c.passes);
  }
}

TEST_F(CluesStoryTest, theLastGateWantsEveryChallengeAndTopicInTurn) {
  auto b = build();
  const auto& gate = b.story->chapterConditions.at(3);
  ASSERT_TRUE(gate);
  // Four clues and seven blocks of five: 4 + 7 × 5 = 39. The check is fatal because the code below
  // indexes up to entry 38.
  ASSERT_EQ(gate->conditions.size(), 39u);
  std::vector<std::int32_t> clues;
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(gate->conditions[i].type, C::CLUE_FOUND);
    clues.push_back(gate->conditions[i].id);
  }
  EXPECT_EQ(clues, (std::vector<std::int32_t>{22, 19, 20, 21}));
  for (std::int32_t k = 0; k < 7; ++k) {
    // Points at the first condition of one suspect's block: k = 0 covers entries 4 to 8 and k = 6
    // covers 34 to 38. The challenge comes first in the block, then topics 0 to 3.
    const auto* five = &gate->conditions[4 + 5 * static_cast<std::size_t>(k)];
    EXPECT_EQ(five[0].type, C::CHAL_COMPLETE);
    EXPECT_EQ(five[0].id, 3 + k);
    for (std::int32_t t = 0; t < 4; ++t) {
      EXPECT_EQ(five[1 + t].type, C::CHAR_TALKED);
      EXPECT_EQ(five[1 + t].id, 3 + k);
      EXPECT_EQ(five[1 + t].info, t);
    }
  }

  // With all four clues found, one unsolved challenge or one untalked topic
  // keeps it shut.
  find(b, {22, 19, 20, 21});
  finishSuspects(b);
  EXPECT_TRUE(gate->allMet());
  for (std::uint32_t id = Z::ID_SALLY; id <= Z::ID_WEYBRIDGE; ++id) {
    auto suspect = b.chars->byID(id);
    // A challenge that is found but not solved does not count. Each change is undone before the
    // next one, so a failure can come only from the flag named in the message.
    suspect->challengeStatus = Char::CHAL_FOUND;
    EXPECT_FALSE(gate->allMet()) << "challenge of " << id;
    suspect->challengeStatus = Char::CHAL_SOLVED;
    suspect->hasTalkedOptions.set(3, false);
    EXPECT_FALSE(gate->allMet()) << "topic 4 of " << id;
    suspect->hasTalkedOptions.set(3);
  }
}

TEST_F(CluesStoryTest, eachGateHasItsDeductionAndTheDetectivesConversation) {
  auto b = build();
  struct Case {
    std::int32_t chapter;
    std::uint32_t mind, special;
  };
  // Chapter 3 expects 0 where the first two have a deduction id, but it still has a conversation.
  const Case cases[] = {
      {1, ZMMinds::ID_CHAPTER_1_TO_2, Z::QUORVELL_CHAPTER_2},
      {2, ZMMinds::ID_CHAPTER_2_TO_3, Z::QUORVELL_CHAPTER_3},
      {3, 0, Z::QUORVELL_CHAPTER_4},
  };
  for (const auto& c : cases) {
    const auto i = static_cast<std::size_t>(c.chapter);
    // The lists are indexed by the chapter number itself, not by the chapter minus one.
    EXPECT_EQ(b.story->chapterMindIDs.at(i), c.mind) << c.chapter;
    EXPECT_EQ(b.story->chapterDialogueChars.at(i), Z::ID_QUORVELL) << c.chapter;
    EXPECT_EQ(b.story->chapterDialogueConvos.at(i), Conversations::special(c.special));
    // The detective's talk movie holds the conversation.
    EXPECT_TRUE(Z::QUORVELL->conversation(Conversations::special(c.special))) << c.chapter;
  }
  b.story->chapter = 4;
  EXPECT_EQ(b.story->chapterGate(), nullptr) << "the ending phase has no gate";
}

TEST_F(CluesStoryTest, reachingChapterTwoMarksThePhotoFact) {
  auto b = build();
  find(b, {18, 9});
  EXPECT_FALSE(K::BW_PHOTO->info.get(2));
  b.story->advanceChapter();
  EXPECT_EQ(b.story->chapter, 2);
  EXPECT_TRUE(K::BW_PHOTO->info.get(2));
  // A copy by value; a reference would be compared with itself and could not differ.
  const BoolList before = K::BW_PHOTO->info;
  // Moves on to chapter 3 although none of chapter 2's clues has been found. advanceChapter() does
  // not hold back for an unmet gate, so checking the gate is left to the caller.
  b.story->advanceChapter();
  EXPECT_EQ(b.story->chapter, 3);
  EXPECT_EQ(K::BW_PHOTO->info, before) << "other chapters change nothing";
}

TEST_F(CluesStoryTest, topicsOpenChapterByChapter) {
  auto b = build();
  struct Case {
    std::int32_t chapter;
    std::vector<bool> open;  // topics 0 to 5
  };
  // Chapter 2 adds topic 3 and chapter 3 adds topic 4; chapter 4 opens nothing more. Topics 0 and
  // 5 stay shut in all four.
  const Case cases[] = {
      {1, {false, true, true, false, false, false}},
      {2, {false, true, true, true, false, false}},
      {3, {false, true, true, true, true, false}},
      {4, {false, true, true, true, true, false}},
  };
  for (const auto& c : cases) {
    b.story->chapter = c.chapter;
    for (unsigned topic = 0; topic < c.open.size(); ++topic)
      EXPECT_EQ(b.story->isTalkOptionUnlocked(topic), c.open[topic])
          << "chapter " << c.chapter << " topic " << topic;
  }
}

TEST_F(CluesStoryTest, hintFramesFollowTheChapterAndTheCase) {
  struct Case {
    const char* what;
    std::int32_t chapter;
    std::function<void(const CaseBuild&)> state;
    unsigned map;
    std::optional<unsigned> menu;  // none: a random frame
  };
  auto nothing = [](const CaseBuild&) {};
  // Both notes belong to the same area, but only note 1 changes the hints; note 0 gives the same
  // frames as no note.
  auto officeNote = [](const CaseBuild& b) { b.areas->findInfo(ZMAreas::ID_AREA_L_Outside_Office, 1); };
  auto otherNote = [](const CaseBuild& b) { b.areas->findInfo(ZMAreas::ID_AREA_L_Outside_Office, 0); };
  auto oneTopicLeft = [](const CaseBuild& b) {
    finishSuspects(b);
    b.chars->byID(Z::ID_FOLDER)->hasTalkedOptions.set(2, false);
  };
  auto oneChallengeLeft = [](const CaseBuild& b) {
    finishSuspects(b);
    b.chars->byID(Z::ID_FOLDER)->hasTalkedOptions.set(2, false);
    b.chars->byID(Z::ID_ECHO)->challengeStatus = Char::CHAL_FOUND;
  };
  // In chapter 1 the outside-office note moves the map from 1 to 2 and the menu from 1 to 3; in
  // chapter 2 the map stays at 3 and only the menu moves. In chapter 3 a missing topic matters
  // only once every challenge is solved: with Echo's still open the map shows 4 and the menu is
  // random, just as when everything is done.
  const Case cases[] = {
      {"chapter 1", 1, nothing, 1, 1},
      {"chapter 1, another note", 1, otherNote, 1, 1},
      {"chapter 1, the outside-office note", 1, officeNote, 2, 3},
      {"chapter 2", 2, nothing, 3, 1},
      {"chapter 2, the note", 2, officeNote, 3, 3},
      {"chapter 3, a topic left, all solved", 3, oneTopicLeft, 6, 24},
      {"chapter 3, a topic and a challenge left", 3, oneChallengeLeft, 4, std::nullopt},
      {"chapter 3, everything done", 3, finishSuspects, 4, std::nullopt},
      {"chapter 4", 4, nothing, 5, std::nullopt},
      {"chapter 6", 6, nothing, 5, std::nullopt},
      {"chapter 7", 7, nothing, 1, std::nullopt},
      {"chapter 0", 0, nothing, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = build();
    b.story->chapter = c.chapter;
    c.state(b);
    EXPECT_EQ(b.story->getMapHintFrame(), c.map);
    if (c.menu) {
      EXPECT_EQ(b.story->getMenuHintFrame(), *c.menu);
    } else {
      const unsigned frame = b.story->getMenuHintFrame();
      EXPECT_TRUE(frame >= 5 && frame <= 22) << frame;
    }
  }
}

TEST_F(CluesStoryTest, theRandomCaseFileHintCoversFramesFiveToTwentyTwo) {
  auto b = build();
  b.story->chapter = 3;
  finishSuspects(b);
  rt::random().seed(1234);
  std::vector<unsigned> first;
  std::set<unsigned> seen;
  // Eighteen frames in 400 draws come to about 22 each, so a missing one would be very unlikely,
  // and the fixed seed makes the outcome repeatable.
  for (int i = 0; i < 400; ++i) {
    first.push_back(b.story->getMenuHintFrame());
    seen.insert(first.back());
  }
  std::set<unsigned> all;
  for (unsigned f = 5; f <= 22; ++f) all.insert(f);
  EXPECT_EQ(seen, all);

  // The draws come from the program's one source: the same seed, the same
  // frames.
  rt::random().seed(1234);
  // Holds only while nothing else draws from the source in between. The check is fatal, so the
  // loop stops at the first difference instead of reporting the rest of the 400.
  for (unsigned expected : first) ASSERT_EQ(b.story->getMenuHintFrame(), expected);
}

TEST_F(CluesStoryTest, weybridgeShowsFrameThreeOnceSallyIsSolvedToo) {
  struct Case {
    const char* what;
    std::uint32_t charID;
    bool allDone;
    bool sallySolved;
    unsigned frame;
  };
  // Frame 3 needs both Weybridge finished and Sally solved. Without Sally a finished Weybridge
  // gets 15, and an unfinished one gets 1 even with Sally solved. Harper's row shows that the
  // special frame is not given to another finished suspect: it stays at 16.
  const Case cases[] = {
      {"Weybridge done, Sally solved", Z::ID_WEYBRIDGE, true, true, 3},
      {"Weybridge done, Sally not", Z::ID_WEYBRIDGE, true, false, 15},
      {"Weybridge not done, Sally solved", Z::ID_WEYBRIDGE, false, true, 1},
      {"Harper done, Sally solved", Z::ID_HARPER, true, true, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = build();
    // Only the challenge is marked; Sally's topics stay untalked, so frame 3 cannot depend on
    // them.
    if (c.sallySolved) Z::SALLY->challengeStatus = Char::CHAL_SOLVED;
    auto character = b.chars->byID(c.charID);
    if (c.allDone) {
      for (std::size_t t = 0; t < 4; ++t) character->hasTalkedOptions.set(t);
      character->challengeStatus = Char::CHAL_SOLVED;
    }
    EXPECT_EQ(b.story->getDialogueFrame(*character), c.frame);
  }
}

}  // namespace
}  // namespace zmtest
