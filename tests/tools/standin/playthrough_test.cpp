// The game played through on the stand-in pack, as a player would, with a
// picture of every step under build/shots/<script>/ (docs/playthrough.md).
#include "tests/support/playthrough.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/title/headphones_screen.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_areas.h"
#include "game/zm_game_and.h"
#include "library/screens/transitions/slide_in.h"
#include "runtime/store/local_store.h"
#include "tests/tools/standin/standin_fixture.h"
#include "tests/tools/standin/standin_videos.h"

namespace {

using namespace zmtest;
namespace fs = std::filesystem;

class PlaythroughScript : public ::testing::Test {
 protected:
  PlaythroughScript() {
    installVideos(standinPack());
    play = std::make_unique<Playthrough>(Playthrough::Options{.assets = standinPack(), .name = scriptName()});
  }
  static std::string scriptName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

  std::string slotLabel(int n) const {
    auto title = std::dynamic_pointer_cast<TitleScreen>(play->top());
    return title && title->title()
               ? title->title()->player->getCurrentFrameLabel("saveSlot" + std::to_string(n))
               : std::string("(no title)");
  }
  std::shared_ptr<AbstractScreen> dock() const {
    return GameData::areaList ? GameData::areaList->byID(ZMAreas::ID_AREA_A_Dock)->screen : nullptr;
  }
  // From an area: the options, the quit question, yes; gives the new title.
  std::shared_ptr<TitleScreen> quitToTheTitle(const std::string& step) {
    if (!play->tap("options")) return nullptr;
    play->wait(3);
    if (!std::dynamic_pointer_cast<OptionsScreen>(play->top())) {
      // The area's menu bar does not answer its buttons yet (its handlers
      // come with the area's examining and walking): the script opens the
      // options as the bar will, with a 0.5 s slide from the right.
      play->manager().pushScreen(GameScreens::OPTIONS(), std::make_shared<SlideIn>(0.5, false));
    }
    if (!play->waitForScreen<OptionsScreen>()) return nullptr;
    play->wait(10);
    play->shot(step + " options");
    if (!play->tap("quitButton")) return nullptr;
    play->wait(3);
    play->shot(step + " quit question");
    if (!play->tap("yesButton")) return nullptr;
    auto title = play->waitForScreen<TitleScreen>();
    play->wait(5);
    play->shot(step + " title");
    return title;
  }
  // From the main page: the slots, then slot 1 through the headphones.
  bool openSlot1(const std::string& step) {
    if (!play->tap("playButton")) return false;
    play->shot(step + " slots");
    if (!play->tap("saveSlot1")) return false;
    if (slotLabel(1) == SaveSlot::LABEL_CREATE) {
      play->wait(30);
      play->shot(step + " slot created");
      EXPECT_EQ(slotLabel(1), SaveSlot::LABEL_NEW_SAVE_UP);
      if (!play->tap("saveSlot1")) return false;
    }
    if (!play->waitForScreen<HeadphonesScreen>()) return false;
    play->shot(step + " headphones");
    return play->tap(HeadphonesScreen::BUTTON_PATH);
  }

  std::unique_ptr<Playthrough> play;
};

TEST_F(PlaythroughScript, newGameQuitContinueAndDelete) {
  const auto first = play->waitForScreen<TitleScreen>(120);
  ASSERT_TRUE(first);
  play->wait(5);
  play->shot("title");
  ASSERT_TRUE(openSlot1("new game"));

  // The intro video, skipped.
  ASSERT_TRUE(play->waitForScreen<VideoScreen>());
  play->wait(30);  // it starts half a second in and the black box fades
  play->shot("intro video");
  play->type(VideoScreen::SKIP_SEQUENCE);
  ASSERT_TRUE(play->waitForScreen(dock()));
  play->wait(10);
  play->shot("dock");
  ASSERT_TRUE(SaveData::slots[1]);
  EXPECT_EQ(SaveData::slots[1]->areaCurrent, static_cast<std::int32_t>(ZMAreas::ID_AREA_A_Dock))
      << "the arrival saved";

  const auto second = quitToTheTitle("quit");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(play->manager().stackLength(), 1u);

  // Continuing slot 1 opens the Dock of the tables built for it.
  ASSERT_TRUE(play->tap("playButton"));
  EXPECT_EQ(slotLabel(1), SaveSlot::LABEL_SAVE_UP);
  play->wait(1);
  play->shot("slots with the game");
  const auto before = dock();
  ASSERT_TRUE(play->tap("saveSlot1"));
  ASSERT_TRUE(play->waitForScreen<HeadphonesScreen>());
  ASSERT_TRUE(play->tap(HeadphonesScreen::BUTTON_PATH));
  ASSERT_NE(dock(), before) << "fresh tables";
  ASSERT_TRUE(play->waitForScreen(dock()));
  play->wait(10);
  play->shot("dock continued");

  // Deleting slot 1 empties it on the page and in the store.
  ASSERT_TRUE(quitToTheTitle("delete"));
  ASSERT_TRUE(play->tap("playButton"));
  ASSERT_TRUE(play->tap("delete1"));
  play->wait(2);
  play->shot("delete question");
  ASSERT_TRUE(play->tap("yesButton"));
  play->wait(5);
  play->shot("slot deleted");
  EXPECT_EQ(slotLabel(1), SaveSlot::LABEL_EMPTY);
  EXPECT_FALSE(play->find("delete1"));
  rt::store::resetStores();
  SaveData::reset();
  SaveData::loadFromDisk();
  EXPECT_FALSE(SaveData::slots[1]) << "the store holds no slot 1";
}

}  // namespace
