#pragma once
// The puzzles of the case, one screen class each. The gear puzzle and the
// padlock have folders of their own (cogs/, padlock/).
#include "framework/screens/minigames/minigame_screen.h"
#include "game/screens/minigames/bin_minigame.h"
#include "game/screens/minigames/chem_minigame.h"
#include "game/screens/minigames/costume_minigame.h"
#include "game/screens/minigames/door_minigame.h"
#include "game/screens/minigames/footprint_minigame.h"
#include "game/screens/minigames/gate_minigame.h"
#include "game/screens/minigames/hands_minigame.h"
#include "game/screens/minigames/key_minigame.h"
#include "game/screens/minigames/lockpick_minigame.h"
#include "game/screens/minigames/photo_minigame.h"
#include "game/screens/minigames/reeds_minigame.h"
#include "game/screens/minigames/sound_minigame.h"
