#pragma once
// SaveData: the stored record of one save slot, and the three slots of the
// run in the local store "ZandermoorSave" (property "saveSlots", slots 1 to
// 3). The record holds copies: nothing in it refers to the live tables.
//
// In the store a slot is an AMF3 object of the class alias below with the
// record's fields as sealed members, in order (docs/case-data.md). A slot
// that does not read back as such a record reads as empty but is kept in the
// store as it was, until a record is put into that slot.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/bool_list.h"
#include "framework/data/save/saved_object.h"
#include "runtime/amf/value.h"

class SaveData {
 public:
  // The class alias a slot is stored under, the store and its property.
  static constexpr std::string_view ALIAS = "com.mirrowood.quorvell.data.save.SaveData";
  static constexpr std::string_view STORE_NAME = "ZandermoorSave";
  static constexpr std::string_view SLOTS_PROPERTY = "saveSlots";
  static constexpr std::size_t SLOT_COUNT = 3;

  // Total completion at the save, 0 to 100, and the solved challenges: for
  // the slot widget only.
  std::uint32_t percentage = 0;
  std::uint32_t challenges = 0;
  std::int32_t storyChapter = 0;
  std::int32_t areaFirstVisited = 0;
  std::int32_t areaLastVisited = 0;
  // The main area entered last: the title screen opens it.
  std::int32_t areaCurrent = 0;
  std::optional<std::map<std::string, bool>> clueCatagoriesFound;
  // One object per record of each table, by row position.
  std::optional<std::vector<SavedObject>> areaData;
  std::optional<std::vector<SavedObject>> clueData;
  std::optional<std::vector<SavedObject>> charData;
  std::optional<std::vector<SavedObject>> mindData;
  double musicVol = 1;
  double ambientVol = 1;
  double sfxVol = 1;
  double speechVol = 1;
  bool hintsOn = true;
  BoolList shownTut;

  bool operator==(const SaveData&) const = default;

  // Makes the alias known to the AMF3 registry (slots read as generic
  // objects of that alias). The entry class calls it before the store is
  // first read; calling it again does nothing.
  static void registerClassAlias();

  // Puts the slots into the store's "saveSlots" and writes the store. A
  // write that fails is traced; the slots in memory stay as they are.
  static void saveToDisk();
  // Reads the slots from the store. A store without "saveSlots" gets an
  // empty list (in memory only).
  static void loadFromDisk();

  // The record as an AMF3 value, and back; none for a value that is not a
  // record of the alias. Members that are missing or do not fit keep their
  // defaults.
  rt::amf::Value toValue() const;
  static std::shared_ptr<SaveData> fromValue(const rt::amf::Value& value);

  // What the player is told, once a session, when the slots cannot be saved.
  static constexpr const char* SAVE_FAILED_TITLE = "The game could not be saved";
  static constexpr const char* SAVE_FAILED_TEXT =
      "Your progress since the last save is not stored; the game goes on, and the saved game is kept as it "
      "was";

  // Tests: empty slots, nothing kept.
  static void reset();

  // The slots by number; index 0 is never used, none is an empty slot.
  inline static std::array<std::shared_ptr<SaveData>, SLOT_COUNT + 1> slots;

 private:
  // What the store held in each slot that did not read back as a record.
  inline static std::array<rt::amf::Value, SLOT_COUNT + 1> _unread;
  // A failed save was told to the player (once a session).
  inline static bool saveFailureTold_ = false;
};
