#pragma once
// The puzzles of the case, one screen class each. The gear puzzle and the
// padlock have folders of their own (cogs/, padlock/).
#include "framework/screens/minigames/minigame_screen.h"

class BinMinigame : public MinigameScreen {};
class ChemMinigame : public MinigameScreen {};
class CostumeMinigame : public MinigameScreen {};
#include "game/screens/minigames/door_minigame.h"
class FootprintMinigame : public MinigameScreen {};
#include "game/screens/minigames/gate_minigame.h"
class HandsMinigame : public MinigameScreen {};
class KeyMinigame : public MinigameScreen {};
class LockpickMinigame : public MinigameScreen {};
class PhotoMinigame : public MinigameScreen {};
class ReedsMinigame : public MinigameScreen {};
class SoundMinigame : public MinigameScreen {};
