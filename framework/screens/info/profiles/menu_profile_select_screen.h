#pragma once
// MenuProfileSelectScreen: the suspects, one button each with a suspicion
// meter; opens a profile page or, as a picker, reports a character.
#include <optional>

#include "framework/data/bool_list.h"
#include "framework/screens/abstract_menu_screen.h"

class MenuProfileSelectScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "ProfileSelectGraphic";
  MenuProfileSelectScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  // By character id: shown dimmed. None: nothing dimmed. Cleared once the
  // menu has left.
  std::optional<BoolList> fadeOuts;
};
