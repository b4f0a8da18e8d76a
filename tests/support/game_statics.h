#pragma once
// The statics a run of the game sets (the stage's scaling, the tracks, the
// tick and the key log, the asset source, the video screen's folder and
// player, the title's and the options' hooks, the menus' shared button, the
// Vrim clock, the case and its slots), back to their start. For tests that
// run the game's entry or session.
namespace zmtest {

void resetGameStatics();

}  // namespace zmtest
