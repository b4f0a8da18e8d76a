#pragma once
// Char: one character of the case - met or not, facts with the player's
// suspicious marks, challenge state, topics talked and what was shown to
// them, and the frames of their talk movie by conversation id.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "framework/data/conditions/condition_group.h"
#include "framework/data/data_item.h"

class AbstractScreen;

class Char : public DataItem {
 public:
  // Challenge states.
  static constexpr std::uint32_t CHAL_NONE = 1;       // no challenge
  static constexpr std::uint32_t CHAL_NOT_FOUND = 2;  // locked
  static constexpr std::uint32_t CHAL_FOUND = 3;      // unlocked
  static constexpr std::uint32_t CHAL_SOLVED = 4;     // solved

  // A conversation is a frame of the talk movie, or a screen pushed in its
  // place.
  using Conversation = std::variant<std::uint32_t, std::shared_ptr<AbstractScreen>>;

  // Topics 1 to 4 all talked (entries 0 to 3 of hasTalkedOptions).
  bool hasTalkedAllOptions() const {
    return hasTalkedOptions.get(0) && hasTalkedOptions.get(1) && hasTalkedOptions.get(2) &&
           hasTalkedOptions.get(3);
  }
  // The conversation under an id; none when there is none.
  const Conversation* conversation(std::uint32_t convoID) const {
    auto it = conversations.find(convoID);
    return it == conversations.end() ? nullptr : &it->second;
  }

  // Per fact, the player's suspicious mark.
  BoolList infoSuspicious;
  std::uint32_t infoSuspiciousNum = 0;
  std::uint32_t challengeStatus = CHAL_NONE;
  // Topics 1 to 4 talked, at 0 to 3.
  BoolList hasTalkedOptions;
  // By character id: that character's profile was shown to this one.
  BoolList hasShownChar;
  // By clue id: that clue was shown to this character.
  BoolList hasShownClue;
  // Frame of the profile page; 0: no profile page.
  std::uint32_t profileFrame = 0;
  // Talk-menu hint frames once all topics are talked, and once the
  // challenge is solved as well.
  std::uint32_t chalHintFrame = 0;
  std::uint32_t allDoneFrame = 0;
  // Counts in the met and solved parts of completion and in the solved
  // challenges.
  bool meetable = true;
  // Counts in character completion.
  bool profiled = true;
  std::map<std::uint32_t, Conversation> conversations;
  std::uint32_t musicID = 0;
  // Surprise clip names; none when the character has none.
  std::optional<std::vector<std::string>> surprised;
  // The deduction opened when the challenge becomes available.
  std::uint32_t challengeMindID = 0;
  std::shared_ptr<ConditionGroup> challengeConditions;
};
