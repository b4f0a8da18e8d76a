#pragma once
// The generator of the drag puzzles' files (drag_puzzles.cpp): the game
// layers of the chemistry test, the hands display and the costume pad, and
// the sounds they play by path.

namespace standin {

class Pack;

void writeDragPuzzles(Pack& pack);

}  // namespace standin
