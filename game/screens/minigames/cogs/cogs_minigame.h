#pragma once
// The gear puzzle on the bridge: cogs placed on pins turn the latch.
#include "framework/screens/minigames/minigame_screen.h"

class CogsMinigame : public MinigameScreen {};
