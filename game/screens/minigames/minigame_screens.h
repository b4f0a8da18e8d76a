#pragma once
// The puzzles of the case, one screen class each. The gear puzzle and the
// padlock have folders of their own (cogs/, padlock/).
#include "framework/screens/minigames/minigame_screen.h"

class BinMinigame : public MinigameScreen {};
class ChemMinigame : public MinigameScreen {};
class CostumeMinigame : public MinigameScreen {};
class DoorMinigame : public MinigameScreen {};
class FootprintMinigame : public MinigameScreen {};
class GateMinigame : public MinigameScreen {};
class HandsMinigame : public MinigameScreen {};
class KeyMinigame : public MinigameScreen {};
class LockpickMinigame : public MinigameScreen {};
#include "game/screens/minigames/photo_minigame.h"  // PhotoMinigame
class ReedsMinigame : public MinigameScreen {};
#include "game/screens/minigames/sound_minigame.h"  // SoundMinigame
