#pragma once
// The gear puzzle of the pack: where its cogs stand on the game layer of
// the place "cogs", which pins the spares must sit on to open the door, and
// the generator that writes the place with that layer and the puzzle's
// sounds (docs/standin-pack.md, "The gear puzzle").
//
// Every cog's path and radius come from CogsMinigame::kCogs, the pins from
// CogsMinigame::kPinsListed and kPinShift; this file adds only the places.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "game/screens/minigames/cogs/cogs_minigame.h"
#include "runtime/core/geom.h"
#include "tools/standin/area_art.h"
#include "tools/standin/pack.h"

namespace standin {

class Pack;

inline constexpr std::size_t kCogCount = std::size(CogsMinigame::kCogs);

// The centre of each cog as drawn, in the order of CogsMinigame::kCogs: the
// fixed cogs where they turn, the spares where they wait to be picked up.
const std::array<rt::Point, kCogCount>& cogCentres();

// The pin (an index into CogsMinigame::kPinsListed) each spare sits on in
// the solution, by the cog's index in CogsMinigame::kCogs; the fixed cogs
// have none.
struct SpareSeat {
  std::size_t cog;
  std::size_t pin;
};
const std::array<SpareSeat, 4>& cogsSolution();

// A pin's final place (listed, then shifted), as the screen makes it.
rt::Point pinCentre(std::size_t pin);

// The game layer: the pin markers, then the cogs, each cog a picture whose
// pivot is its centre, at its place with no turn.
std::shared_ptr<VrimClip> cogsGameLayer(const std::function<int(PicturePtr)>& add);

// The game layer for the areas generator (pack.h, gameLayers()), and the
// puzzle's sounds.
std::vector<GameLayerArt> cogsLayers();
void writeCogs(Pack& pack);

}  // namespace standin
