// The puzzles' game layers, by place: each drawn by the puzzle's own file.
#include <utility>
#include <vector>

#include "game/zm_areas.h"
#include "tools/standin/area_art.h"
#include "tools/standin/physics_art.h"

namespace standin {

GameLayerMaker gameLayerOf(std::uint32_t areaID) {
  static const std::vector<std::pair<std::uint32_t, GameLayerMaker>> makers{
      {ZMAreas::ID_MINIGAME_Gate, gateGameLayer},
      {ZMAreas::ID_MINIGAME_Door, doorGameLayer},
  };
  for (const auto& [id, maker] : makers)
    if (id == areaID) return maker;
  return nullptr;
}

}  // namespace standin
