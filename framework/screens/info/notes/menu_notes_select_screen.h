#pragma once
// MenuNotesSelectScreen: the visited areas as a small map; opens an area's
// notes or, as a picker, reports an area.
#include "framework/screens/abstract_menu_screen.h"

class MenuNotesSelectScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "AreaNotesSelectGraphic";
  MenuNotesSelectScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  // Mark the current area. Set back to true once the menu has left.
  bool showHere = true;
};
