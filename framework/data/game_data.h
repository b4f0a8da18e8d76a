#pragma once
// GameData: the registry of the case for the whole run - the current tables,
// the tutorial flags and the chosen save slot. It writes the live state into
// the slot and lays a slot over freshly built tables, and it reveals facts
// from the marker clips that examine pages and conversations show.
//
// The tables are replaced on every slot opening; the tutorial flags, the
// track volumes and the hint option are not, so a new game carries over
// those of the game played before it in the same run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/data/areas/area_list.h"
#include "framework/data/bool_list.h"
#include "framework/data/chars/char_list.h"
#include "framework/data/clues/clue_list.h"
#include "framework/data/minds/mind_list.h"
#include "framework/data/save/save_data.h"
#include "framework/data/story/story.h"
#include "runtime/display/display_object.h"

// A marker clip as the fact handler sees it: the object itself (held
// weakly, for identity only), its instance name, and how to hide it.
struct FactMarker {
  std::weak_ptr<const void> object;
  std::string name;
  std::function<void()> hide;
};

// One saved field of a record kind: its name and the member it copies.
template <class Record>
struct SavedField {
  std::string_view name;
  std::variant<bool Record::*, std::uint32_t Record::*, BoolList Record::*> member;
};

class GameData {
 public:
  GameData() = delete;

  inline static std::shared_ptr<AreaList> areaList;
  inline static std::shared_ptr<CharList> charList;
  inline static std::shared_ptr<ClueList> clueList;
  inline static std::shared_ptr<MindList> mindList;
  inline static std::shared_ptr<Story> story;
  // Tutorial flags by index (1: the first deduction's tutorial).
  inline static BoolList shownTut;

  // Chooses the slot, 1 to 3; 0 chooses none, and saving and loading then
  // do nothing.
  static void setSaveSlotID(unsigned slot) { _saveSlotID = slot; }

  // Writes the live state into the chosen slot and writes the store.
  static void saveToSlot();
  // Lays the chosen slot's record over the tables by row position.
  static void loadFromSlot();
  // A snapshot of the live state, as saveToSlot stores it.
  static std::shared_ptr<SaveData> makeSaveData();
  // Lays a record over the live state.
  static void applySaveData(const SaveData& record);

  // Reveals the fact a marker names: "char"/"clue"/"note" + item id + "_" +
  // fact number from 1. A new fact saves and plays the update effect; a
  // known one hides the marker. The marker handled last is ignored.
  static void handleUpdate(const FactMarker& marker);
  // The same for a clip child: its instance name, hidden by making it
  // invisible.
  static void handleUpdate(const std::shared_ptr<rt::display::DisplayObject>& marker);

  // 40 % characters + 40 % clues + 20 % areas, each part truncated.
  static unsigned getPercentage();

  // Tests: no tables, no slot, no flags, no marker handled.
  static void reset();

  static const std::vector<SavedField<Area>> _areaFields;
  static const std::vector<SavedField<Clue>> _clueFields;
  static const std::vector<SavedField<Char>> _charFields;
  static const std::vector<SavedField<Mind>> _mindFields;

 private:
  inline static unsigned _saveSlotID = 0;
  inline static std::weak_ptr<const void> _lastUpdate;
};
