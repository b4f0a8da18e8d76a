#pragma once
// GameScreens: the registry of the long-lived screens every part of the game
// shares - the deduction screen, the conversation screen, the talk menu, the
// seven case-file menus, the map and the options. There is one of each for
// the whole run: the twelve are made together, in this order, the first time
// any of them is asked for, and they are not rebuilt when a slot is opened.
// Making them loads nothing; each loads what it shows when it is shown.
//
//   GameScreens::TALKING()->setChar(character);
//   GameScreens::TALKING()->conversation = 1;
//   screenManager->pushScreen(GameScreens::TALKING());
//
// Area, close-up, minigame and challenge-game screens are not here: they
// belong to their area records and are rebuilt with the tables.
#include <memory>

class MindsScreen;
class TalkingScreen;
class TalkingOptionsScreen;
class MenuInfoScreen;
class MenuProfileSelectScreen;
class MenuProfileScreen;
class MenuClueSelectScreen;
class MenuClueScreen;
class MenuNotesSelectScreen;
class MenuNotesScreen;
class MapScreen;
class OptionsScreen;

class GameScreens {
 public:
  static const std::shared_ptr<MindsScreen>& MIND();
  static const std::shared_ptr<TalkingScreen>& TALKING();
  static const std::shared_ptr<TalkingOptionsScreen>& TALKING_OPTIONS();
  static const std::shared_ptr<MenuInfoScreen>& INFO();
  static const std::shared_ptr<MenuProfileSelectScreen>& PROFILE_SELECT();
  static const std::shared_ptr<MenuProfileScreen>& PROFILE();
  static const std::shared_ptr<MenuClueSelectScreen>& CLUE_SELECT();
  static const std::shared_ptr<MenuClueScreen>& CLUE();
  static const std::shared_ptr<MenuNotesSelectScreen>& NOTES_SELECT();
  static const std::shared_ptr<MenuNotesScreen>& NOTES();
  static const std::shared_ptr<MapScreen>& MAP();
  static const std::shared_ptr<OptionsScreen>& OPTIONS();

  // The screens have been made (something has asked for one).
  static bool made();
  // Drops the twelve screens; the next use makes new ones. For the end of a
  // session and for tests.
  static void reset();

 private:
  struct Screens;
  static std::unique_ptr<Screens>& registry();
  static const Screens& screens();
};
