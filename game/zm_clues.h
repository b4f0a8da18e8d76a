#pragma once
// ZMClues: the case's five clue categories and 23 clues, built afresh on
// every slot opening after the characters. The row order is the order of
// the clues in a save. The office key is hidden: it stays out of the browse
// ring, lastFound and completion.
//
// Every construction points the record statics (POLICE_FILE, ...) at its new
// records, so they always name the table built last.
#include <cstdint>
#include <memory>

#include "framework/data/clues/clue_list.h"

class ZMClues : public ClueList {
 public:
  // Categories; OTHER has no registered name.
  static constexpr std::uint32_t CLUES = 1;
  static constexpr std::uint32_t FILM = 2;
  static constexpr std::uint32_t CRIME_SCENE = 3;
  static constexpr std::uint32_t JOURNAL = 4;
  static constexpr std::uint32_t BOGGY_COSTUME = 5;
  static constexpr std::uint32_t OTHER = 6;

  static constexpr std::uint32_t ID_POLICE_FILE = 1;
  static constexpr std::uint32_t ID_MAP = 2;
  static constexpr std::uint32_t ID_BOGGY_HAT = 3;
  static constexpr std::uint32_t ID_WINDUP_TOY = 4;
  static constexpr std::uint32_t ID_FLOWER_BOOK = 5;
  static constexpr std::uint32_t ID_FOLDERS_FILE = 6;
  static constexpr std::uint32_t ID_SWAMP_JUICE = 7;
  static constexpr std::uint32_t ID_BOG_DOG = 8;
  static constexpr std::uint32_t ID_BW_PHOTO = 9;
  static constexpr std::uint32_t ID_FILM_FOOTAGE = 10;
  static constexpr std::uint32_t ID_HUNTING_RIFLE = 11;
  static constexpr std::uint32_t ID_CURTAIN_PIECE = 12;
  static constexpr std::uint32_t ID_LOCK_PICK = 13;
  static constexpr std::uint32_t ID_FIREPLACE_POKER = 14;
  static constexpr std::uint32_t ID_HUNTING_PHOTO = 15;
  static constexpr std::uint32_t ID_EXPLORERS_JOURNAL = 16;
  static constexpr std::uint32_t ID_MISSING_PAGE = 17;
  static constexpr std::uint32_t ID_COSTUME_DESIGNS = 18;
  static constexpr std::uint32_t ID_HEAD_PIECE = 19;
  static constexpr std::uint32_t ID_GLOVES = 20;
  static constexpr std::uint32_t ID_BLACK_LEGGINGS = 21;
  static constexpr std::uint32_t ID_FLIPPERS = 22;
  static constexpr std::uint32_t ID_OFFICE_KEY = 23;

  inline static std::shared_ptr<Clue> POLICE_FILE;
  inline static std::shared_ptr<Clue> MAP;
  inline static std::shared_ptr<Clue> BOGGY_HAT;
  inline static std::shared_ptr<Clue> WINDUP_TOY;
  inline static std::shared_ptr<Clue> FLOWER_BOOK;
  inline static std::shared_ptr<Clue> FOLDERS_FILE;
  inline static std::shared_ptr<Clue> SWAMP_JUICE;
  inline static std::shared_ptr<Clue> BOG_DOG;
  inline static std::shared_ptr<Clue> BW_PHOTO;
  inline static std::shared_ptr<Clue> FILM_FOOTAGE;
  inline static std::shared_ptr<Clue> HUNTING_RIFLE;
  inline static std::shared_ptr<Clue> CURTAIN_PIECE;
  inline static std::shared_ptr<Clue> LOCK_PICK;
  inline static std::shared_ptr<Clue> FIREPLACE_POKER;
  inline static std::shared_ptr<Clue> HUNTING_PHOTO;
  inline static std::shared_ptr<Clue> EXPLORERS_JOURNAL;
  inline static std::shared_ptr<Clue> MISSING_PAGE;
  inline static std::shared_ptr<Clue> COSTUME_DESIGNS;
  inline static std::shared_ptr<Clue> HEAD_PIECE;
  inline static std::shared_ptr<Clue> GLOVES;
  inline static std::shared_ptr<Clue> BLACK_LEGGINGS;
  inline static std::shared_ptr<Clue> FLIPPERS;
  inline static std::shared_ptr<Clue> OFFICE_KEY;

  // Builds the categories and the clues (the film footage with a new
  // interactive page of its own), hides the office key and applies the
  // start state of a new game: the police file found and looked at.
  ZMClues();

  // Tests: every record static back to none.
  static void resetStatics();
};
