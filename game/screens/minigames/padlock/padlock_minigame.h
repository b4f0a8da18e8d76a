#pragma once
// The padlock on the protest tent, drawn on the vector display list.
#include "framework/screens/minigames/minigame_screen.h"

class PadlockMinigame : public MinigameScreen {};
