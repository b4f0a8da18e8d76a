#pragma once
// The fixture of the playthrough scripts (docs/playthrough.md): the game on
// the stand-in pack with a picture of every step under build/shots/<script>/,
// and the steps several scripts share (a new game to the Dock, walking, the
// slot as it is on disk).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/title/headphones_screen.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_areas.h"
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

  // From a new game to the Dock: the title, slot 1 created and opened, the
  // headphones, the intro video skipped. Gives the title it started from.
  std::shared_ptr<TitleScreen> newGameToTheDock() {
    const auto title = play->waitForScreen<TitleScreen>(120);
    if (!title) return nullptr;
    play->wait(5);
    play->shot("title");
    if (!openSlot1("new game")) return nullptr;
    if (!play->waitForScreen<VideoScreen>()) return nullptr;
    play->wait(30);  // it starts half a second in and the black box fades
    play->shot("intro video");
    play->type(VideoScreen::SKIP_SEQUENCE);
    if (!play->waitForScreen(dock())) return nullptr;
    play->wait(10);
    play->shot("dock");
    if (!readTheBox("dock arrival")) return nullptr;
    return title;
  }

  // Reads an open examine box to its end (its next button), then waits for
  // touch to come back; true when no box is open.
  bool readTheBox(const std::string& step) {
    for (int page = 0; page < 30 && play->find("next"); ++page) {
      if (page == 0) play->shot(step);
      if (!play->tap("next")) return false;
      play->wait(3);
    }
    play->wait(6);  // touch comes back 100 ms after the box
    return !play->find("next");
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
