// The character table.
//   1. the rows: name, profile and hint frames, music, surprise clips, and
//      which rows count towards completion
//   2. the challenges and their conditions
//   3. the conversation frames of each talk movie
//   4. the constructor's steps and the start state
#include "game/zm_chars.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/story/conversations.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "game/zm_minds.h"
#include "game/zm_music.h"
#include "runtime/core/trace.h"

namespace {

using Z = ZMChars;

// --- 1. Rows --------------------------------------------------------------------

struct Row {
  // Ids run 0 to 12 in row order. Conditions, conversations and the start state all refer to
  // characters by this id, so an id that changes has to change everywhere together.
  std::uint32_t id;
  std::string_view name;
  // Address of the class's static for this character, not the record itself. The constructor
  // stores the new record through it and resetStatics empties it, so no two rows may share one.
  std::shared_ptr<Char>* record;
  // For the seven suspects the all-done frame is the hint frame plus 7, as with Sally's 10 and 17.
  // Rows outside the suspects hold 0 for both.
  std::uint32_t profileFrame, chalHintFrame, allDoneFrame, music;
  // The two flags differ for Boggy and Remington, who have a profile but are not meetable. A false
  // profiled also makes the constructor empty the character's facts.
  bool meetable, profiled;
  std::vector<std::string> surprised;  // none when empty
};

// Built on the first call and then kept for the whole run. That works across slot openings because
// the rows hold addresses of statics and plain data, nothing that belongs to one particular
// ZMChars.
const std::vector<Row>& rows() {
  constexpr auto THEME = ZMMusic::DETECTIVE_THEME;
  constexpr auto CUTE = ZMMusic::CUTE_THEME;
  constexpr auto FUN = ZMMusic::FUN_THEME;
  // clang-format off
  static const std::vector<Row> table = {
      // id, name, record, profile, hint, all done, music, meetable, profiled, surprise clips
      {Z::ID_QUORVELL, "quorvell", &Z::QUORVELL, 0, 0, 0, THEME, false, false, {}},
      {Z::ID_OFFICER_RARAD, "rarad", &Z::OFFICER_RARAD, 0, 0, 0, THEME, false, false,
       {"RARAD SUPRISED SOUND AH 2", "RARAD SUPRISED SOUND AHH"}},
      {Z::ID_LITTLE_GIRL, "littleGirl", &Z::LITTLE_GIRL, 0, 0, 0, CUTE, false, false,
       {"LittleGirlSuprised1", "LittleGirlSuprised2", "LittleGirlSuprised3", "LittleGirlSuprised4"}},
      {Z::ID_SALLY, "sally", &Z::SALLY, 1, 10, 17, FUN, true, true,
       {"sallysuprisesound1", "sallysuprisesound2", "sallysuprisesound3", "sallysuprisesound4"}},
      {Z::ID_ECHO, "echo", &Z::ECHO, 2, 11, 18, THEME, true, true,
       {"Echo surpised 1 aha", "Echo surpised 2 hmm", "Echo surpised 3 haha"}},
      {Z::ID_HARPER, "harper", &Z::HARPER, 3, 9, 16, THEME, true, true,
       {"Harpersurprised1", "Harpersurprised2", "Harpersurprised3"}},
      {Z::ID_VANDEPEER, "vanDePeer", &Z::VANDEPEER, 4, 6, 13, FUN, true, true,
       {"vandepeer suprise ah", "vandepeer suprise hm", "vandepeer suprise what", "vandepeersuprsie hemhem"}},
      {Z::ID_BURLE, "burle", &Z::BURLE, 5, 5, 12, THEME, true, true,
       {"burle suprise aha", "burle suprise hm", "burle suprise oh"}},
      {Z::ID_FOLDER, "folder", &Z::FOLDER, 6, 7, 14, FUN, true, true,
       {"foldersurprised1", "foldersurprised2"}},
      {Z::ID_WEYBRIDGE, "weybridge", &Z::WEYBRIDGE, 7, 8, 15, THEME, true, true,
       {"suprise1weybridge", "suprise2weybridge", "suprise3weybridge"}},
      {Z::ID_BOGGY, "boggy", &Z::BOGGY, 8, 0, 0, THEME, false, true,
       {"boggymenu1", "boggymenu2", "boggymenu3"}},
      {Z::ID_REMINGTON, "remington", &Z::REMINGTON, 9, 0, 0, 0, false, true, {}},
      {Z::ID_BOAT_QUORVELL, "boatQuorvell", &Z::BOAT_QUORVELL, 0, 0, 0, 0, false, false, {}},
  };
  // clang-format on
  return table;
}

// These are exactly the rows marked meetable, ids 3 to 9. The list decides who gets the common
// conversations and whose topics must be talked through, so a new suspect needs an entry here as
// well as a row, a challenge and its own answers.
const std::vector<std::uint32_t> kSuspects = {Z::ID_SALLY, Z::ID_ECHO,   Z::ID_HARPER,   Z::ID_VANDEPEER,
                                              Z::ID_BURLE, Z::ID_FOLDER, Z::ID_WEYBRIDGE};

// --- 2. Challenges --------------------------------------------------------------

struct Challenge {
  // The suspect being challenged. The conditions may ask about others: Harper's challenge also
  // needs fact 2 of Burle.
  std::uint32_t charID;
  std::uint32_t mindID;
  // What follows the kind depends on it: the INFO kinds take an owner and a fact index, CHAR_MET
  // and CLUE_FOUND take one id, and CLUE_SHOWN takes the character first and the clue second.
  std::vector<Condition> conditions;
};

// Returns a new list on each call, unlike rows(), so the constructor may move the conditions out
// of it without spoiling a later construction.
std::vector<Challenge> challenges() {
  using C = Condition;
  return {
      {Z::ID_SALLY,
       ZMMinds::ID_CHALLENGE_SALLY,
       {{C::CLUE_INFO, ZMClues::ID_BLACK_LEGGINGS, 2}, {C::CLUE_INFO, ZMClues::ID_FIREPLACE_POKER, 1}}},
      {Z::ID_ECHO,
       ZMMinds::ID_CHALLENGE_ECHO,
       {{C::CHAR_INFO, Z::ID_ECHO, 0}, {C::CHAR_INFO, Z::ID_ECHO, 1}, {C::CHAR_MET, Z::ID_ECHO}}},
      {Z::ID_HARPER,
       ZMMinds::ID_CHALLENGE_HARPER,
       {{C::CHAR_INFO, Z::ID_HARPER, 3}, {C::CHAR_INFO, Z::ID_BURLE, 2}}},
      {Z::ID_VANDEPEER, ZMMinds::ID_CHALLENGE_VANDEPEER, {{C::CHAR_INFO, Z::ID_VANDEPEER, 5}}},
      {Z::ID_BURLE,
       ZMMinds::ID_CHALLENGE_BURLE,
       {{C::CHAR_INFO, Z::ID_BURLE, 3}, {C::CHAR_INFO, Z::ID_VANDEPEER, 2}}},
      {Z::ID_FOLDER,
       ZMMinds::ID_CHALLENGE_FOLDER,
       {{C::CLUE_FOUND, ZMClues::ID_LOCK_PICK},
        {C::CHAR_INFO, Z::ID_FOLDER, 5},
        {C::CHAR_INFO, Z::ID_FOLDER, 6}}},
      {Z::ID_WEYBRIDGE,
       ZMMinds::ID_CHALLENGE_WEYBRIDGE,
       {{C::CLUE_FOUND, ZMClues::ID_EXPLORERS_JOURNAL},
        {C::CHAR_INFO, Z::ID_WEYBRIDGE, 0},
        {C::CLUE_SHOWN, Z::ID_WEYBRIDGE, ZMClues::ID_EXPLORERS_JOURNAL},
        {C::CHAR_MET, Z::ID_HARPER}}},
  };
}

// --- 3. Conversations ----------------------------------------------------------------

// A suspect's own answers to shown clues and profiles, in the order their
// frames run: 21, 23, 25, ...
struct OwnAnswers {
  std::uint32_t charID;
  // Position decides the frame, so inserting an id shifts each later answer by 2. Twenty answers
  // fit, the last at frame 59; the next would land at 61, among the generic failures at 60 to 64.
  std::vector<std::uint32_t> convoIDs;
};

// The common conversations take frames up to 19, so the suspects' own answers start above them.
constexpr std::uint32_t kFirstOwnAnswerFrame = 21;

// The numbers given to clue() are ZMClues ids, so clue(16) is the explorer's journal.
std::vector<OwnAnswers> ownAnswers() {
  using V = Conversations;
  return {
      {Z::ID_SALLY,
       {V::clue(3), V::clue(4), V::clue(18), V::clue(19), V::clue(9), V::clue(21), V::profile(4),
        V::profile(10), V::profile(11), V::profile(3)}},
      {Z::ID_ECHO,
       {V::clue(15), V::clue(14), V::clue(16), V::profile(11), V::profile(10), V::profile(8), V::profile(5),
        V::profile(4)}},
      {Z::ID_HARPER,
       {V::clue(11), V::clue(12), V::clue(14), V::clue(15), V::clue(8), V::clue(7), V::clue(1), V::profile(4),
        V::profile(11), V::profile(10)}},
      {Z::ID_VANDEPEER,
       {V::clue(9), V::clue(10), V::profile(7), V::profile(11), V::profile(10), V::profile(6)}},
      {Z::ID_BURLE, {V::clue(8), V::clue(9), V::clue(10), V::profile(6), V::profile(7)}},
      {Z::ID_FOLDER,
       {V::clue(16), V::clue(17), V::clue(18), V::clue(20), V::clue(22), V::clue(13), V::clue(15), V::clue(9),
        V::clue(3), V::clue(4), V::clue(6), V::profile(4), V::profile(11), V::profile(10)}},
      {Z::ID_WEYBRIDGE, {V::clue(17), V::clue(16), V::clue(15), V::clue(5), V::profile(11), V::profile(9)}},
  };
}

// Shown to Weybridge, these clues open the chemistry puzzle.
constexpr std::uint32_t kChemistryClues[] = {ZMClues::ID_BLACK_LEGGINGS, ZMClues::ID_FIREPLACE_POKER,
                                             ZMClues::ID_GLOVES, ZMClues::ID_LOCK_PICK,
                                             ZMClues::ID_SWAMP_JUICE};

}  // namespace

// --- 4. Construction -------------------------------------------------------------------

ZMChars::ZMChars() {
  using V = Conversations;
  for (const auto& row : rows()) {
    // An empty clip list is passed on as no value at all, so addChar receives either nothing or at
    // least one clip name.
    std::optional<std::vector<std::string>> surprised;
    if (!row.surprised.empty()) surprised = row.surprised;
    // The clips were copied out of the row, so moving them here leaves the static table intact for
    // the next slot opening.
    auto character = addChar(row.id, std::string(row.name), row.profileFrame, row.chalHintFrame,
                             row.allDoneFrame, row.music, std::move(surprised));
    character->meetable = row.meetable;
    character->profiled = row.profiled;
    // Rows without a profile keep their fact count but start with no fact
    // written; scripts use some of their facts as story flags.
    if (!row.profiled) character->info.clear();
    *row.record = character;
  }

  // Runs after the rows, so each suspect named already has a record. The temporary list lives
  // until the loop ends, which lets its conditions be moved into the group.
  for (auto& challenge : challenges())
    addChallenge(challenge.charID, challenge.mindID,
                 std::make_shared<ConditionGroup>(std::move(challenge.conditions)));

  // These counts are static in Conversations and must agree with the loops below, which register 3
  // clue, 3 profile and 5 failure generics. A larger count here would promise conversations that
  // have no frame.
  V::clueGenericNum = 3;
  V::profileGenericNum = 3;
  V::failureGenericNum = 5;

  // The detective: special n at frame 2n - 25, and the generic failures.
  for (std::uint32_t n = QUORVELL_CHAPTER_2; n <= QUORVELL_EPILOGUE; ++n)
    addConversation(ID_QUORVELL, V::special(n), 2 * n - 25);
  // The detective's specials end at frame 21 (2 * 23 - 25), so the failures at 60 to 64 do not
  // overlap them.
  for (std::uint32_t k = 0; k < 5; ++k) addConversation(ID_QUORVELL, V::failureGeneric(k), 60 + k);
  // The officer and the little girl: their specials at frames 1, 3, 5, ...
  for (std::uint32_t n = RARAD_INTRO_1; n <= RARAD_HELP_RETURN; ++n)
    addConversation(ID_OFFICER_RARAD, V::special(n), 2 * (n - RARAD_INTRO_1) + 1);
  // Conversations 10, 11 and 12 give frames 1, 3 and 5. Frames may repeat between characters
  // because they count within each one's own talk movie.
  for (std::uint32_t n = LITTLE_GIRL_CONVO_1; n <= LITTLE_GIRL_CONVO_3; ++n)
    addConversation(ID_LITTLE_GIRL, V::special(n), 2 * (n - LITTLE_GIRL_CONVO_1) + 1);

  // What every suspect's talk movie holds.
  addCommonConversation(kSuspects, V::INTRO, 1);
  addCommonConversation(kSuspects, V::OPTION_1, 3);
  addCommonConversation(kSuspects, V::OPTION_2, 5);
  addCommonConversation(kSuspects, V::OPTION_3, 7);
  addCommonConversation(kSuspects, V::OPTION_4, 9);
  addCommonConversation(kSuspects, V::CHALLENGE, 11);
  // Generics sit on consecutive frames, unlike the options: clues on 13, 14 and 15, profiles on
  // 17, 18 and 19.
  for (std::uint32_t k = 0; k < 3; ++k) {
    addCommonConversation(kSuspects, V::clueGeneric(k), 13 + k);
    addCommonConversation(kSuspects, V::profileGeneric(k), 17 + k);
  }
  for (std::uint32_t k = 0; k < 5; ++k) addCommonConversation(kSuspects, V::failureGeneric(k), 60 + k);

  for (const auto& answers : ownAnswers()) {
    // Starts over for each suspect. Burle's five answers get frames 21, 23, 25, 27 and 29.
    std::uint32_t frame = kFirstOwnAnswerFrame;
    for (auto convoID : answers.convoIDs) {
      addConversation(answers.charID, convoID, frame);
      frame += 2;
    }
  }

  // Read once from the area table's static, so the answers keep the screen of the table that
  // exists now. A ZMAreas built later would not reach them.
  const auto chemistry = ZMAreas::MINIGAME_Chem;
  ZM_CONTRACT(chemistry && chemistry->screen, "[ZMChars.ZMChars]",
              "the area table is built before the characters");
  // With no puzzle record the loop is skipped instead of dereferencing null, and Weybridge's five
  // clue answers get no screen of their own.
  if (chemistry)
    for (auto clueID : kChemistryClues)
      addSpecialConversationScreen(ID_WEYBRIDGE, V::clue(clueID), chemistry->screen);

  // These are the six rows with meetable false; the constructor meets none of the suspects. It has
  // to follow the row loop, which creates the records.
  for (auto id : {ID_QUORVELL, ID_OFFICER_RARAD, ID_LITTLE_GIRL, ID_BOGGY, ID_REMINGTON, ID_BOAT_QUORVELL})
    meetChar(id);
  // Boggy and Remington are profiled, so their facts were not cleared above and can be found here.
  findInfo(ID_BOGGY, 2);
  for (std::uint32_t fact : {0u, 2u, 3u}) findInfo(ID_REMINGTON, fact);
}

// Stops at the first suspect with an untalked option. The officer, the little girl and the other
// rows outside kSuspects have no say.
bool ZMChars::hasTalkedAboutAllTopics() const {
  for (auto id : kSuspects) {
    auto suspect = byID(id);
    // A suspect missing from the table counts as unfinished, so an incomplete table can never
    // report true.
    if (!suspect || !suspect->hasTalkedAllOptions()) return false;
  }
  return true;
}

// Gives up only the statics' share of each record; a record that a table still holds stays alive.
// The next construction fills the statics again.
void ZMChars::resetStatics() {
  for (const auto& row : rows()) row.record->reset();
}
