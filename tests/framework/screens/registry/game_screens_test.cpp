// The shared screen registry: one screen of each kind for the whole run,
// made on first use without loading anything.
#include "framework/screens/game_screens.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "framework/data/chars/char.h"
#include "framework/screens/abstract_menu_screen.h"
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
#include "library/assets/asset_manager.h"
#include "tests/support/memory_asset_source.h"

namespace {

// Asking for the screens is what makes them, so the first call in a test is the first use. The
// order is fixed, which lets two results be compared element by element.
std::vector<std::shared_ptr<AbstractScreen>> all() {
  return {GameScreens::MIND(),          GameScreens::TALKING(),     GameScreens::TALKING_OPTIONS(),
          GameScreens::INFO(),          GameScreens::PROFILE_SELECT(), GameScreens::PROFILE(),
          GameScreens::CLUE_SELECT(),   GameScreens::CLUE(),        GameScreens::NOTES_SELECT(),
          GameScreens::NOTES(),         GameScreens::MAP(),         GameScreens::OPTIONS()};
}

// The registry, the menu statics and the asset source are shared by the whole process. They are
// reset on both sides of a test, so made() starts out false whatever ran before.
class GameScreensTest : public ::testing::Test {
 protected:
  GameScreensTest() {
    GameScreens::reset();
    AbstractMenuScreen::resetStatics();
    // Set before a screen is made, so that a read during construction would be counted.
    AssetManager::setAssetSource(source);
  }
  ~GameScreensTest() override {
    GameScreens::reset();
    AbstractMenuScreen::resetStatics();
    // Takes the fixture's source out of the static before the next test sets its own.
    AssetManager::setAssetSource(nullptr);
  }
  std::shared_ptr<zmtest::MemoryAssetSource> source = std::make_shared<zmtest::MemoryAssetSource>();
};

TEST_F(GameScreensTest, MakesTwelveDistinctScreensTogetherOnFirstUseAndKeepsThem) {
  EXPECT_FALSE(GameScreens::made());
  const auto first = all();
  EXPECT_TRUE(GameScreens::made());
  // A set keeps equal pointers once, so two names for one screen would leave it smaller than the
  // list.
  std::set<AbstractScreen*> distinct;
  for (const auto& s : first) {
    ASSERT_NE(s, nullptr);
    distinct.insert(s.get());
  }
  EXPECT_EQ(distinct.size(), first.size());
  // Shared pointers compare by address: equal lists mean the very same objects, not similar ones.
  EXPECT_EQ(all(), first) << "every later use finds the same screens";
}

TEST_F(GameScreensTest, MakingTheScreensLoadsNothing) {
  // Looks from both ends: no screen lists a loaded asset, and the source below was not read, which
  // would also catch a load that a screen did not record.
  for (const auto& s : all()) EXPECT_TRUE(s->loadedAssets().empty());
  EXPECT_EQ(source->reads, 0);
}

TEST_F(GameScreensTest, EachMenuReadsItsOwnMovie) {
  struct Case {
    // Held as the menu base class, through which the file name and the side are asked for. The map
    // and the options are the two that do not come from the left.
    std::shared_ptr<AbstractMenuScreen> menu;
    const char* file;
    bool fromLeft;
  };
  const Case cases[] = {
      {GameScreens::INFO(), "MainMenuGraphic.json", true},
      {GameScreens::PROFILE_SELECT(), "ProfileSelectGraphic.json", true},
      {GameScreens::PROFILE(), "ProfileGraphic.json", true},
      {GameScreens::CLUE_SELECT(), "ClueSelectGraphic.json", true},
      {GameScreens::CLUE(), "ClueGraphic.json", true},
      {GameScreens::NOTES_SELECT(), "AreaNotesSelectGraphic.json", true},
      {GameScreens::NOTES(), "AreaNotesGraphic.json", true},
      {GameScreens::MAP(), "MapGraphic.json", false},
      {GameScreens::OPTIONS(), "OptionsGraphic.json", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.menu->fileName(), c.file);
    EXPECT_EQ(c.menu->fromLeft(), c.fromLeft);
    EXPECT_TRUE(AbstractMenuScreen::isMenu(c.menu.get()));
  }
  // The casts give the three different screen types one common type, which the braced list needs.
  for (const auto& s : {std::shared_ptr<AbstractScreen>(GameScreens::MIND()),
                        std::shared_ptr<AbstractScreen>(GameScreens::TALKING()),
                        std::shared_ptr<AbstractScreen>(GameScreens::TALKING_OPTIONS())})
    EXPECT_FALSE(AbstractMenuScreen::isMenu(s.get()));
}

TEST_F(GameScreensTest, SettingTheCharacterOfTheConversationTurnsChallengeModeOff) {
  const auto& talking = GameScreens::TALKING();
  // Turned on first, so that it is setChar() that turns it off. Code that wants a challenge has to
  // set the character before the flag.
  talking->challenge = true;
  auto character = std::make_shared<Char>();
  talking->setChar(character);
  EXPECT_EQ(talking->getChar(), character);
  EXPECT_FALSE(talking->challenge);
  talking->challenge = true;
  EXPECT_TRUE(talking->challenge) << "set after the character, challenge mode stays";
}

}  // namespace
