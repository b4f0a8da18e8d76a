#pragma once
// MenuClueScreen: the page of one clue, with its tabs and, for some clues,
// an interactive part.
#include <memory>

#include "framework/data/clues/clue.h"
#include "framework/screens/abstract_menu_screen.h"

class MenuClueScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "ClueGraphic";
  MenuClueScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  std::shared_ptr<Clue> clue;
};
