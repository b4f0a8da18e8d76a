// The label language on its own: kinds by prefix, the arguments labels
// carry, and the checks that refuse clips whose choice numbers pass 9 or
// whose ids are not whole numbers.
#include "framework/screens/talking/conversation_labels.h"

#include <gtest/gtest.h>

namespace {

// What is stored depends on the kind. Most kinds keep the bare prefix, a choice keeps one more
// character, and a label of no known kind is kept whole.
TEST(ConversationLabels, takesTheKindFromTheFirstPrefixThatMatchesInOrder) {
  struct Case {
    const char* label;
    LabelKind kind;
    const char* stored;
  };
  const Case cases[] = {
      {"speech1", LabelKind::Speech, "speech"},
      {"speechAfterTheBell", LabelKind::Speech, "speech"},
      {"options2", LabelKind::Options, "options"},
      {"branchDock", LabelKind::Branch, "branch"},
      {"minigame301", LabelKind::Minigame, "minigame"},
      {"clue7$13", LabelKind::Clue, "clue"},
      {"char3", LabelKind::Char, "char"},
      {"area11", LabelKind::Area, "area"},
      {"musicDETTHM2", LabelKind::Music, "music"},
      {"choice4", LabelKind::Choice, "choice4"},
      {"choice4b", LabelKind::Choice, "choice4"},
      {"choice10", LabelKind::Choice, "choice1"},  // one character after "choice"
      {"choice", LabelKind::Choice, "choice"},
      {"title2", LabelKind::Title, "title"},
      // "charity" begins with "char": the order decides, not the word.
      {"charity", LabelKind::Char, "char"},
      {"winChime", LabelKind::Other, "winChime"},
      {"winchime", LabelKind::Other, "winchime"},
      // Exact and case-sensitive, from the first character.
      {"Speech1", LabelKind::Other, "Speech1"},
      {"the speech", LabelKind::Other, "the speech"},
      {"", LabelKind::Other, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const LabelEntry e = labelKindOf(c.label);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.name, c.stored);
  }
}

// A number that is missing or can't be read counts as 0, so these readers give a result even for a
// bare prefix.
TEST(ConversationLabels, readsTheArgumentsAfterEachPrefix) {
  EXPECT_EQ(minigameAreaOf("minigame301"), 301);
  EXPECT_EQ(minigameAreaOf("minigame"), 0);
  EXPECT_EQ(minigameAreaOf("minigameX"), 0);

  struct Ids {
    const char* label;
    std::vector<std::int64_t> ids;
  };
  // "$" separates the IDs, and an empty place still counts: "clue7$" gives 7 and 0. The list
  // therefore has an entry even for a bare "area".
  for (const Ids& c :
       {Ids{"clue7", {7}}, Ids{"clue7$13", {7, 13}}, Ids{"clue7$", {7, 0}}, Ids{"char3$4$12", {3, 4, 12}},
        Ids{"area", {0}}, Ids{"area 9 ", {9}}, Ids{"clueX$2", {0, 2}}}) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(presentedIDsOf(c.label), c.ids);
  }

  struct Music {
    const char* label;
    const char* name;
  };
  // Digits are cut from the end only: "ACT2TME10" loses its 10 but keeps the 2 inside. With
  // nothing but digits, as in "music12", the name is empty.
  for (const Music& c :
       {Music{"musicDETTHM2", "DETTHM"}, Music{"musicSILENT3", "SILENT"}, Music{"musicMYSTBG", "MYSTBG"},
        Music{"musicACT2TME10", "ACT2TME"}, Music{"music12", ""}, Music{"music", ""}}) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(musicNameOf(c.label), c.name);
  }

  EXPECT_EQ(choiceNumberOf("choice4"), 4);
  // 0 is a real number here; a label without a digit, or of another kind, gives no value instead.
  EXPECT_EQ(choiceNumberOf("choice0"), 0);
  EXPECT_EQ(choiceNumberOf("choice"), std::nullopt);
  EXPECT_EQ(choiceNumberOf("choicea"), std::nullopt);
  EXPECT_EQ(choiceNumberOf("speech4"), std::nullopt);
}

TEST(ConversationLabels, refusesAClipWhoseChoiceNumbersPassNine) {
  struct Case {
    std::vector<rt::display::FrameLabel> labels;
    const char* names;  // in the message; null: the clip is accepted
  };
  const Case cases[] = {
      {{{"options1", 80}, {"choice1", 81}, {"choice2", 90}, {"choice3", 95}}, nullptr},
      {{{"options1", 80}, {"choice7", 81}, {"choice8", 90}, {"choice9", 95}}, nullptr},
      {{{"choice1b", 81}}, nullptr},
      {{{"options1", 10}, {"choice10", 11}}, "\"choice10\" on frame 11"},
      {{{"choice12", 40}}, "\"choice12\" on frame 40"},
      // The third option of "choice8" would be choice10.
      {{{"options3", 80}, {"choice8", 81}, {"choice9", 90}}, "frame 80"},
  };
  for (const Case& c : cases) {
    LabelTables t;
    // The check works on the tables, so they have to be built first; all the frames used lie
    // within the 100 given.
    t.build(c.labels, 100);
    const auto problem = t.problem();
    SCOPED_TRACE(problem.value_or("accepted"));
    if (!c.names) {
      EXPECT_FALSE(problem);
    } else {
      ASSERT_TRUE(problem);
      // Looks for a part of the message, so the wording around the label and frame can change
      // freely.
      EXPECT_NE(problem->find(c.names), std::string::npos);
    }
  }
}

// A game or present label's ids are whole numbers: any other text would be
// read as 0, and a present frame that no item answers locks the talk.
TEST(ConversationLabels, refusesAClipWhoseGameOrPresentIDsAreNotWholeNumbers) {
  struct Case {
    const char* label;
    const char* bad;  // the piece named in the message; null: accepted
  };
  const Case cases[] = {
      {"clue7", nullptr},
      {"clue7$13", nullptr},
      {"clue7$", nullptr},  // nothing after "$": id 0, as written
      {"area 9 ", nullptr},
      {"char+3", nullptr},
      {"minigame301", nullptr},
      {"minigame", nullptr},  // no id: area 0, which plays on
      {"minigame2147483647", nullptr},
      {"clue7x", "\"7x\""},
      {"clue7$x13", "\"x13\""},
      {"charity", "\"ity\""},
      {"area-3", "\"-3\""},
      {"minigame301x", "\"301x\""},
      {"minigame2147483648", "\"2147483648\""},
      {"clue99999999999999999999", "\"99999999999999999999\""},
      {"minigame30 1", "\"30 1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LabelTables t;
    t.build({{"speech1", 1}, {c.label, 20}, {"speech2", 21}}, 40);
    const auto problem = t.problem();
    if (!c.bad) {
      EXPECT_FALSE(problem) << *problem;
    } else {
      ASSERT_TRUE(problem);
      EXPECT_NE(
          problem->find(std::string("label \"") + c.label + "\" on frame 20: " + c.bad + " is not an id"),
          std::string::npos)
          << *problem;
    }
  }
}

TEST(ConversationLabels, keepsBothTablesByFrameAndFindsChoiceSegments) {
  LabelTables t;
  t.build({{"speech1", 1}, {"options1", 5}, {"choice4b", 6}, {"choice5", 8}, {"late", 30}}, 10);
  EXPECT_EQ(t.totalFrames(), 10);
  EXPECT_EQ(t.kind(5), LabelKind::Options);
  EXPECT_EQ(t.kindName(6), "choice4");
  EXPECT_EQ(t.text(6), "choice4b");
  EXPECT_FALSE(t.has(2));
  // A frame without a label gives an empty text, not an error.
  EXPECT_EQ(t.text(2), "");
  EXPECT_FALSE(t.has(30));  // outside the clip: left out
  EXPECT_FALSE(t.has(0));
  EXPECT_FALSE(t.has(11));
  // A label written exactly so wins over a match by kind.
  EXPECT_EQ(t.frameOfChoice("choice5"), 8);
  EXPECT_EQ(t.frameOfChoice("choice4"), 6);  // by kind when no label is written so
  // 0 means no such segment; it can't be mistaken for a place in the clip, whose frames begin at
  // 1.
  EXPECT_EQ(t.frameOfChoice("choice6"), 0);
}

}  // namespace
