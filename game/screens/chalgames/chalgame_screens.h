#pragma once
// The six challenge games, one a suspect (no game for Folder), opened from
// the suspect's challenge conversation.
#include "framework/screens/area/area_screen.h"

class ChalBurleMinigame : public AreaScreen {};
class ChalEchoMinigame : public AreaScreen {};
class ChalHarperMinigame : public AreaScreen {};
class ChalSallyMinigame : public AreaScreen {};
class ChalVanDePeerMinigame : public AreaScreen {};
class ChalWeybridgeMinigame : public AreaScreen {};
