#pragma once
// Area: one place of the case - a main area, a close-up, a minigame or a
// challenge game - with its screen, its neighbours and its examine assets.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/areas/area_examine_data.h"
#include "framework/data/data_item.h"

// The screens live in the screen stack's floor; records only hold them.
class AbstractScreen;

class Area : public DataItem {
 public:
  // Arrow-key codes of pathDirections.
  static constexpr unsigned KEY_LEFT = 37;
  static constexpr unsigned KEY_UP = 38;
  static constexpr unsigned KEY_RIGHT = 39;
  static constexpr unsigned KEY_DOWN = 40;

  bool isMainArea() const { return parentAreaID == -1; }

  // The minigame or challenge game of this record is solved.
  bool hasSolved = false;
  // One flag per hint sparkle, set once its examine page has been seen.
  BoolList hints;
  // "centralboxes/" + stem + movie extension; none: no examine box.
  std::optional<std::string> boxGraphicMovie;
  // For each hint sparkle, the examine page that clears it.
  std::vector<std::uint32_t> hintsExamines;
  // Neighbours; each connection is kept once, on the record with the lower id.
  std::vector<std::uint32_t> paths;
  // Every neighbour.
  std::vector<std::uint32_t> pathsAll;
  // Neighbour name by arrow-key code.
  std::map<unsigned, std::string> pathDirections;
  // Walking or door sound by neighbour id.
  std::map<std::uint32_t, std::string> pathAudio;
  // The area's screen. The screen knows its record weakly, so the pair is no
  // cycle.
  std::shared_ptr<AbstractScreen> screen;
  std::int32_t screenType = 0;
  // None: no grid file, no examining in this area.
  std::shared_ptr<const AreaExamineData> examineData;
  // Speech clip name of each examine page, at page - 1; "" is silent.
  std::vector<std::string> examineAudio;
  // Folder of those clips, ending in "/".
  std::string examineAudioPath;
  std::uint32_t musicID = 0;
  double musicVolume = 1;
  // The main area a close-up, minigame or challenge game returns to; -1 for
  // a main area.
  std::int32_t parentAreaID = -1;
  std::vector<std::string> characterNames;
  double snapshotBrightness = 1;
};
