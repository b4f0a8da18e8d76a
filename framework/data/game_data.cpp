/*
 * Moves case state between the live tables and the save slots, and turns marker names into found
 * facts. Per-kind field tables drive both directions: saving copies each listed member of each row
 * into a named value, and loading finds it again by name and writes it back to the same row
 * position. A new fact from a marker saves the whole state at once through the chosen slot. The
 * tables, the slot number and the last marker are static, so every caller shares them. Choose the
 * slot and build the tables before loading, since loading only overwrites existing rows.
 */
#include "framework/data/game_data.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <type_traits>

#include "framework/audio/sfx.h"
#include "framework/screens/area/area_screen.h"
#include "library/audio/audio.h"
#include "runtime/core/trace.h"

// The names are the keys in the stored record, so renaming one makes older records miss that
// field. infoNum is listed too, which means that after a load the fact count comes from the record
// and not from the table.
const std::vector<SavedField<Area>> GameData::_areaFields = {
    {"hasFound", &Area::hasFound},   {"hasLookedAt", &Area::hasLookedAt},
    {"info", &Area::info},           {"infoNum", &Area::infoNum},
    {"prevFound", &Area::prevFound}, {"nextFound", &Area::nextFound},
    {"hasSolved", &Area::hasSolved}, {"hints", &Area::hints},
};

const std::vector<SavedField<Clue>> GameData::_clueFields = {
    {"hasFound", &Clue::hasFound},   {"hasLookedAt", &Clue::hasLookedAt},
    {"info", &Clue::info},           {"infoNum", &Clue::infoNum},
    {"prevFound", &Clue::prevFound}, {"nextFound", &Clue::nextFound},
};

const std::vector<SavedField<Char>> GameData::_charFields = {
    {"hasFound", &Char::hasFound},
    {"hasLookedAt", &Char::hasLookedAt},
    {"info", &Char::info},
    {"infoNum", &Char::infoNum},
    {"prevFound", &Char::prevFound},
    {"nextFound", &Char::nextFound},
    {"infoSuspicious", &Char::infoSuspicious},
    {"infoSuspiciousNum", &Char::infoSuspiciousNum},
    {"challengeStatus", &Char::challengeStatus},
    {"hasTalkedOptions", &Char::hasTalkedOptions},
    {"hasShownChar", &Char::hasShownChar},
    {"hasShownClue", &Char::hasShownClue},
};

const std::vector<SavedField<Mind>> GameData::_mindFields = {
    {"hasFound", &Mind::hasFound},
    {"hasLookedAt", &Mind::hasLookedAt},
};

namespace {

// Fact numbers a marker may name. Beyond this a name is taken as damaged
// rather than grow a fact list without bound.
constexpr std::uint32_t MAX_MARKER_FACT = 1024;

template <class Record>
SavedObject saveRecord(const Record& record, const std::vector<SavedField<Record>>& fields) {
  SavedObject object;
  for (const auto& field : fields)
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(record.*member)>;
          // The alternative is picked by the member's exact type, so a flag stays a flag and a
          // number stays a number. loadRecord relies on this when it asks for the same type.
          object.fields.emplace_back(std::string(field.name),
                                     SavedValue(std::in_place_type<T>, record.*member));
        },
        field.member);
  return object;
}

// Copies every field the object holds with the field's own kind.
template <class Record>
void loadRecord(Record& record, const SavedObject& object,
                const std::vector<SavedField<Record>>& fields) {
  for (const auto& field : fields) {
    const SavedValue* value = object.find(field.name);
    if (!value) continue;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(record.*member)>;
          // A value stored as another kind yields null here, and the member keeps what the table
          // gave it.
          if (const T* v = std::get_if<T>(value)) record.*member = *v;
        },
        field.member);
  }
}

template <class Record>
std::optional<std::vector<SavedObject>> saveList(const DataListOf<Record>* list,
                                                 const std::vector<SavedField<Record>>& fields) {
  if (!list) return std::nullopt;
  std::vector<SavedObject> objects;
  objects.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i)
    objects.push_back(saveRecord(*list->itemAt(i), fields));
  return objects;
}

// Object i goes to row i; rows without object keep their table values and
// objects past the last row are ignored.
template <class Record>
void loadList(const DataListOf<Record>* list,
              const std::optional<std::vector<SavedObject>>& objects,
              const std::vector<SavedField<Record>>& fields) {
  if (!list || !objects) return;
  const std::size_t n = std::min(list->size(), objects->size());
  for (std::size_t i = 0; i < n; ++i) loadRecord(*list->itemAt(i), (*objects)[i], fields);
}

// Accepts only text that is a number from end to end. "12" gives 12, while "", "12a", "-1" and a
// value too large for 32 bits give none.
std::optional<std::uint32_t> parseNumber(std::string_view text) {
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool sameObject(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  // Ownership identity: the weak reference keeps the control block, so a
  // new object can never take the identity of the one remembered.
  return !a.owner_before(b) && !b.owner_before(a);
}

// Slot 0 passes this test, so both callers check for it first.
bool slotInRange(unsigned slot, std::string_view method) {
  if (slot <= SaveData::SLOT_COUNT) return true;
  rt::trace(method, "no such slot", slot);
  return false;
}

}  // namespace

// Each part is truncated before the sum. With 50, 33 and 99 the parts are 20, 13 (from 1320 / 100)
// and 19 (from 1980 / 100), which gives 52 although the exact sum is 53. A list that is not there
// counts as 0.
unsigned GameData::getPercentage() {
  const unsigned c = charList ? charList->getPercentage() : 0;
  const unsigned k = clueList ? clueList->getPercentage() : 0;
  const unsigned a = areaList ? areaList->getPercentage() : 0;
  return 40 * c / 100 + 40 * k / 100 + 20 * a / 100;
}

std::shared_ptr<SaveData> GameData::makeSaveData() {
  auto record = std::make_shared<SaveData>();
  record->percentage = getPercentage();
  record->challenges = charList ? charList->getChallengesComplete() : 0;
  record->storyChapter = story ? story->chapter : 0;
  record->shownTut = shownTut;
  if (areaList) {
    record->areaFirstVisited = areaList->firstVisitedID;
    record->areaLastVisited = areaList->lastVisitedID;
    record->areaCurrent = areaList->currentAreaID;
  }
  if (clueList) record->clueCatagoriesFound = clueList->catagoriesFound;
  // A missing list is stored as none rather than as an empty list, and loadList then leaves the
  // rows alone.
  record->areaData = saveList<Area>(areaList.get(), _areaFields);
  record->clueData = saveList<Clue>(clueList.get(), _clueFields);
  record->charData = saveList<Char>(charList.get(), _charFields);
  record->mindData = saveList<Mind>(mindList.get(), _mindFields);
  record->musicVol = Audio::music->volume();
  record->sfxVol = Audio::sfx->volume();
  record->ambientVol = Audio::ambient->volume();
  record->speechVol = Audio::speech->volume();
  record->hintsOn = AreaScreen::showHints;
  return record;
}

// Fields and rows the record lacks keep their present values, so the tables should be freshly
// built or state from the previous game shows through.
void GameData::applySaveData(const SaveData& record) {
  // percentage and challenges only feed the slot widget; areaCurrent is the
  // area the title screen opens, whose arrival sets currentAreaID again.
  if (story) story->chapter = record.storyChapter;
  shownTut = record.shownTut;
  if (areaList) {
    areaList->firstVisitedID = record.areaFirstVisited;
    areaList->lastVisitedID = record.areaLastVisited;
  }
  if (clueList && record.clueCatagoriesFound)
    clueList->catagoriesFound = *record.clueCatagoriesFound;
  loadList<Area>(areaList.get(), record.areaData, _areaFields);
  loadList<Clue>(clueList.get(), record.clueData, _clueFields);
  loadList<Char>(charList.get(), record.charData, _charFields);
  loadList<Mind>(mindList.get(), record.mindData, _mindFields);
  Audio::music->setVolume(record.musicVol);
  Audio::sfx->setVolume(record.sfxVol);
  Audio::ambient->setVolume(record.ambientVol);
  Audio::speech->setVolume(record.speechVol);
  AreaScreen::showHints = record.hintsOn;
}

void GameData::saveToSlot() {
  if (_saveSlotID == 0 || !slotInRange(_saveSlotID, "[GameData.saveToSlot]")) return;
  rt::trace("[GameData.saveToSlot]", _saveSlotID);
  // The slot in memory is replaced first because saveToDisk writes from the slots, not from the
  // tables.
  SaveData::slots[_saveSlotID] = makeSaveData();
  SaveData::saveToDisk();
}

void GameData::loadFromSlot() {
  if (_saveSlotID == 0 || !slotInRange(_saveSlotID, "[GameData.loadFromSlot]")) return;
  const auto record = SaveData::slots[_saveSlotID];
  if (!record) {
    rt::trace("[GameData.loadFromSlot]", _saveSlotID, "empty slot");
    return;
  }
  rt::trace("[GameData.loadFromSlot]", _saveSlotID);
  applySaveData(*record);
}

void GameData::handleUpdate(const FactMarker& marker) {
  // The same marker can arrive repeatedly while it is on show. Comparing it with the last one
  // handled keeps a fact just found from being asked again at once, which would count as known and
  // hide the marker.
  if (marker.object.expired() || sameObject(marker.object, _lastUpdate)) return;
  const std::string_view name = marker.name;
  const std::string_view kind = name.substr(0, 4);
  if (kind != "char" && kind != "clue" && kind != "note") return;
  // The marker is remembered before its name is parsed, so one with a damaged number or an unknown
  // id is not examined again until another marker takes its place. Names of other kinds return
  // above and leave the memory as it was.
  _lastUpdate = marker.object;

  // The id runs to the first "_", the fact number to the next one.
  const std::string_view rest = name.substr(4);
  const auto split = rest.find('_');
  if (split == std::string_view::npos) return;
  std::string_view factText = rest.substr(split + 1);
  // Anything after a second "_" is ignored. "clue12_3_b" leaves "12_3_b", which splits into id 12
  // and "3_b", cut to fact 3 and stored at index 2. Without a second "_" the whole rest is the
  // fact number.
  factText = factText.substr(0, factText.find('_'));
  const auto id = parseNumber(rest.substr(0, split));
  const auto fact = parseNumber(factText);
  // Fact 0 must be refused before the subtraction below, which would wrap around to the largest
  // index.
  if (!id || !fact || *fact == 0 || *fact > MAX_MARKER_FACT) return;
  const std::uint32_t index = *fact - 1;

  bool isNew = false;
  unsigned effect = 0;
  if (kind == "char") {
    // An unknown id returns without hiding the marker, unlike a known fact.
    if (!charList || !charList->byID(*id)) return;
    isNew = charList->findInfo(*id, index);
    effect = Sfx::UPDATE_PROFILE;
  } else if (kind == "clue") {
    if (!clueList || !clueList->byID(*id)) return;
    isNew = clueList->findInfo(*id, index);
    effect = Sfx::UPDATE_CLUE;
  } else {
    if (!areaList || !areaList->byID(*id)) return;
    isNew = areaList->findInfo(*id, index);
    effect = Sfx::UPDATE_NOTE;
  }
  if (isNew) {
    // With no slot chosen this does nothing, yet the fact stays set in the tables and the sound
    // still plays.
    saveToSlot();
    Audio::sfx->playShortAudioID(effect, 0.6);
  } else if (marker.hide) {
    marker.hide();
  }
}

void GameData::handleUpdate(const std::shared_ptr<rt::display::DisplayObject>& marker) {
  if (!marker) return;
  // The lambda may hold the parameter by reference because the handler calls hide before it
  // returns and keeps only the weak object.
  handleUpdate(FactMarker{marker, marker->name(), [&marker] { marker->setVisible(false); }});
}

// Records still held elsewhere outlive this, since only the registry's share is dropped. The track
// volumes and the hint option are left as they are.
void GameData::reset() {
  areaList.reset();
  charList.reset();
  clueList.reset();
  mindList.reset();
  story.reset();
  shownTut.clear();
  _saveSlotID = 0;
  _lastUpdate.reset();
}
