#pragma once
// The generator of the drag puzzles' files (drag_puzzles.cpp): the game
// layers of the chemistry test, the hands display and the costume pad, and
// the sounds they play by path.

#include <vector>

#include "tools/standin/pack.h"

namespace standin {

// Their game layers, for the areas generator (pack.h, gameLayers()), and
// their sounds.
std::vector<GameLayerArt> dragPuzzleLayers();
void writeDragPuzzles(Pack& pack);

}  // namespace standin
