#pragma once
// The gear puzzle on the bridge: cogs placed on pins turn the latch.
#include "framework/screens/area/area_screen.h"

class CogsMinigame : public AreaScreen {};
