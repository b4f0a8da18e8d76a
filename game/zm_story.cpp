/*
 * Sets up the chapter gates of the case and answers the story's questions about talk topics, hints
 * and dialogue frames. The constructor hands the base class one condition group for each of
 * chapters 1 to 3. The overrides then work from the current chapter and look up the clue,
 * character and area tables in GameData on each call. They test those lookups for null, so a table
 * that is not there yields a plain default instead of a crash.
 */
#include "game/zm_story.h"

#include <vector>

#include "framework/data/chars/char.h"
#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "game/screens/cutscenes/ending_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_minds.h"
#include "runtime/core/random.h"
#include "runtime/core/trace.h"

namespace {

using C = Condition;

std::shared_ptr<ConditionGroup> cluesFound(std::initializer_list<std::uint32_t> clueIDs) {
  std::vector<Condition> conditions;
  for (auto id : clueIDs) conditions.emplace_back(C::CLUE_FOUND, static_cast<std::int32_t>(id));
  return std::make_shared<ConditionGroup>(std::move(conditions));
}

// The last gate: four costume clues, then for each suspect in turn its
// challenge solved and its four topics talked.
std::shared_ptr<ConditionGroup> endingGate() {
  // The group is newly made by each call, so appending here alters no other gate. It starts with 4
  // conditions and each suspect adds 5.
  auto gate = cluesFound(
      {ZMClues::ID_FLIPPERS, ZMClues::ID_HEAD_PIECE, ZMClues::ID_GLOVES, ZMClues::ID_BLACK_LEGGINGS});
  // Relies on the suspects' ids running without a gap from Sally to Weybridge; a character given
  // an id between them would become a condition of the ending.
  for (std::int32_t suspect = ZMChars::ID_SALLY; suspect <= std::int32_t(ZMChars::ID_WEYBRIDGE); ++suspect) {
    gate->conditions.emplace_back(C::CHAL_COMPLETE, suspect);
    // Topics count from 0 here, but from 1 in isTalkOptionUnlocked.
    for (std::int32_t topic = 0; topic < 4; ++topic)
      gate->conditions.emplace_back(C::CHAR_TALKED, suspect, topic);
  }
  return gate;
}

// Note 1 of the outside office, which the hint rules follow in chapter 1.
bool outsideOfficeNoteFound() {
  auto areas = GameData::areaList;
  auto area = areas ? areas->byID(ZMAreas::ID_AREA_L_Outside_Office) : nullptr;
  return area && area->info.get(1);
}

// Every challenge solved while a topic is still untalked.
bool challengesDoneTopicsLeft() {
  auto chars = GameData::charList;
  // The 7 must follow the number of challenges in the case.
  return chars && !chars->hasTalkedAboutAllTopics() && chars->getChallengesComplete() == 7;
}

}  // namespace

const std::shared_ptr<EndingScreen>& ZMStory::ENDING_SCREEN() {
  // Callers get a reference to the static pointer itself, so resetStatics empties it for them too;
  // copy it to keep the screen.
  if (!endingScreen_) endingScreen_ = std::make_shared<EndingScreen>();
  return endingScreen_;
}

void ZMStory::resetStatics() { endingScreen_.reset(); }

ZMStory::ZMStory() {
  // A new story table means a slot is being opened: a chain left half-way in
  // another game does not carry over into this one.
  ENDING_SCREEN()->startAgain();
  chapter = 1;
  addChapter(1, ZMMinds::ID_CHAPTER_1_TO_2, ZMChars::ID_QUORVELL,
             Conversations::special(ZMChars::QUORVELL_CHAPTER_2),
             cluesFound({ZMClues::ID_COSTUME_DESIGNS, ZMClues::ID_BW_PHOTO}));
  addChapter(2, ZMMinds::ID_CHAPTER_2_TO_3, ZMChars::ID_QUORVELL,
             Conversations::special(ZMChars::QUORVELL_CHAPTER_3),
             cluesFound({ZMClues::ID_HUNTING_PHOTO, ZMClues::ID_FIREPLACE_POKER, ZMClues::ID_HUNTING_RIFLE}));
  // Deduction ids start at 1, so 0 names none.
  addChapter(3, 0, ZMChars::ID_QUORVELL, Conversations::special(ZMChars::QUORVELL_CHAPTER_4), endingGate());
}

void ZMStory::handleChapter(std::int32_t newChapter) {
  if (newChapter != 2) return;
  auto clues = GameData::clueList;
  auto photo = clues ? clues->byID(ZMClues::ID_BW_PHOTO) : nullptr;
  if (!photo) {
    rt::trace("[ZMStory.handleChapter] no clue", ZMClues::ID_BW_PHOTO);
    return;
  }
  // A chapter jump by key sequence sets the chapter directly, so it does not bring this fact.
  photo->info.set(2);
}

bool ZMStory::isTalkOptionUnlocked(unsigned topic) {
  switch (topic) {
    case 1:
    case 2:
      return true;
    case 3:
      return chapter >= 2;
    case 4:
      return chapter >= 3;
    default:
      return false;
  }
}

unsigned ZMStory::getMenuHintFrame() {
  if (chapter < 3) return outsideOfficeNoteFound() ? 3 : 1;
  if (challengesDoneTopicsLeft()) return 24;
  // Drawn anew on every call, so the hint can change between two looks. A draw of 17 gives 22, so
  // 24 never comes up by chance.
  return kMenuHintRandomFirst +
         static_cast<unsigned>(rt::random().nextInt(static_cast<int>(kMenuHintRandomCount)));
}

unsigned ZMStory::getMapHintFrame() {
  switch (chapter) {
    case 1:
      return outsideOfficeNoteFound() ? 2 : 1;
    case 2:
      return 3;
    case 3:
      return challengesDoneTopicsLeft() ? 6 : 4;
    case 4:
    case 5:
    case 6:
      return 5;
    default:
      return 1;
  }
}

unsigned ZMStory::getDialogueFrame(const Char& character) {
  const unsigned frame = Story::getDialogueFrame(character);
  // The base's choice stands unless it is Weybridge's own all-done frame.
  if (character.id != ZMChars::ID_WEYBRIDGE || frame != character.allDoneFrame) return frame;
  auto chars = GameData::charList;
  auto sally = chars ? chars->byID(ZMChars::ID_SALLY) : nullptr;
  return sally && sally->challengeStatus == Char::CHAL_SOLVED ? 3 : frame;
}
