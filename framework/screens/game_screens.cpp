/*
 * Holds one Screens object behind a function-local static pointer and hands out its members by
 * reference. The accessors go through screens(), which fills the pointer when it is empty, so the
 * first access builds the whole set and later ones just read a field. The screen classes are only
 * forward-declared in the header; the includes here supply the complete types that construction
 * needs. After reset() the pointer is empty again and the next access starts over with new
 * objects.
 */
#include "framework/screens/game_screens.h"

#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/menu_info_screen.h"
#include "framework/screens/info/notes/menu_notes_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "framework/screens/map/map_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"

// Members are made in declaration order, which is the registry's order.
struct GameScreens::Screens {
  std::shared_ptr<MindsScreen> mind = std::make_shared<MindsScreen>();
  std::shared_ptr<TalkingScreen> talking = std::make_shared<TalkingScreen>();
  std::shared_ptr<TalkingOptionsScreen> talkingOptions = std::make_shared<TalkingOptionsScreen>();
  std::shared_ptr<MenuInfoScreen> info = std::make_shared<MenuInfoScreen>();
  std::shared_ptr<MenuProfileSelectScreen> profileSelect = std::make_shared<MenuProfileSelectScreen>();
  std::shared_ptr<MenuProfileScreen> profile = std::make_shared<MenuProfileScreen>();
  std::shared_ptr<MenuClueSelectScreen> clueSelect = std::make_shared<MenuClueSelectScreen>();
  std::shared_ptr<MenuClueScreen> clue = std::make_shared<MenuClueScreen>();
  std::shared_ptr<MenuNotesSelectScreen> notesSelect = std::make_shared<MenuNotesSelectScreen>();
  std::shared_ptr<MenuNotesScreen> notes = std::make_shared<MenuNotesScreen>();
  std::shared_ptr<MapScreen> map = std::make_shared<MapScreen>();
  std::shared_ptr<OptionsScreen> options = std::make_shared<OptionsScreen>();
};

// The static is local, so it is set up on the first call and does not depend on the order in which
// other files' globals are initialised. It is returned as a changeable reference because screens()
// fills it and reset() empties it.
std::unique_ptr<GameScreens::Screens>& GameScreens::registry() {
  static std::unique_ptr<Screens> r;
  return r;
}

const GameScreens::Screens& GameScreens::screens() {
  auto& r = registry();
  // The pointer is assigned only after all members are constructed. A screen constructor that
  // called an accessor here would find it still empty and start building another set.
  if (!r) r = std::make_unique<Screens>();
  return *r;
}

// Reads the pointer directly instead of calling screens(), so asking does not create the screens.
bool GameScreens::made() { return registry() != nullptr; }
// A screen that someone still holds by shared_ptr outlives this, but it is no longer the one the
// accessors return. References obtained earlier from the accessors dangle, so keep a copy of the
// pointer where a screen must last.
void GameScreens::reset() { registry().reset(); }

const std::shared_ptr<MindsScreen>& GameScreens::MIND() { return screens().mind; }
const std::shared_ptr<TalkingScreen>& GameScreens::TALKING() { return screens().talking; }
const std::shared_ptr<TalkingOptionsScreen>& GameScreens::TALKING_OPTIONS() { return screens().talkingOptions; }
const std::shared_ptr<MenuInfoScreen>& GameScreens::INFO() { return screens().info; }
const std::shared_ptr<MenuProfileSelectScreen>& GameScreens::PROFILE_SELECT() { return screens().profileSelect; }
const std::shared_ptr<MenuProfileScreen>& GameScreens::PROFILE() { return screens().profile; }
const std::shared_ptr<MenuClueSelectScreen>& GameScreens::CLUE_SELECT() { return screens().clueSelect; }
const std::shared_ptr<MenuClueScreen>& GameScreens::CLUE() { return screens().clue; }
const std::shared_ptr<MenuNotesSelectScreen>& GameScreens::NOTES_SELECT() { return screens().notesSelect; }
const std::shared_ptr<MenuNotesScreen>& GameScreens::NOTES() { return screens().notes; }
const std::shared_ptr<MapScreen>& GameScreens::MAP() { return screens().map; }
const std::shared_ptr<OptionsScreen>& GameScreens::OPTIONS() { return screens().options; }
