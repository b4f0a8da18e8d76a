#pragma once
// MenuNotesScreen: the notes found in one area.
#include <memory>

#include "framework/data/areas/area.h"
#include "framework/screens/abstract_menu_screen.h"

class MenuNotesScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "AreaNotesGraphic";
  MenuNotesScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  std::shared_ptr<Area> area;
};
