#pragma once
// The screens of the fourteen main areas, one class a place. The area table
// makes one of each per slot opening and links it to its record; each place's
// script (arrival texts, blocked ways, talking) is added to its class.
#include "framework/screens/area/area_screen.h"

class AreaADock : public AreaScreen {};
class AreaBEntrance : public AreaScreen {};
class AreaCCrossroads : public AreaScreen {};
class AreaDProtest : public AreaScreen {};
class AreaEClearing : public AreaScreen {};
class AreaFPath : public AreaScreen {};
class AreaGWoods : public AreaScreen {};
class AreaHBridge : public AreaScreen {};
class AreaICafe : public AreaScreen {};
class AreaJGiftshop : public AreaScreen {};
class AreaKTreehouse : public AreaScreen {};
class AreaLOutsideOffice : public AreaScreen {};
class AreaMOffice : public AreaScreen {};
class AreaNMuseum : public AreaScreen {};
