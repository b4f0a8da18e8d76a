#pragma once
// MenuClueSelectScreen: the found clues under their category headers; opens
// a clue page or, as a picker, reports a clue.
#include <optional>

#include "framework/data/bool_list.h"
#include "framework/screens/abstract_menu_screen.h"

class MenuClueSelectScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "ClueSelectGraphic";
  MenuClueSelectScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  // By clue id: shown dimmed. None: nothing dimmed. Cleared once the menu
  // has left.
  std::optional<BoolList> fadeOuts;
  // Show the slime overlays. Cleared once the menu has left.
  bool showSlime = false;
};
