#pragma once
// ZMMinds: the case's deduction list, built afresh on every slot opening.
// The list order (ids 1 to 11) is the order of the deductions in a save.
// Every construction points the statics at its new records.
#include <cstdint>
#include <memory>

#include "framework/data/minds/mind_list.h"

class ZMMinds : public MindList {
 public:
  static constexpr std::uint32_t ID_INTRO = 1;
  static constexpr std::uint32_t ID_CHAPTER_1_TO_2 = 2;
  static constexpr std::uint32_t ID_CHAPTER_2_TO_3 = 3;
  static constexpr std::uint32_t ID_CHALLENGE_SALLY = 4;
  static constexpr std::uint32_t ID_CHALLENGE_ECHO = 5;
  static constexpr std::uint32_t ID_CHALLENGE_HARPER = 6;
  static constexpr std::uint32_t ID_CHALLENGE_VANDEPEER = 7;
  static constexpr std::uint32_t ID_CHALLENGE_BURLE = 8;
  static constexpr std::uint32_t ID_CHALLENGE_FOLDER = 9;
  static constexpr std::uint32_t ID_CHALLENGE_WEYBRIDGE = 10;
  static constexpr std::uint32_t ID_ENDING = 11;

  inline static std::shared_ptr<Mind> INTRO;
  inline static std::shared_ptr<Mind> CHAPTER_1_TO_2;
  inline static std::shared_ptr<Mind> CHAPTER_2_TO_3;
  inline static std::shared_ptr<Mind> CHALLENGE_SALLY;
  inline static std::shared_ptr<Mind> CHALLENGE_ECHO;
  inline static std::shared_ptr<Mind> CHALLENGE_HARPER;
  inline static std::shared_ptr<Mind> CHALLENGE_VANDEPEER;
  inline static std::shared_ptr<Mind> CHALLENGE_BURLE;
  inline static std::shared_ptr<Mind> CHALLENGE_FOLDER;
  inline static std::shared_ptr<Mind> CHALLENGE_WEYBRIDGE;
  inline static std::shared_ptr<Mind> ENDING;

  ZMMinds();

  // Points the statics at nothing (the case's end: its screens go with it).
  static void resetStatics();
};
