#pragma once
// The four close-ups: one detail of a main area at full size, entered from
// that area and left through the back button.
#include "framework/screens/area/area_screen.h"

class CartCloseup : public AreaScreen {};
class TentCloseup : public AreaScreen {};
class DeskCloseup : public AreaScreen {};
class PosterCloseup : public AreaScreen {};
