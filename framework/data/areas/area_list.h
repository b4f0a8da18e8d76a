#pragma once
// AreaList: the areas of the case, the visit ring of the main areas and the
// builders the case's area table fills itself with.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/areas/area.h"
#include "framework/data/data_list.h"

class AreaList : public DataListOf<Area> {
 public:
  // Directions of addPath: where the second area lies seen from the first.
  static constexpr unsigned UP_DOWN = 1;
  static constexpr unsigned DOWN_UP = 2;
  static constexpr unsigned LEFT_RIGHT = 3;
  static constexpr unsigned RIGHT_LEFT = 4;

  // Marks an area visited. A main area seen for the first time joins the
  // visit ring after its last member; every main area becomes the current
  // one. Close-ups, minigames and challenge games only get hasFound.
  void visitArea(std::uint32_t areaID);
  // Sets a note; true when it was not set before.
  bool findInfo(std::uint32_t areaID, std::uint32_t noteIndex);
  // 100 × notes found ÷ notes, over the main areas, truncated; 0 without
  // notes.
  unsigned getPercentage() const;

  // The first main area visited (start of the ring), the one that joined it
  // last and the main area entered last; -1 until set.
  std::int32_t firstVisitedID = -1;
  std::int32_t lastVisitedID = -1;
  std::int32_t currentAreaID = -1;

 protected:
  AreaList() = default;

  // Adds an area with notesNum notes written false, one false hint
  // flag per hint page, and musicVolume × 0.7 as its music volume.
  std::shared_ptr<Area> addArea(std::uint32_t areaID, std::string name,
                                std::optional<std::string> boxMovie, std::uint32_t notesNum,
                                std::vector<std::uint32_t> hintsExamines, std::uint32_t musicID,
                                double musicVolume = 1);
  // Sets the area's screen and screen type; the record, or none for an id
  // without area. An AreaScreen also learns its record (weakly).
  std::shared_ptr<Area> setScreen(std::uint32_t areaID, std::shared_ptr<AbstractScreen> screen,
                                  std::int32_t screenType);
  // Joins two areas. The lower id gets the higher in its paths, both get
  // each other in pathsAll, the direction fills pathDirections on both
  // sides (another value records nothing). One sound serves both ways; of
  // two, the first plays from areaID1 to areaID2 and the second back.
  void addPath(std::uint32_t areaID1, std::uint32_t areaID2, unsigned direction = 0,
               std::vector<std::string> audio = {});
  void addParentArea(std::uint32_t closeupID, std::uint32_t areaID);
  void addCharacters(std::uint32_t areaID, std::vector<std::string> names);
  // Reads the area's examine grid from an asset file; a missing file or one
  // that does not read as a grid leaves the area without one.
  void addExamineData(std::uint32_t areaID, std::string_view filePath);
  // Sets examineAudioPath to path + "/" and the page clips.
  void addExamineAudio(std::uint32_t areaID, std::string_view path, std::vector<std::string> clips);

 private:
  // The area of a builder call; traces and gives none for an unknown id.
  std::shared_ptr<Area> builderArea(std::string_view method, std::uint32_t areaID) const;
};
