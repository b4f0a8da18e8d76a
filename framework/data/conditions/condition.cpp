/*
 * Evaluates one condition against the lists the registry holds at the moment of the call, with a
 * missing list or record read as not met.
 */
#include "framework/data/conditions/condition.h"

#include "framework/data/game_data.h"

namespace {

// The sign test must precede the cast, because the default index -1 would become a huge position.
bool entry(const BoolList& list, std::int32_t index) {
  return index >= 0 && list.get(static_cast<std::size_t>(index));
}

}  // namespace

bool Condition::met() const {
  if (id < 0) return false;
  const auto key = static_cast<std::uint32_t>(id);
  switch (type) {
    case CHAR_MET:
    case CHAR_INFO:
    case CHAR_SHOWN:
    case CHAR_TALKED:
    case CHAL_COMPLETE: {
      auto character = GameData::charList ? GameData::charList->byID(key) : nullptr;
      if (!character) return false;
      if (type == CHAR_MET) return character->hasFound;
      if (type == CHAR_INFO) return entry(character->info, info);
      if (type == CHAR_SHOWN) return entry(character->hasShownChar, info);
      if (type == CHAR_TALKED) return entry(character->hasTalkedOptions, info);
      return character->challengeStatus == Char::CHAL_SOLVED;
    }
    case CLUE_FOUND:
    case CLUE_INFO: {
      auto clue = GameData::clueList ? GameData::clueList->byID(key) : nullptr;
      if (!clue) return false;
      return type == CLUE_FOUND ? clue->hasFound : entry(clue->info, info);
    }
    // The id names the character here and info names the clue, so the flag sits on the character
    // and the clue list is not consulted.
    case CLUE_SHOWN: {
      auto character = GameData::charList ? GameData::charList->byID(key) : nullptr;
      return character && entry(character->hasShownClue, info);
    }
    default:
      return false;
  }
}
