/*
 * Turns save slots into AMF3 values and back, and moves the three slots between memory and the
 * local store. toValue and fromValue mirror each other through the paired helpers above them, one
 * writing and one reading each kind of field. Reading is tolerant: a member that does not fit
 * costs only itself, and a slot is refused as a whole only when it is no object of the alias. The
 * slots and the unread values are shared static state that loadFromDisk fills and saveToDisk
 * writes out in full. Loading must therefore come before the first save, or slots not yet read
 * would be written as null.
 */
#include "framework/data/save/save_data.h"

#include <cmath>
#include <limits>

#include "runtime/amf/record.h"
#include "runtime/app/notice.h"
#include "runtime/core/trace.h"
#include "runtime/store/local_store.h"

using rt::amf::Array;
using rt::amf::Object;
using rt::amf::Value;

namespace {

// Indexes a stored list may use. The tables have at most a few dozen rows
// and flags; an index past this comes from a damaged file and is dropped
// rather than grow a list without bound.
constexpr std::size_t MAX_STORED_INDEX = 4096;

// Calls fn(index, value) for every entry of an array, dense and
// associative, below MAX_STORED_INDEX; false when entries were dropped.
template <class Fn>
bool forEachEntry(const Array& array, Fn&& fn) {
  // Index 4095 is the last one accepted. Dense entries run in order, so the first one past the
  // limit ends the walk; associative keys have no such order, so there only the single entry is
  // passed over.
  bool complete = true;
  for (std::size_t i = 0; i < array.dense.size(); ++i) {
    if (i >= MAX_STORED_INDEX) return false;
    fn(i, array.dense[i]);
  }
  for (const auto& [key, value] : array.assoc) {
    auto index = rt::amf::indexFromKey(key);
    // A key that is not an index is ignored and does not count as dropped, so the result can still
    // be true.
    if (!index) continue;
    if (*index >= MAX_STORED_INDEX) {
      complete = false;
      continue;
    }
    fn(*index, value);
  }
  return complete;
}

void dropped(std::string_view what) {
  rt::trace("[SaveData.fromValue] entries past", MAX_STORED_INDEX, "of", what, "dropped");
}

// Only flags that were set are written, so an unset flag stays distinct from one set to false:
// with flag 1 true and flag 3 false, the array gets entries 1 and 3 and nothing for 0 or 2.
Value flagsValue(const BoolList& list) {
  auto array = std::make_shared<Array>();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list.isSet(i)) array->set(i, Value(list.get(i)));
  return array;
}

BoolList flagsFrom(const Array& array, std::string_view what) {
  BoolList list;
  if (!forEachEntry(array, [&](std::size_t i, const Value& v) {
        // An entry that is not a boolean leaves its flag unset rather than false.
        if (auto b = v.asBool()) list.set(i, *b);
      }))
    dropped(what);
  return list;
}

// Accepts whole numbers from 0 to 4294967295: 3.0 gives 3, while -1, 2.5, NaN and 4294967296 give
// none. The checks must precede the cast, because converting a double outside the target's range
// is undefined behaviour.
std::optional<std::uint32_t> unsignedFrom(const Value& v) {
  auto d = v.asNumber();
  if (!d || !std::isfinite(*d) || *d < 0 || *d > std::numeric_limits<std::uint32_t>::max() ||
      std::floor(*d) != *d)
    return std::nullopt;
  return static_cast<std::uint32_t>(*d);
}

Value objectValue(const SavedObject& saved) {
  auto object = Object::anonymous();
  // clang 14 cannot capture a structured binding in a lambda: the field's
  // name is a plain reference.
  for (const auto& field : saved.fields) {
    const std::string& name = field.first;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // The branch is chosen at compile time for each alternative of the variant; a flag list
          // needs its own conversion, while a flag or a number goes straight into a Value.
          if constexpr (std::is_same_v<T, BoolList>)
            object->set(name, flagsValue(v));
          else
            object->set(name, Value(v));
        },
        field.second);
  }
  return object;
}

// Every member of a flag, whole-number or flag-list kind; others are skipped.
SavedObject savedFrom(const Object& object) {
  SavedObject saved;
  // The first kind that fits decides the stored alternative. A negative or fractional number fits
  // none of them, and the field is then absent from the result.
  auto take = [&](const std::string& name, const Value& v) {
    if (auto b = v.asBool()) {
      saved.set(name, *b);
    } else if (auto n = unsignedFrom(v)) {
      saved.set(name, *n);
    } else if (auto array = v.asArray()) {
      saved.set(name, flagsFrom(*array, name));
    }
  };
  // Sealed members come first and set replaces by name, so a dynamic member of the same name would
  // win.
  for (std::size_t i = 0; i < object.sealedNames().size(); ++i)
    take(object.sealedNames()[i], object.sealedValues()[i]);
  for (const auto& [name, v] : object.dynamicMembers()) take(name, v);
  return saved;
}

Value listValue(const std::optional<std::vector<SavedObject>>& list) {
  // No list becomes null and an empty list becomes an empty array, so listFrom can tell the two
  // apart.
  if (!list) return Value::null();
  auto array = std::make_shared<Array>();
  for (const auto& saved : *list) array->push(objectValue(saved));
  return array;
}

// Object i of the list for row i; an entry that is no object is an object
// without fields, so its row keeps its table values.
std::optional<std::vector<SavedObject>> listFrom(const Value& v, std::string_view what) {
  auto array = v.asArray();
  if (!array) return std::nullopt;
  std::vector<SavedObject> list;
  if (!forEachEntry(*array, [&](std::size_t i, const Value& entry) {
        // Associative entries may arrive in any order, so the list grows to fit each index.
        // Entries 0 and 3 alone give four rows, with rows 1 and 2 holding no fields. Growing
        // before the object check keeps the place of an entry that is no object.
        if (list.size() <= i) list.resize(i + 1);
        if (auto object = entry.asObject()) list[i] = savedFrom(*object);
      }))
    dropped(what);
  return list;
}

Value flagMapValue(const std::optional<std::map<std::string, bool>>& map) {
  if (!map) return Value::null();
  auto object = Object::anonymous();
  for (const auto& [name, found] : *map) object->set(name, Value(found));
  return object;
}

std::optional<std::map<std::string, bool>> flagMapFrom(const Value& v) {
  auto object = v.asObject();
  if (!object) return std::nullopt;
  std::map<std::string, bool> map;
  for (std::size_t i = 0; i < object->sealedNames().size(); ++i)
    if (auto b = object->sealedValues()[i].asBool()) map[object->sealedNames()[i]] = *b;
  // Both member kinds are read; a member that is not a boolean is left out of the map.
  for (const auto& [name, member] : object->dynamicMembers())
    if (auto b = member.asBool()) map[name] = *b;
  return map;
}

// A volume is a finite level of at least 0.
double volumeFrom(const Value& v, double fallback) {
  auto d = v.asNumber();
  return d && std::isfinite(*d) && *d >= 0 ? *d : fallback;
}

std::shared_ptr<rt::store::LocalStore> saveStore() { return rt::store::getLocal(SaveData::STORE_NAME); }

}  // namespace

void SaveData::registerClassAlias() { rt::amf::registry().addTypeName<SaveData>(ALIAS); }

Value SaveData::toValue() const {
  // These names are the keys fromValue looks up. A name changed on one side only raises no error:
  // the field just reads back as its default, and slots already stored lose it the same way.
  return Object::typed(std::string(ALIAS), {
                                               {"percentage", Value(percentage)},
                                               {"challenges", Value(challenges)},
                                               {"storyChapter", Value(storyChapter)},
                                               {"areaFirstVisited", Value(areaFirstVisited)},
                                               {"areaLastVisited", Value(areaLastVisited)},
                                               {"areaCurrent", Value(areaCurrent)},
                                               {"clueCatagoriesFound", flagMapValue(clueCatagoriesFound)},
                                               {"areaData", listValue(areaData)},
                                               {"clueData", listValue(clueData)},
                                               {"charData", listValue(charData)},
                                               {"mindData", listValue(mindData)},
                                               {"musicVol", Value(musicVol)},
                                               {"ambientVol", Value(ambientVol)},
                                               {"sfxVol", Value(sfxVol)},
                                               {"speechVol", Value(speechVol)},
                                               {"hintsOn", Value(hintsOn)},
                                               {"shownTut", flagsValue(shownTut)},
                                           });
}

std::shared_ptr<SaveData> SaveData::fromValue(const Value& value) {
  auto object = value.asObject();
  if (!object || object->alias() != ALIAS) return nullptr;
  // The fresh record supplies the defaults that each line below falls back on.
  auto record = std::make_shared<SaveData>();
  const Object& o = *object;
  record->percentage = unsignedFrom(o.get("percentage")).value_or(record->percentage);
  record->challenges = unsignedFrom(o.get("challenges")).value_or(record->challenges);
  record->storyChapter = o.get("storyChapter").asInt().value_or(record->storyChapter);
  record->areaFirstVisited = o.get("areaFirstVisited").asInt().value_or(record->areaFirstVisited);
  record->areaLastVisited = o.get("areaLastVisited").asInt().value_or(record->areaLastVisited);
  record->areaCurrent = o.get("areaCurrent").asInt().value_or(record->areaCurrent);
  record->clueCatagoriesFound = flagMapFrom(o.get("clueCatagoriesFound"));
  record->areaData = listFrom(o.get("areaData"), "areaData");
  record->clueData = listFrom(o.get("clueData"), "clueData");
  record->charData = listFrom(o.get("charData"), "charData");
  record->mindData = listFrom(o.get("mindData"), "mindData");
  record->musicVol = volumeFrom(o.get("musicVol"), record->musicVol);
  record->ambientVol = volumeFrom(o.get("ambientVol"), record->ambientVol);
  record->sfxVol = volumeFrom(o.get("sfxVol"), record->sfxVol);
  record->speechVol = volumeFrom(o.get("speechVol"), record->speechVol);
  record->hintsOn = o.get("hintsOn").asBool().value_or(record->hintsOn);
  if (auto tut = o.get("shownTut").asArray()) record->shownTut = flagsFrom(*tut, "shownTut");
  return record;
}

void SaveData::saveToDisk() {
  auto store = saveStore();
  auto list = std::make_shared<Array>();
  for (std::size_t n = 1; n <= SLOT_COUNT; ++n) {
    if (slots[n]) {
      // Once a record occupies the slot, the kept value is given up; if the slot is emptied later,
      // null is written and the old value does not return.
      _unread[n] = Value();
      list->set(n, slots[n]->toValue());
    } else if (!_unread[n].isNullish()) {
      // The unreadable value goes back unchanged. With a record in slot 1, an unreadable slot 2
      // and an empty slot 3, the list holds the record, the old value and null.
      list->set(n, _unread[n]);
    } else {
      list->set(n, Value::null());
    }
  }
  store->data().set(SLOTS_PROPERTY, list);
  // Every failed write is traced, but the player's notice depends on the flag below, which only
  // reset clears. A later save builds the list anew from the slots and tries again.
  if (auto status = store->flush(); !status) {
    rt::trace("[SaveData.saveToDisk] the slots were not written:", status.error);
    // The player would go on believing the game is saved: told once a
    // session, and the game goes on (the stored file is as it was).
    if (!saveFailureTold_) {
      saveFailureTold_ = true;
      rt::app::tellPlayer(SAVE_FAILED_TITLE, std::string(SAVE_FAILED_TEXT) + " (" + status.error + ")");
    }
  }
}

void SaveData::loadFromDisk() {
  auto store = saveStore();
  const Value& stored = store->data().get(SLOTS_PROPERTY);
  auto list = stored.asArray();
  if (!list) {
    // An undefined property is the normal state before any save and passes silently; any other
    // value that is not an array is traced.
    if (!stored.isUndefined())
      rt::trace("[SaveData.loadFromDisk]", SLOTS_PROPERTY, "is", rt::amf::typePhrase(stored.type()),
                "- read as three empty slots");
    list = std::make_shared<Array>();
    // From here on the entries are read through list, not through stored, which refers to the
    // property being replaced. Nothing is flushed here, so this call does not write the empty list
    // out.
    store->data().set(SLOTS_PROPERTY, list);
  }
  for (std::size_t n = 1; n <= SLOT_COUNT; ++n) {
    const Value& entry = list->at(n);
    slots[n] = fromValue(entry);
    // Kept only when the entry holds something that did not read as a record; a null or undefined
    // entry is simply an empty slot. Both arrays are overwritten for each slot, so a record in
    // memory that was not saved is lost on loading.
    _unread[n] = slots[n] || entry.isNullish() ? Value() : entry;
    if (!slots[n] && !entry.isNullish())
      rt::trace("[SaveData.loadFromDisk] slot", n, "is not a save record; kept in the store as it is");
  }
  slots[0] = nullptr;
}

// Clears memory only; the store keeps its contents, and loadFromDisk can read them again.
void SaveData::reset() {
  slots = {};
  _unread = {};
  saveFailureTold_ = false;
}
