// The areas generator: the files of every place (area_art.h). The area
// screen reads the record and the atlases from "img/areas/" + name + "/" +
// name + "Vrim.amf" and + atlas + the texture extension and ".xml"; the area
// table reads the grid from its own path.
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "library/vrim/player/vrim_solo.h"
#include "tools/standin/area_art.h"
#include "tools/standin/case_names.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/pack.h"

namespace standin {

namespace {

// Each character in the colour of its face on the pack's other screens, so
// that the figure tapped in a place is the one who speaks.
FigureColours figureColours(Pack& pack) {
  const CaseNames names(pack);
  FigureColours colours;
  for (std::size_t i = 0; i < names.chars().size(); ++i) {
    const auto who = names.chars().itemAt(i);
    colours[who->name] = characterColour(who->id);
  }
  return colours;
}

}  // namespace

void writeAreas(Pack& pack) {
  for (const Place& place : pack.places()) writeArea(pack, place);
}

void writeArea(Pack& pack, const Place& place, const GameLayerArt& game) {
  const AreaFiles files = buildArea(place, figureColours(pack), game);
  const std::string& name = place.area->name;
  const std::string stem = "img/areas/" + name + "/" + name;
  pack.write(stem + "Vrim.amf", files.vrim);
  for (const auto& [atlas, packed] : files.atlases) {
    pack.write(stem + atlas + VrimSolo::kTextureExtension, packed.png);
    pack.write(stem + atlas + ".xml", packed.xml);
  }
  pack.write(ZMAreas::examineDataPath(name), files.exam);
}

}  // namespace standin
