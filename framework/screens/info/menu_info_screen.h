#pragma once
// MenuInfoScreen: the case-file overview - completion, a hint and the way to
// the suspects, the clues and the area notes.
#include "framework/screens/abstract_menu_screen.h"

class MenuInfoScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "MainMenuGraphic";
  MenuInfoScreen() : AbstractMenuScreen(MOVIE_STEM) {}
};
