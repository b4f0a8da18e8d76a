// The case's deductions, checked by what must hold for every puzzle.
#include <gtest/gtest.h>

#include <set>

#include "framework/data/game_data.h"
#include "game/minds/zm_mind.h"
#include "game/zm_minds.h"
#include "tests/framework/data/case_tables.h"

namespace zmtest {
namespace {

// Checks the table of deduction puzzles that ZMMinds builds, by rules each record must meet and
// not by a copy of the table. The fixture installs a character list in GameData, which the puzzles
// with an alternate item consult to choose between two versions of one item. A test builds
// ZMMinds, looks records up by position, id or name, and hands them to expectPaths for the audio
// layout. For the alternates it passes a RecordingGraphic to handleSpecifics before and after
// meeting the character, then compares the recorded calls and the item clips.
struct StopCall {
  std::string child;
  int frame;
  bool operator==(const StopCall&) const = default;
};

// Stands in for the puzzle's movie and keeps the calls in order, so comparing the whole vector
// fails on a missing or extra call as well as on a wrong one.
class RecordingGraphic : public MindGraphic {
 public:
  void gotoAndStopChild(std::string_view childName, int frame) override {
    calls.push_back({std::string(childName), frame});
  }
  std::vector<StopCall> calls;
};

class MindsTest : public ::testing::Test {
 protected:
  // Only the characters the alternates read: Sally (3) and Folder (8).
  MindsTest() : chars(std::make_shared<TestChars>()) {
    for (std::uint32_t id = 0; id <= 9; ++id) chars->addChar(id, "c" + std::to_string(id), id);
    // GameData and the fixture share one list, so a meetChar call in a test is seen by the minds.
    // The destructor resets GameData to keep this list out of later tests.
    GameData::charList = chars;
  }
  ~MindsTest() override { GameData::reset(); }

  std::shared_ptr<TestChars> chars;
};

// True if the path is one clip directly inside the folder, which must be passed with its closing
// slash. For folder "x/", "x/a.mp3" passes with clip "a", while "x/.mp3" (no name), "x/y/a.mp3" (a
// deeper folder) and "x/a.mp3.mp3" (suffix added twice) fail.
bool under(const std::string& path, const std::string& folder) {
  if (!path.starts_with(folder) || !path.ends_with(".mp3")) return false;
  const std::string clip = path.substr(folder.size(), path.size() - folder.size() - 4);
  return !clip.empty() && clip.find('/') == std::string::npos &&
         clip.find(".mp3") == std::string::npos;
}

// A failed ASSERT leaves only this helper and not the test that called it, so the caller carries
// on with its own checks.
void expectPaths(const Mind& mind) {
  const std::string base = "audio/mind/minds/" + mind.name;
  ASSERT_EQ(mind.hintAudio.size(), 3u);
  ASSERT_EQ(mind.itemAudio().size(), 8u);
  ASSERT_EQ(mind.joiner1Text.size(), 4u);
  ASSERT_EQ(mind.joiner1Audio.size(), 4u);
  ASSERT_EQ(mind.joiner2Text.size(), 4u);
  ASSERT_EQ(mind.joiner2Audio.size(), 4u);
  for (const auto& p : mind.hintAudio) EXPECT_TRUE(under(p, base + "/lead-ins/")) << p;
  for (const auto& p : mind.itemAudio()) EXPECT_TRUE(under(p, base + "/variables/")) << p;
  for (const auto& p : mind.joiner1Audio)
    EXPECT_TRUE(under(p, base + "/connecting statements/1/")) << p;
  for (const auto& p : mind.joiner2Audio)
    EXPECT_TRUE(under(p, base + "/connecting statements/2/")) << p;
  for (const auto& text : mind.joiner1Text) EXPECT_FALSE(text.empty());
  for (const auto& text : mind.joiner2Text) EXPECT_FALSE(text.empty());
  // Every clip of a puzzle is its own.
  std::set<std::string> all(mind.hintAudio.begin(), mind.hintAudio.end());
  // The begin and end come from two separate calls, so itemAudio must return a reference to one
  // container and not a new copy.
  all.insert(mind.itemAudio().begin(), mind.itemAudio().end());
  all.insert(mind.joiner1Audio.begin(), mind.joiner1Audio.end());
  all.insert(mind.joiner2Audio.begin(), mind.joiner2Audio.end());
  // The set drops equal paths, so any clip used twice within the puzzle brings the total below 19.
  EXPECT_EQ(all.size(), 3u + 8 + 4 + 4);
}

TEST_F(MindsTest, EveryPuzzleHasItsShape) {
  ZMMinds minds;
  ASSERT_EQ(minds.size(), 11u);
  std::set<std::uint32_t> screenFrames;
  std::set<std::string> names;
  for (std::uint32_t id = 1; id <= 11; ++id) {
    SCOPED_TRACE(testing::Message() << "deduction " << id);
    // Positions count from 0 and ids from 1, so deduction 11 sits at position 10.
    auto mind = minds.itemAt(id - 1);
    ASSERT_TRUE(mind);
    EXPECT_EQ(mind->id, id) << "saved in id order";
    EXPECT_EQ(minds.byID(id), mind);
    EXPECT_EQ(minds.byName(mind->name), mind);
    expectPaths(*mind);
    screenFrames.insert(mind->mindScreenFrame);
    names.insert(mind->name);

    // Right statements first: the second and fourth digits are 0; the items
    // are pictures 1 to 8.
    const std::string& answer = mind->winningSentence;
    ASSERT_EQ(answer.size(), 4u);
    EXPECT_EQ(answer[1], '0');
    EXPECT_EQ(answer[3], '0');
    // Item digits count from 0: '0' is picture 1 and '7' is picture 8.
    EXPECT_TRUE(answer[0] >= '0' && answer[0] <= '7');
    EXPECT_TRUE(answer[2] >= '0' && answer[2] <= '7');
    EXPECT_NE(answer[0], answer[2]);

    const bool challenge =
        id >= ZMMinds::ID_CHALLENGE_SALLY && id <= ZMMinds::ID_CHALLENGE_WEYBRIDGE;
    EXPECT_EQ(mind->challengeCharID, challenge ? id - 1 : 0u);
    EXPECT_EQ(mind->mindScreenUnlockFrame != 0, challenge);
    EXPECT_EQ(mind->challengeUnlockedAudio.empty(), !challenge);
    EXPECT_EQ(mind->challengeUnlockedAudio.find('/'), std::string::npos) << "a bare clip name";
    EXPECT_FALSE(mind->challengeUnlockedAudio.ends_with(".mp3"));
    EXPECT_EQ(mind->centralFrames.has_value(), id == ZMMinds::ID_INTRO);
  }
  EXPECT_EQ(screenFrames.size(), 11u);
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(ZMMinds::INTRO->centralFrames, (std::vector<std::uint32_t>{9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(ZMMinds::CHALLENGE_SALLY->name, "Sally Spears");
  // Folder's and Weybridge's frames are swapped against their ids.
  EXPECT_EQ(ZMMinds::CHALLENGE_FOLDER->mindScreenFrame, 11u);
  EXPECT_EQ(ZMMinds::CHALLENGE_FOLDER->mindScreenUnlockFrame, 18u);
  EXPECT_EQ(ZMMinds::CHALLENGE_WEYBRIDGE->mindScreenFrame, 10u);
  EXPECT_EQ(ZMMinds::CHALLENGE_WEYBRIDGE->mindScreenUnlockFrame, 17u);
}

TEST_F(MindsTest, BuildingTwiceGivesFreshRecords) {
  auto first = std::make_shared<ZMMinds>();
  // Copies the pointer, because the second build points the static at a new record. Holding the
  // old record also keeps its address from being reused, so unequal pointers do mean two records.
  const auto firstIntro = ZMMinds::INTRO;
  const auto hints = firstIntro->hintAudio;
  auto second = std::make_shared<ZMMinds>();
  EXPECT_NE(ZMMinds::INTRO, firstIntro);
  EXPECT_EQ(ZMMinds::INTRO, second->byID(ZMMinds::ID_INTRO));
  EXPECT_EQ(ZMMinds::ENDING, second->byID(ZMMinds::ID_ENDING));
  EXPECT_EQ(ZMMinds::INTRO->hintAudio, hints) << "no prefix twice";
  EXPECT_EQ(firstIntro->hintAudio, hints);
  for (const auto& item : second->items()) expectPaths(static_cast<const Mind&>(*item));
}

TEST_F(MindsTest, AlternateItemsUntilTheCharacterIsMet) {
  ZMMinds minds;
  struct Case {
    std::uint32_t mind;
    std::uint32_t item;  // from 1
    std::uint32_t character;
  };
  // Item numbers count from 1 as in the child names, so {2, 6, 3} means deduction 2, child
  // "item6", index 5 in itemAudio, and character 3.
  const Case cases[] = {{2, 6, 3}, {3, 8, 3}, {10, 6, 8}, {11, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "deduction " << c.mind);
    auto mind = minds.byID(c.mind);
    auto* alternate = dynamic_cast<ZMAlternateItemMind*>(mind.get());
    ASSERT_NE(alternate, nullptr);
    EXPECT_EQ(alternate->alternateItem(), c.item);
    EXPECT_EQ(alternate->alternateCharID(), c.character);

    // A copy by value, so that the list read after the meeting can be compared with the state
    // before it.
    const auto before = mind->itemAudio();
    RecordingGraphic notMet;
    mind->handleSpecifics(notMet);
    EXPECT_EQ(notMet.calls, (std::vector<StopCall>{{"item" + std::to_string(c.item), 2}}));

    chars->meetChar(c.character);
    const auto after = mind->itemAudio();
    RecordingGraphic met;
    mind->handleSpecifics(met);
    EXPECT_EQ(met.calls, (std::vector<StopCall>{{"item" + std::to_string(c.item), 1}}));
    // Exactly one clip may change. For item 6 the right side is false only at i = 5, so that clip
    // must differ and the other seven must stay equal.
    for (std::size_t i = 0; i < 8; ++i)
      EXPECT_EQ(before[i] == after[i], i != c.item - 1) << "item " << i + 1;
    // The answers never use the alternate item.
    const auto& answer = mind->winningSentence;
    EXPECT_NE(static_cast<std::uint32_t>(answer[0] - '0'), c.item - 1);
    EXPECT_NE(static_cast<std::uint32_t>(answer[2] - '0'), c.item - 1);
    // Character 3 serves three of the cases, so it must be unmet again before the next one checks
    // its "not met" frame.
    chars->byID(c.character)->hasFound = false;
  }
}

TEST_F(MindsTest, OtherPuzzlesHaveNoSpecifics) {
  ZMMinds minds;
  // The ids from 1 to 11 that the alternate cases above leave out.
  for (std::uint32_t id : {1, 4, 5, 6, 7, 8, 9}) {
    auto mind = minds.byID(id);
    EXPECT_EQ(dynamic_cast<ZMAlternateItemMind*>(mind.get()), nullptr) << id;
    RecordingGraphic graphic;
    const auto items = mind->itemAudio();
    mind->handleSpecifics(graphic);
    // Nothing clears these meetings inside the loop, so from id 4 on handleSpecifics runs with
    // both characters already met.
    chars->meetChar(3);
    chars->meetChar(8);
    EXPECT_TRUE(graphic.calls.empty()) << id;
    EXPECT_EQ(mind->itemAudio(), items) << id;
  }
}

}  // namespace
}  // namespace zmtest
