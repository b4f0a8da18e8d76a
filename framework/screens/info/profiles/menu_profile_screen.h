#pragma once
// MenuProfileScreen: one character's profile page in three tabs.
#include <memory>

#include "framework/data/chars/char.h"
#include "framework/screens/abstract_menu_screen.h"

class MenuProfileScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "ProfileGraphic";
  MenuProfileScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  std::shared_ptr<Char> char_;
};
