#pragma once
// The four close-ups: one detail of a main area at full size, entered from
// that area and left through the back button. The desk's papers can be
// pushed aside, so it is a minigame screen.
#include "framework/screens/area/area_screen.h"
#include "framework/screens/minigames/minigame_screen.h"

class CartCloseup : public AreaScreen {};
class TentCloseup : public AreaScreen {};
class DeskCloseup : public MinigameScreen {};
class PosterCloseup : public AreaScreen {};
