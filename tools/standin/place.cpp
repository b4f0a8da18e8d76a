/*
 * Turns the area table into Place records, one per row and in table order, by joining each row
 * with its neighbours and its entry in the hotspot table. Both directions of the hotspot join are
 * checked, and a mismatch throws before a result is returned.
 */
#include "tools/standin/place.h"

#include <set>
#include <stdexcept>

#include "game/zm_areas.h"

namespace standin {

std::string titleOf(const Area& area) {
  // Takes the last folder of the path: "x/Area B/" gives "Area B". A path of slashes alone falls
  // back to the record name.
  std::string folder = area.examineAudioPath;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const auto slash = folder.rfind('/');
  if (slash != std::string::npos) folder = folder.substr(slash + 1);
  return folder.empty() ? area.name : folder;
}

bool keepsNoBackButton(std::uint32_t areaID) {
  return areaID == ZMAreas::ID_MINIGAME_Costume || areaID == ZMAreas::ID_MINIGAME_Sound;
}

std::vector<Place> placesOf(const AreaList& areas) {
  std::vector<Place> out;
  std::set<std::uint32_t> ids;
  for (std::size_t row = 0; row < areas.size(); ++row) {
    const auto area = areas.itemAt(row);
    Place p;
    p.area = area;
    p.row = row;
    p.title = titleOf(*area);
    p.pages = static_cast<std::uint32_t>(area->examineAudio.size());
    for (std::uint32_t id : area->pathsAll) {
      const auto next = areas.byID(id);
      // Paths to ids the table lacks are left out.
      if (!next) continue;
      Neighbour n{next->name, titleOf(*next), 0};
      for (const auto& [key, name] : area->pathDirections) {
        if (name == next->name) n.key = key;
      }
      p.neighbours.push_back(std::move(n));
    }
    if (const HotspotRow* hs = hotspotsOf(area->id)) {
      p.hotspots = hs->hotspots;
      p.wholeScene = hs->wholeScene;
      for (const PageList& pages : p.hotspots) {
        for (std::uint32_t page : pages) {
          // Pages count from 1, so a place without clips accepts none.
          if (page < 1 || page > p.pages) {
            throw std::runtime_error("the hotspots of " + area->name + " name page " + std::to_string(page) +
                                     ", but it has " + std::to_string(p.pages) + " pages");
          }
        }
      }
    }
    p.backButton = !area->isMainArea() && !keepsNoBackButton(area->id);
    p.walkAndMap = !area->pathsAll.empty();
    ids.insert(area->id);
    out.push_back(std::move(p));
  }
  // The loop above visits areas, so a hotspot row for an unknown place shows up only here.
  for (const HotspotRow& row : hotspotTable()) {
    if (!ids.count(row.areaID)) {
      throw std::runtime_error("the hotspot table names place " + std::to_string(row.areaID) +
                               ", which the area table lacks");
    }
  }
  return out;
}

}  // namespace standin
