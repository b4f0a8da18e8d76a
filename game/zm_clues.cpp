/*
 * Builds the clue table from a static list of rows. The constructor registers the named
 * categories, adds each row's clue and stores the returned record in that clue's static, then
 * applies the start state through those records. The rows hold only data and addresses of statics,
 * so one list serves each construction and also resetStatics. Other tables refer to clues by id,
 * which stays fixed while the records are replaced.
 */
#include "game/zm_clues.h"

#include <string_view>
#include <vector>

#include "game/screens/clues/film_footage_clue.h"

namespace {

using Z = ZMClues;

struct Row {
  std::uint32_t id;
  std::string_view name;
  // Where the constructor stores the new record and resetStatics clears it; each clue needs a
  // static of its own.
  std::shared_ptr<Clue>* record;
  std::uint32_t catagory;
  // Pages 1 to 29 are each used by exactly one clue. A clue may have several, as the police file
  // has 1 to 3, or none, as the office key.
  std::vector<std::uint32_t> pages;
  // Number of facts. Conditions elsewhere name a fact by index, so lowering a count can leave a
  // condition asking for a fact that is gone.
  std::uint32_t facts;
};

// The clues in table order, which is the save order.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {Z::ID_POLICE_FILE, "policeFile", &Z::POLICE_FILE, Z::CLUES, {1, 2, 3}, 1},
      {Z::ID_MAP, "map", &Z::MAP, Z::CLUES, {4}, 1},
      {Z::ID_BOGGY_HAT, "boggyHat", &Z::BOGGY_HAT, Z::CLUES, {11}, 3},
      {Z::ID_WINDUP_TOY, "windupToy", &Z::WINDUP_TOY, Z::CLUES, {12}, 2},
      {Z::ID_FLOWER_BOOK, "flowerBook", &Z::FLOWER_BOOK, Z::CLUES, {16}, 1},
      {Z::ID_FOLDERS_FILE, "foldersFile", &Z::FOLDERS_FILE, Z::CLUES, {17, 18}, 1},
      {Z::ID_SWAMP_JUICE, "swampJuice", &Z::SWAMP_JUICE, Z::CLUES, {23}, 3},
      {Z::ID_BOG_DOG, "bogDog", &Z::BOG_DOG, Z::CLUES, {24}, 2},
      {Z::ID_BW_PHOTO, "bwPhoto", &Z::BW_PHOTO, Z::FILM, {5}, 3},
      {Z::ID_FILM_FOOTAGE, "filmFootage", &Z::FILM_FOOTAGE, Z::FILM, {6}, 1},
      {Z::ID_HUNTING_RIFLE, "huntingRifle", &Z::HUNTING_RIFLE, Z::CRIME_SCENE, {13}, 2},
      {Z::ID_CURTAIN_PIECE, "curtainPiece", &Z::CURTAIN_PIECE, Z::CRIME_SCENE, {19}, 2},
      {Z::ID_LOCK_PICK, "lockPick", &Z::LOCK_PICK, Z::CRIME_SCENE, {20}, 3},
      {Z::ID_FIREPLACE_POKER, "fireplacePoker", &Z::FIREPLACE_POKER, Z::CRIME_SCENE, {25}, 2},
      {Z::ID_HUNTING_PHOTO, "huntingPhoto", &Z::HUNTING_PHOTO, Z::CRIME_SCENE, {26, 27}, 3},
      {Z::ID_EXPLORERS_JOURNAL, "explorersJournal", &Z::EXPLORERS_JOURNAL, Z::JOURNAL, {7, 8}, 2},
      {Z::ID_MISSING_PAGE, "missingPage", &Z::MISSING_PAGE, Z::JOURNAL, {9, 10}, 2},
      {Z::ID_COSTUME_DESIGNS, "costumeDesigns", &Z::COSTUME_DESIGNS, Z::BOGGY_COSTUME, {14, 15}, 2},
      {Z::ID_HEAD_PIECE, "headPiece", &Z::HEAD_PIECE, Z::BOGGY_COSTUME, {21}, 3},
      {Z::ID_GLOVES, "gloves", &Z::GLOVES, Z::BOGGY_COSTUME, {22}, 3},
      {Z::ID_BLACK_LEGGINGS, "blackLeggings", &Z::BLACK_LEGGINGS, Z::BOGGY_COSTUME, {28}, 5},
      {Z::ID_FLIPPERS, "flippers", &Z::FLIPPERS, Z::BOGGY_COSTUME, {29}, 3},
      {Z::ID_OFFICE_KEY, "officeKey", &Z::OFFICE_KEY, Z::OTHER, {}, 1},
  };
  return table;
}

}  // namespace

ZMClues::ZMClues() {
  addCatagory(CLUES, "clues");
  addCatagory(FILM, "film");
  addCatagory(CRIME_SCENE, "crimeScene");
  addCatagory(JOURNAL, "journal");
  addCatagory(BOGGY_COSTUME, "boggyCostume");

  for (const auto& row : rows()) {
    // Stays null for every clue but the film footage, whose page is made anew each time so that
    // nothing carries over from the previous slot.
    std::shared_ptr<AbstractInteractiveClue> interactive;
    if (row.id == ID_FILM_FOOTAGE) interactive = std::make_shared<FilmFootageClue>();
    *row.record =
        addClue(row.id, std::string(row.name), row.catagory, row.pages, row.facts, std::move(interactive));
  }
  // Goes through the static, so it must come after the loop that fills it.
  OFFICE_KEY->isHidden = true;

  findClue(ID_POLICE_FILE, true);
}

void ZMClues::resetStatics() {
  for (const auto& row : rows()) row.record->reset();
}
