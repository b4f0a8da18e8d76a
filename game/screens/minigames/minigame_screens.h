#pragma once
// The puzzles of the case, one screen class each. The gear puzzle and the
// padlock have folders of their own (cogs/, padlock/).
#include "framework/screens/area/area_screen.h"

class BinMinigame : public AreaScreen {};
class ChemMinigame : public AreaScreen {};
class CostumeMinigame : public AreaScreen {};
class DoorMinigame : public AreaScreen {};
class FootprintMinigame : public AreaScreen {};
class GateMinigame : public AreaScreen {};
class HandsMinigame : public AreaScreen {};
class KeyMinigame : public AreaScreen {};
class LockpickMinigame : public AreaScreen {};
class PhotoMinigame : public AreaScreen {};
class ReedsMinigame : public AreaScreen {};
class SoundMinigame : public AreaScreen {};
