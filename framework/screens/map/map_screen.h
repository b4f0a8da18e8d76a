#pragma once
// MapScreen: travel at once to any main area already visited. Anchored to
// the viewport's right edge with its back button at the top.
#include "framework/screens/abstract_menu_screen.h"

class MapScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "MapGraphic";
  MapScreen() : AbstractMenuScreen(MOVIE_STEM, /*fromLeft=*/false, /*backAtTop=*/true) {}
};
