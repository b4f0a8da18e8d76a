#pragma once
// The screens of the fourteen main areas, one class a place. The area table
// makes one of each per slot opening and links it to its record; each class
// holds its place's script (waterfront_areas.h, inland_areas.h,
// office_areas.h).
#include "game/screens/areas/inland_areas.h"
#include "game/screens/areas/office_areas.h"
#include "game/screens/areas/waterfront_areas.h"
