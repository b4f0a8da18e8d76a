#pragma once
// CharList: the characters, the character browse ring, completion and the
// challenges.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/chars/char.h"
#include "framework/data/data_list.h"

class CharList : public DataListOf<Char> {
 public:
  // Meets a character and rebuilds the ring (met characters with a profile
  // page); only the first call is new.
  bool meetChar(std::uint32_t charID);
  // Sets a fact and marks it suspicious; true when it was not set before.
  bool findInfo(std::uint32_t charID, std::uint32_t factIndex);
  // Over the profiled characters: 7 × met ÷ meetable + 21 × solved ÷
  // meetable + 72 × facts found ÷ facts, each part truncated, 0 for a part
  // without divisor.
  unsigned getPercentage() const;
  // Meetable characters whose challenge is solved.
  unsigned getChallengesComplete() const;
  virtual bool hasTalkedAboutAllTopics() const { return false; }
  // The character has challenge conditions, is met, all of them are met and
  // its challenge is still locked.
  bool isCharChallengeConditionMet(std::uint32_t charID) const;
  // The first character, in ascending id order, whose challenge can be
  // opened; none when there is none.
  std::shared_ptr<Char> getCharChallengeConditionMet() const;

 protected:
  CharList() = default;

  // A character with 8 facts written false.
  std::shared_ptr<Char> addChar(std::uint32_t charID, std::string name,
                                std::uint32_t profileFrame = 0, std::uint32_t chalHintFrame = 0,
                                std::uint32_t allDoneFrame = 0, std::uint32_t musicID = 0,
                                std::optional<std::vector<std::string>> surprised = std::nullopt);
  void addConversation(std::uint32_t charID, std::uint32_t convoID, std::uint32_t frame);
  void addCommonConversation(const std::vector<std::uint32_t>& charIDs, std::uint32_t convoID,
                             std::uint32_t frame);
  void addSpecialConversationScreen(std::uint32_t charID, std::uint32_t convoID,
                                    std::shared_ptr<AbstractScreen> screen);
  // Locks the character's challenge (state 2) behind the conditions.
  void addChallenge(std::uint32_t charID, std::uint32_t mindID,
                    std::shared_ptr<ConditionGroup> conditions = nullptr);

 private:
  std::shared_ptr<Char> builderChar(std::string_view method, std::uint32_t charID) const;
};
