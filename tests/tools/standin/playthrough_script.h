#pragma once
// The fixture of the playthrough scripts (docs/playthrough.md): the game on
// the stand-in pack with a picture of every step under build/shots/<script>/,
// and the steps several scripts share (a new game to the Dock, walking, the
// slot as it is on disk).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/cutscenes/chapter1_video_screen.h"
#include "game/screens/cutscenes/rarad_intro_screen.h"
#include "game/screens/title/headphones_screen.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_game_and.h"
#include "runtime/amf/amf.h"
#include "runtime/store/local_store.h"
#include "tests/support/playthrough.h"
#include "tests/tools/standin/standin_fixture.h"
#include "tests/tools/standin/standin_videos.h"
#include "tools/common/files.h"

namespace zmtest {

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

  // From a new game to the Dock, as a player plays the opening: the title,
  // slot 1 created and opened, the headphones, the intro video to its end,
  // the officer's first briefing over the backdrop, the police file and
  // back, the second briefing, the chapter video until its start button, the
  // button. Gives the title it started from.
  std::shared_ptr<TitleScreen> newGameToTheDock() {
    const auto title = play->waitForScreen<TitleScreen>(120);
    if (!title) return nullptr;
    play->wait(5);
    play->shot("title");
    if (!openSlot1("new game")) return nullptr;
    if (!play->waitForScreen<VideoScreen>()) return nullptr;
    play->wait(45);  // it starts half a second in and the black box fades
    play->shot("intro video");
    const auto intro = play->waitForScreen<RaradIntroScreen>(240);
    if (!intro) return nullptr;
    play->wait(2);
    play->shot("opening backdrop fading in");
    EXPECT_TRUE(intro->backdrop() && intro->backdrop()->cover()) << "the backdrop starts black";
    if (!briefing("first briefing", ZMChars::RARAD_INTRO_1)) return nullptr;
    const auto file = play->waitForScreen<MenuClueScreen>();
    if (!file) return nullptr;
    EXPECT_EQ(file->clue, ZMClues::POLICE_FILE);
    play->wait(10);
    play->shot("police file");
    if (!play->tap("backButton")) return nullptr;
    if (!play->waitForScreen(intro)) return nullptr;
    if (!briefing("second briefing", ZMChars::RARAD_INTRO_2)) return nullptr;
    const auto chapter = play->waitForScreen<Chapter1VideoScreen>();
    if (!chapter) return nullptr;
    play->wait(60);
    play->shot("chapter video");
    if (!play->waitUntil(
            "the chapter video's start button", [&] { return chapter->buttonShown(); }, 400))
      return nullptr;
    EXPECT_GE(VideoScreen::stageVideoPlayer()->time(), Chapter1VideoScreen::BUTTON_TIME) << "by its time";
    play->wait(15);  // half faded in
    play->shot("chapter video start button");
    if (!play->tap(Chapter1VideoScreen::START_BUTTON)) return nullptr;
    if (!play->waitForScreen(dock())) return nullptr;
    play->wait(10);
    play->shot("dock");
    return title;
  }

  // One of the officer's briefings, from its push to its end.
  bool briefing(const std::string& step, unsigned special) {
    const auto talk = play->waitForScreen<TalkingScreen>(30);
    if (!talk) return false;
    EXPECT_EQ(talk->getChar(), ZMChars::OFFICER_RARAD);
    EXPECT_EQ(talk->conversation, Conversations::special(special));
    play->wait(20);
    play->shot(step);
    if (!playOn()) return false;
    play->wait(2);
    play->shot(step + " over");
    return true;
  }

  // A tap on the stage away from every button: over the talk clip's empty
  // top right.
  void tapAnywhere() { play->tapAt({420, -250}); }

  // The conversation on top, played as a player plays it: it runs, the
  // first answer of a question is taken, a title card goes on; a paused
  // clip is tapped on. Stops when `until` holds or the screen has left.
  bool playOn(const std::function<bool()>& until = {}) {
    const auto screen = GameScreens::TALKING();
    for (int i = 0; i < 3000; ++i) {
      if (until && until()) return true;
      if (play->settled() && play->top() != screen) return !until || until();
      if (!play->settled() || play->top() != screen || !screen->convo()) {
        play->wait(1);
      } else if (screen->convo()->getChildByName("option1")) {
        if (!play->tap("option1")) return false;
      } else if (screen->convo()->getChildByName("continueBtn")) {
        if (!play->tap("continueBtn")) return false;
      } else if (screen->isPaused()) {
        tapAnywhere();
      } else {
        play->wait(1);
      }
    }
    ADD_FAILURE() << "the conversation " << screen->conversation << " never got there";
    return false;
  }
  // From a main area to its neighbour of that record name, as a player
  // walks: the walk toggle, then the neighbour's arrow; gives the neighbour.
  std::shared_ptr<Area> walkTo(const std::string& name) {
    const auto area = GameData::areaList ? GameData::areaList->byName(name) : nullptr;
    if (!area) {
      ADD_FAILURE() << "no area " << name;
      return nullptr;
    }
    if (!play->tap("walk.inner.back")) return nullptr;
    play->wait(3);
    play->shot("walk to " + name);
    if (!play->tap(name)) return nullptr;
    if (!play->waitForScreen(area->screen)) return nullptr;
    play->wait(10);
    play->shot(name);
    return area;
  }

  // Slot n as the store's file on disk holds it now (none when the file or
  // the slot cannot be read).
  std::shared_ptr<SaveData> slotOnDisk(std::size_t n) const {
    const fs::path file = play->storeFolder() / (std::string(SaveData::STORE_NAME) + ".zmstore");
    std::vector<std::uint8_t> bytes;
    std::span<const std::uint8_t> payload;
    std::string error;
    if (!tools::readFile(file.string(), bytes)) {
      ADD_FAILURE() << file << ": cannot be read";
      return nullptr;
    }
    if (!rt::store::unpackFile(bytes, payload, error)) {
      ADD_FAILURE() << file << ": " << error;
      return nullptr;
    }
    const auto data = rt::amf::decode(payload);
    if (!data) return nullptr;
    const auto object = data->asObject();
    const auto slots = object ? object->get(SaveData::SLOTS_PROPERTY).asArray() : nullptr;
    return slots ? SaveData::fromValue(slots->at(n)) : nullptr;
  }

  std::unique_ptr<Playthrough> play;
};

}  // namespace zmtest
