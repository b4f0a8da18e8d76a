#pragma once
// The gate and door puzzles of the pack (docs/standin-pack.md, "The gate and
// the door"): their game layers, drawn with the walls and bolts of their
// physics layouts, and the layouts themselves. One table of shapes serves
// both, so what the player sees is where the bodies are.
#include <memory>

#include "framework/screens/area/area_physics_data.h"
#include "library/vrim/data/vrim_clip.h"
#include "tools/standin/area_art.h"

namespace standin {

// The game layers (game_layers.cpp lists them by place).
std::shared_ptr<VrimClip> gateGameLayer(const AddPicture& add);
std::shared_ptr<VrimClip> doorGameLayer(const AddPicture& add);

// The layouts as records.
AreaPhysicsData gateLayout();
AreaPhysicsData doorLayout();
// The layouts' files: the gate's written as the record is (a dictionary of
// groups, each group's shapes an array), the door's in the other accepted
// form (a dynamic object of the dictionary alias, object vectors).
std::vector<std::uint8_t> gateLayoutFile();
std::vector<std::uint8_t> doorLayoutFile();

}  // namespace standin
