#pragma once
// The puzzles of the case, one screen class each. The gear puzzle and the
// padlock have folders of their own (cogs/, padlock/).
#include "framework/screens/minigames/minigame_screen.h"

class BinMinigame : public MinigameScreen {};
#include "game/screens/minigames/chem_minigame.h"
#include "game/screens/minigames/costume_minigame.h"
class DoorMinigame : public MinigameScreen {};
class FootprintMinigame : public MinigameScreen {};
class GateMinigame : public MinigameScreen {};
#include "game/screens/minigames/hands_minigame.h"
class KeyMinigame : public MinigameScreen {};
class LockpickMinigame : public MinigameScreen {};
class PhotoMinigame : public MinigameScreen {};
class ReedsMinigame : public MinigameScreen {};
class SoundMinigame : public MinigameScreen {};
