#pragma once
// The six challenge games, one a suspect (no game for Folder), opened from
// the suspect's challenge conversation.
#include "game/screens/chalgames/chal_burle_minigame.h"
#include "game/screens/chalgames/chal_drawing_minigame.h"
#include "game/screens/chalgames/chal_echo_minigame.h"
#include "game/screens/chalgames/chal_harper_minigame.h"
#include "game/screens/chalgames/chal_sally_minigame.h"
#include "game/screens/chalgames/chal_van_de_peer_minigame.h"
#include "game/screens/chalgames/chal_weybridge_minigame.h"
