// The areas generator: the files of every place (area_art.h), under
// "img/areas/" + name + "/" + name.
#include "game/zm_areas.h"
#include "tools/standin/area_art.h"
#include "tools/standin/pack.h"

namespace standin {

void writeAreas(Pack& pack) {
  for (const Place& place : pack.places()) {
    const AreaFiles files = buildArea(place);
    const std::string& name = place.area->name;
    const std::string stem = "img/areas/" + name + "/" + name;
    pack.write(stem + "Vrim.amf", files.vrim);
    for (const auto& [atlas, packed] : files.atlases) {
      pack.write(stem + atlas + ".png", packed.png);
      pack.write(stem + atlas + ".xml", packed.xml);
    }
    pack.write(stem + "Exam.amf", files.exam);
  }
}

}  // namespace standin
