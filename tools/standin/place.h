#pragma once
// Place: what the pack needs to know of one row of the area table, read from
// the row itself, its neighbours and the hotspot table. Nothing here is a
// copy of table data: names, types, paths, characters, hint pages and page
// counts all come from the records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/areas/area_list.h"
#include "tools/standin/hotspot_table.h"

namespace standin {

struct Neighbour {
  std::string name;   // the walk arrow's instance name: the neighbour's record name
  std::string title;  // what the arrow says
  unsigned key = 0;   // the direction (Area::KEY_LEFT …), 0 when the path gives none
};

struct Place {
  std::shared_ptr<const Area> area;
  // Position in the table (the save order), from 0.
  std::size_t row = 0;
  std::string title;
  std::vector<Neighbour> neighbours;
  std::vector<PageList> hotspots;
  // The one hotspot covers the whole scene.
  bool wholeScene = false;
  // The examine pages of the place: its clip list's length.
  std::uint32_t pages = 0;
  // Menu bar: a back button leads to the parent; the walk toggle and the map
  // serve places one can walk from.
  bool backButton = false;
  bool walkAndMap = false;
};

// The text a place is shown by: its examine clip folder ("Area B Entrance",
// "Minigame Chal Burle"), or its record name when it has none.
std::string titleOf(const Area& area);

// Every row of the table, in table order. Throws std::runtime_error when the
// hotspot table names a page the place does not have, or a place it lacks.
std::vector<Place> placesOf(const AreaList& areas);

// The places whose menu bar must not carry a back button: the ending pushes
// these puzzles over its own screen, and the back button would replace them
// by their parent area while the ending still waits below.
bool keepsNoBackButton(std::uint32_t areaID);

}  // namespace standin
