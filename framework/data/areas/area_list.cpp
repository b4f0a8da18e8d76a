/*
 * Fills the area table and then tracks the player's progress through it. The builders look an area
 * up by id and change its record, so addArea has to run for an id before another builder uses it;
 * an unknown id is traced and the call changes nothing. During play, visitArea links the main
 * areas into a circular list in the order of their first visit, and findInfo sets the notes that
 * getPercentage reports on.
 */
#include "framework/data/areas/area_list.h"

#include "framework/screens/area/area_screen.h"
#include "library/assets/asset_manager.h"
#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"

std::shared_ptr<Area> AreaList::builderArea(std::string_view method, std::uint32_t areaID) const {
  auto area = byID(areaID);
  if (!area) rt::trace(method, "no area", areaID);
  return area;
}

std::shared_ptr<Area> AreaList::addArea(std::uint32_t areaID, std::string name,
                                        std::optional<std::string> boxMovie, std::uint32_t notesNum,
                                        std::vector<std::uint32_t> hintsExamines,
                                        std::uint32_t musicID, double musicVolume) {
  auto area = std::make_shared<Area>();
  area->id = areaID;
  area->name = std::move(name);
  area->boxGraphicMovie = std::move(boxMovie);
  area->infoNum = notesNum;
  area->info = BoolList::filled(notesNum);
  // The size is read before the next line moves the vector away; read after the move, it could be
  // zero and the area would get no hint flags.
  area->hints = BoolList::filled(hintsExamines.size());
  area->hintsExamines = std::move(hintsExamines);
  area->musicID = musicID;
  area->musicVolume = musicVolume * 0.7;
  return addItem(std::move(area));
}

std::shared_ptr<Area> AreaList::setScreen(std::uint32_t areaID,
                                          std::shared_ptr<AbstractScreen> screen,
                                          std::int32_t screenType) {
  auto area = builderArea("[AreaList.setScreen]", areaID);
  if (!area) return nullptr;
  // An area screen learns its record here, whatever pointer type the caller
  // holds it by.
  if (auto* areaScreen = dynamic_cast<AreaScreen*>(screen.get())) areaScreen->area = area;
  // This move empties the local pointer, so it has to follow the cast above; in the other order an
  // area screen would not get its link back to the record.
  area->screen = std::move(screen);
  area->screenType = screenType;
  return area;
}

void AreaList::addPath(std::uint32_t areaID1, std::uint32_t areaID2, unsigned direction,
                       std::vector<std::string> audio) {
  auto a1 = builderArea("[AreaList.addPath]", areaID1);
  auto a2 = builderArea("[AreaList.addPath]", areaID2);
  if (!a1 || !a2) return;
  // For example, addPath(5, 2, LEFT_RIGHT) stores 5 in the paths of area 2, which has the lower
  // id, and puts each id in the other's pathsAll. Key 37 of area 5 then holds the name of area 2,
  // and key 39 of area 2 holds the name of area 5.
  if (areaID2 > areaID1)
    a1->paths.push_back(areaID2);
  else
    a2->paths.push_back(areaID1);
  a1->pathsAll.push_back(areaID2);
  a2->pathsAll.push_back(areaID1);

  // By direction: the key at which a2 lies seen from a1, then a1 from a2.
  struct Keys {
    unsigned there, back;
  };
  constexpr Keys keys[] = {{0, 0},
                           {Area::KEY_UP, Area::KEY_DOWN},
                           {Area::KEY_DOWN, Area::KEY_UP},
                           {Area::KEY_LEFT, Area::KEY_RIGHT},
                           {Area::KEY_RIGHT, Area::KEY_LEFT}};
  if (direction >= UP_DOWN && direction <= RIGHT_LEFT) {
    a1->pathDirections[keys[direction].there] = a2->name;
    a2->pathDirections[keys[direction].back] = a1->name;
  }

  if (audio.empty()) return;
  a1->pathAudio[areaID2] = audio[0];
  a2->pathAudio[areaID1] = audio.size() >= 2 ? audio[1] : audio[0];
}

void AreaList::addParentArea(std::uint32_t closeupID, std::uint32_t areaID) {
  if (auto area = builderArea("[AreaList.addParentArea]", closeupID))
    area->parentAreaID = static_cast<std::int32_t>(areaID);
}

void AreaList::addCharacters(std::uint32_t areaID, std::vector<std::string> names) {
  if (auto area = builderArea("[AreaList.addCharacters]", areaID))
    area->characterNames = std::move(names);
}

void AreaList::addExamineData(std::uint32_t areaID, std::string_view filePath) {
  auto area = builderArea("[AreaList.addExamineData]", areaID);
  if (!area) return;
  // Cleared first, so that a failed read does not leave a grid from an earlier call in place.
  area->examineData = nullptr;
  auto bytes = AssetManager::getByteArray(filePath);
  if (!bytes) return;
  auto grid = rt::amf::decodeAs<AreaExamineData>(bytes->span(), {.source = filePath});
  if (grid) area->examineData = std::move(*grid);
}

void AreaList::addExamineAudio(std::uint32_t areaID, std::string_view path,
                               std::vector<std::string> clips) {
  auto area = builderArea("[AreaList.addExamineAudio]", areaID);
  if (!area) return;
  area->examineAudioPath = std::string(path) + "/";
  area->examineAudio = std::move(clips);
}

void AreaList::visitArea(std::uint32_t areaID) {
  auto area = byID(areaID);
  if (!area) return;
  const bool main = area->isMainArea();
  const auto id = static_cast<std::int32_t>(areaID);
  if (!area->hasFound) {
    area->hasFound = true;
    // The new area goes between the last member and the first. After first visits to 3, 5 and 7,
    // area 7 has next 3 and prev 5, area 5 has next 7 and area 3 has prev 7. The very first main
    // area skips this step, having nothing to link to, and becomes both ends of the ring below.
    if (main && firstVisitedID != -1) {
      area->nextFound = static_cast<std::uint32_t>(firstVisitedID);
      area->prevFound = static_cast<std::uint32_t>(lastVisitedID);
      if (auto last = byID(static_cast<std::uint32_t>(lastVisitedID))) last->nextFound = areaID;
      if (auto first = byID(static_cast<std::uint32_t>(firstVisitedID))) first->prevFound = areaID;
      lastVisitedID = id;
    }
  }
  if (!main) return;
  currentAreaID = id;
  if (firstVisitedID == -1) {
    firstVisitedID = id;
    lastVisitedID = id;
  }
}

bool AreaList::findInfo(std::uint32_t areaID, std::uint32_t noteIndex) {
  auto area = byID(areaID);
  // A note never written reads false, so the first call for an index returns true and a repeat
  // returns false.
  if (!area || area->info.get(noteIndex)) return false;
  area->info.set(noteIndex);
  return true;
}

unsigned AreaList::getPercentage() const {
  const auto n = countFacts([](const Area& area) { return area.isMainArea(); });
  return share(100, n.found, n.all);
}
