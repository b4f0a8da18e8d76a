// The puzzles' game layers, by place id: one line per writer.
#include "game/zm_areas.h"
#include "tools/standin/area_art.h"
#include "tools/standin/closeup_art.h"

namespace standin {

const std::map<std::uint32_t, GameLayerWriter>& gameLayers() {
  static const std::map<std::uint32_t, GameLayerWriter> writers{
      {ZMAreas::ID_CLOSEUP_Desk, deskLayer},
      {ZMAreas::ID_MINIGAME_Photo, photoLayer},
      {ZMAreas::ID_MINIGAME_Sound, soundLayer},
  };
  return writers;
}

}  // namespace standin
