#pragma once
// The six challenge games, one a suspect (no game for Folder), opened from
// the suspect's challenge conversation.
#include "framework/screens/minigames/minigame_screen.h"

class ChalBurleMinigame : public MinigameScreen {};
class ChalEchoMinigame : public MinigameScreen {};
class ChalHarperMinigame : public MinigameScreen {};
class ChalSallyMinigame : public MinigameScreen {};
class ChalVanDePeerMinigame : public MinigameScreen {};
class ChalWeybridgeMinigame : public MinigameScreen {};
