#pragma once
// Condition: one test of the case state. It keeps no reference to the state:
// each `met` looks the character or clue up in the registry's current lists,
// so a condition built with one set of tables reads the tables of the slot
// opened last.
#include <cstdint>

class Condition {
 public:
  static constexpr std::int32_t CHAR_MET = 1;       // character id met
  static constexpr std::int32_t CHAR_INFO = 2;      // character id has fact info
  static constexpr std::int32_t CHAR_SHOWN = 3;     // profile of character info shown to id
  static constexpr std::int32_t CHAR_TALKED = 4;    // character id talked about topic index info
  static constexpr std::int32_t CLUE_FOUND = 5;     // clue id found
  static constexpr std::int32_t CLUE_INFO = 6;      // clue id has fact info
  static constexpr std::int32_t CLUE_SHOWN = 7;     // clue info shown to character id
  static constexpr std::int32_t CHAL_COMPLETE = 8;  // character id solved its challenge

  Condition(std::int32_t kind, std::int32_t itemID, std::int32_t index = -1)
      : type(kind), id(itemID), info(index) {}

  // Any other kind, an id without record, a negative index and a list entry
  // never set are not met.
  bool met() const;

  std::int32_t type;
  std::int32_t id;
  std::int32_t info;
};
