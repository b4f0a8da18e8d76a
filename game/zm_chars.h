#pragma once
// ZMChars: the case's 13 characters, built afresh on every slot opening
// right after the area table (Weybridge's chemistry answers are the
// chemistry puzzle's screen of that table). The row order is the order of
// the characters in a save.
//
// Every construction points the record statics (QUORVELL, ...) at its new
// records, so they always name the table built last.
#include <cstdint>
#include <memory>

#include "framework/data/chars/char_list.h"

class ZMChars : public CharList {
 public:
  static constexpr std::uint32_t ID_QUORVELL = 0;
  static constexpr std::uint32_t ID_OFFICER_RARAD = 1;
  static constexpr std::uint32_t ID_LITTLE_GIRL = 2;
  static constexpr std::uint32_t ID_SALLY = 3;
  static constexpr std::uint32_t ID_ECHO = 4;
  static constexpr std::uint32_t ID_HARPER = 5;
  static constexpr std::uint32_t ID_VANDEPEER = 6;
  static constexpr std::uint32_t ID_BURLE = 7;
  static constexpr std::uint32_t ID_FOLDER = 8;
  static constexpr std::uint32_t ID_WEYBRIDGE = 9;
  static constexpr std::uint32_t ID_BOGGY = 10;
  static constexpr std::uint32_t ID_REMINGTON = 11;
  static constexpr std::uint32_t ID_BOAT_QUORVELL = 12;

  inline static std::shared_ptr<Char> QUORVELL;
  inline static std::shared_ptr<Char> OFFICER_RARAD;
  inline static std::shared_ptr<Char> LITTLE_GIRL;
  inline static std::shared_ptr<Char> SALLY;
  inline static std::shared_ptr<Char> ECHO;
  inline static std::shared_ptr<Char> HARPER;
  inline static std::shared_ptr<Char> VANDEPEER;
  inline static std::shared_ptr<Char> BURLE;
  inline static std::shared_ptr<Char> FOLDER;
  inline static std::shared_ptr<Char> WEYBRIDGE;
  inline static std::shared_ptr<Char> BOGGY;
  inline static std::shared_ptr<Char> REMINGTON;
  inline static std::shared_ptr<Char> BOAT_QUORVELL;

  // Special conversations, the n of Conversations::special(n).
  // The officer.
  static constexpr std::uint32_t RARAD_INTRO_1 = 1;
  static constexpr std::uint32_t RARAD_INTRO_2 = 2;
  static constexpr std::uint32_t RARAD_HELP_OPTIONS = 3;
  static constexpr std::uint32_t RARAD_HELP_1 = 4;
  static constexpr std::uint32_t RARAD_HELP_2 = 5;
  static constexpr std::uint32_t RARAD_HELP_3 = 6;
  static constexpr std::uint32_t RARAD_HELP_RETURN = 7;
  // The little girl.
  static constexpr std::uint32_t LITTLE_GIRL_CONVO_1 = 10;
  static constexpr std::uint32_t LITTLE_GIRL_CONVO_2 = 11;
  static constexpr std::uint32_t LITTLE_GIRL_CONVO_3 = 12;
  // The detective.
  static constexpr std::uint32_t QUORVELL_CHAPTER_2 = 13;
  static constexpr std::uint32_t QUORVELL_CHAPTER_3 = 14;
  static constexpr std::uint32_t QUORVELL_CHAPTER_4 = 15;
  static constexpr std::uint32_t QUORVELL_ENDING_1 = 16;
  static constexpr std::uint32_t QUORVELL_ENDING_2 = 17;
  static constexpr std::uint32_t QUORVELL_ENDING_3 = 18;
  static constexpr std::uint32_t QUORVELL_ENDING_4 = 19;
  static constexpr std::uint32_t QUORVELL_ENDING_5 = 20;
  static constexpr std::uint32_t QUORVELL_ENDING_6 = 21;
  static constexpr std::uint32_t QUORVELL_ENDING_7 = 22;
  static constexpr std::uint32_t QUORVELL_EPILOGUE = 23;

  // Builds the table and the start state of a new game: characters 0, 1, 2,
  // 10, 11 and 12 met, Boggy's fact 2 and Remington's facts 0, 2 and 3
  // found (and marked suspicious). The area table must be built first.
  ZMChars();

  // Every topic of every suspect (3 to 9) talked.
  bool hasTalkedAboutAllTopics() const override;

  // Tests: every record static back to none.
  static void resetStatics();
};
