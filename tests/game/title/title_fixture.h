#pragma once
// The title's fixture: the menu fixture's stage, manager, effects and movies
// (the dialogue box's among them), a GPU stage holding the manager's GPU
// layers at its centre (one design unit a pixel), the title's animations
// built in code, an ambience track with the woods' loop, the save store in a
// folder of its own, and a set-up operation that builds the real tables but
// gives the Dock, the Protest and the gear puzzle plain screens with names.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/areas/area_examine_data.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/title/headphones_screen.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_areas.h"
#include "game/zm_game_and.h"
#include "library/vrim/export/vrim_formatter.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/gpu/stage.h"
#include "runtime/store/local_store.h"
#include "tests/framework/screens/menu/menu_fixture.h"
#include "tests/game/title/title_art.h"
#include "tests/support/scratch_store.h"

namespace zmtest {

// An area screen that only does what its bases do, with a name.
class NamedArea : public BareArea {
 public:
  explicit NamedArea(std::string name) : name_(std::move(name)) {}
  std::string traceName() const override { return name_; }

 private:
  std::string name_;
};

class TitleFixture : public MenuFixture {
 protected:
  static constexpr unsigned kWoods = 6;

  TitleFixture() {
    VrimFormatter::registerClasses();
    SaveData::registerClassAlias();
    AreaExamineData::registerClassAlias();
    resetCase();
    TitleScreen::resetStatics();
    VideoScreen::resetStatics();
    VrimPlayerController::reset();
    GameScreens::reset();
    for (auto& [path, bytes] : titletest::titleFiles()) assets->files[path] = bytes;
    ambientList->addAudioFile(kWoods, "ambience/6");
    musicList->addAudioFile(kWoods, "music/6");
    assets->add("ambience/6");
    assets->add("music/6");
    Audio::ambient = std::make_shared<AudioTrack>(ambientList, 0.4);
    Audio::music = std::make_shared<AudioTrack>(musicList, 0.7);
    Audio::speech = std::make_shared<AudioTrack>();
    gpu.windowResized(kWidth, kHeight);
    const auto& layers = manager->display().gpuContainer;
    layers->setX(kWidth / 2.0);
    layers->setY(kHeight / 2.0);
    gpu.root()->addChild(layers);
  }
  ~TitleFixture() override {
    manager.reset();
    gpu.dispose();
    resetCase();
    TitleScreen::resetStatics();
    VideoScreen::resetStatics();
    VrimPlayerController::reset();
    GameScreens::reset();
  }

  static void resetCase() {
    OptionsScreen::makeTitleScreen = nullptr;
    ZMGameAnd::clearGameData();
    SaveData::reset();
    AreaScreen::showHints = true;
  }

  // The real tables, with named plain screens for three places.
  TitleScreen::SetupOperation setup() {
    return [this] {
      ++setups;
      ZMGameAnd::setupGameData();
      for (auto [id, name] :
           {std::pair{ZMAreas::ID_AREA_A_Dock, "dock"}, std::pair{ZMAreas::ID_AREA_D_Protest, "protest"},
            std::pair{ZMAreas::ID_MINIGAME_Cogs, "cogs"}})
        GameData::areaList->byID(id)->screen = std::make_shared<NamedArea>(name);
    };
  }

  // A title with the set-up, shown as the first screen, on its main page.
  std::shared_ptr<TitleScreen> showTitle() {
    auto title = std::make_shared<TitleScreen>(setup());
    manager->pushScreen(title);
    settle();
    return title;
  }

  // A tap at a design point of the GPU list: the pointer arrives, presses
  // and lets go.
  void tapGpu(double x, double y) {
    const rt::Point at = stagePoint(x, y);
    gpu.pointer({rt::PointerInput::Kind::Move, at.x, at.y});
    gpu.pointer({rt::PointerInput::Kind::Down, at.x, at.y});
    gpu.pointer({rt::PointerInput::Kind::Up, at.x, at.y});
  }
  // A tap on a button of the title at its place (the looks are 60 × 30).
  void tapButton(double x, double y) { tapGpu(x + 30, y + 15); }
  void tapSlot(int n) { tapGpu(titletest::kSlotX[n - 1] + 60, titletest::kSlotY + 30); }
  void tapDelete(int n) { tapButton(titletest::kSlotX[n - 1], titletest::kDeleteY); }
  // Taps, then a frame so the page drawn is the one the tap led to.
  void tapAndDraw(double x, double y) {
    tapButton(x, y);
    runFrames(1);
  }

  // A record as a game saves it.
  static std::shared_ptr<SaveData> record(std::uint32_t percentage, std::uint32_t challenges,
                                          std::int32_t area) {
    auto r = std::make_shared<SaveData>();
    r->percentage = percentage;
    r->challenges = challenges;
    r->areaCurrent = area;
    return r;
  }
  // Slots written to the store, as a run before this one left them.
  static void storeSlots(std::vector<std::pair<int, std::shared_ptr<SaveData>>> slots) {
    SaveData::reset();
    for (auto& [n, r] : slots) SaveData::slots[static_cast<std::size_t>(n)] = r;
    SaveData::saveToDisk();
    SaveData::reset();
    rt::store::resetStores();
  }
  // What the store file holds now, read as the next run reads it.
  static std::array<bool, 4> slotsInTheStore() {
    auto kept = SaveData::slots;
    rt::store::resetStores();
    SaveData::reset();
    SaveData::loadFromDisk();
    std::array<bool, 4> filled{};
    for (std::size_t n = 1; n <= 3; ++n) filled[n] = SaveData::slots[n] != nullptr;
    SaveData::slots = kept;
    return filled;
  }

  std::shared_ptr<HeadphonesScreen> headphones() const {
    return std::dynamic_pointer_cast<HeadphonesScreen>(manager->currentScreen());
  }

  ScratchStore store{"zm-title"};
  rt::gpu::Stage gpu;
  std::shared_ptr<TestAudioList> ambientList = std::make_shared<TestAudioList>();
  std::shared_ptr<TestAudioList> musicList = std::make_shared<TestAudioList>();
  int setups = 0;
};

}  // namespace zmtest
