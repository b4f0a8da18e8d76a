// The exploring playthrough on the stand-in pack: from a new game, the
// player examines the Dock until a fact turns up, walks to a neighbour,
// travels back by the map and looks into the options, with a picture of
// every step under build/shots/<script>/ (docs/playthrough.md).
//
// Sections: sounds heard; the slot on disk; the script's fixture; the
// script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/area/area_screen.h"
#include "framework/screens/area/central_box.h"
#include "framework/screens/area/walking_transition.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/map/map_screen.h"
#include "framework/screens/options/options_screen.h"
#include "framework/screens/video/video_screen.h"
#include "game/screens/title/headphones_screen.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_areas.h"
#include "game/zm_clues.h"
#include "game/zm_game_and.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/audio/audio_list.h"
#include "library/resize/resizable_stage.h"
#include "runtime/amf/amf.h"
#include "runtime/sound/source.h"
#include "runtime/store/local_store.h"
#include "tests/support/playthrough.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tests/tools/standin/standin_fixture.h"

namespace {

using namespace zmtest;
namespace fs = std::filesystem;

// ---- Sounds heard.

// Every sound the game starts, told by the file it was decoded from: the
// sound factory remembers the bytes of each sound it makes, the mixer
// each sound it is asked to play, before handing both to the real ones.
class SoundLog {
 public:
  static std::shared_ptr<SoundLog> install(std::shared_ptr<rt::sound::Mixer> real) {
    auto log = std::shared_ptr<SoundLog>(new SoundLog);
    rt::sound::setSoundFactory([log](std::vector<std::uint8_t> bytes, rt::sound::Encoding encoding) {
      const std::string key(bytes.begin(), bytes.end());
      auto sound = rt::sound::decodeSound(std::move(bytes), encoding);
      if (sound) log->made_[sound] = key;
      return sound;
    });
    rt::sound::setMixer(std::make_shared<Recorder>(std::move(real), log));
    return log;
  }

  // How many times, since the last clear, a sound of this asset was started.
  int timesPlayed(const std::string& path) const {
    auto bytes = AssetManager::getByteArray(path);
    if (!bytes) return 0;
    const std::string key(bytes->bytes().begin(), bytes->bytes().end());
    int n = 0;
    for (const auto& sound : played_)
      if (auto it = made_.find(sound); it != made_.end() && it->second == key) ++n;
    return n;
  }
  // The same for a sound effect by id.
  int timesPlayedEffect(unsigned id) const {
    const AudioList::Entry* entry = Audio::sfx->audioList() ? Audio::sfx->audioList()->entry(id) : nullptr;
    const auto* path = entry ? std::get_if<std::string>(entry) : nullptr;
    return path ? timesPlayed(*path) : 0;
  }
  void clear() { played_.clear(); }

 private:
  SoundLog() = default;

  class Recorder : public rt::sound::Mixer {
   public:
    Recorder(std::shared_ptr<rt::sound::Mixer> real, std::weak_ptr<SoundLog> log)
        : real_(std::move(real)), log_(std::move(log)) {}
    std::shared_ptr<rt::sound::Channel> play(const std::shared_ptr<rt::sound::Sound>& sound, double startMs,
                                             int loops, double volume, double pan) override {
      if (auto log = log_.lock()) log->played_.push_back(sound);
      return real_->play(sound, startMs, loops, volume, pan);
    }
    void update() override { real_->update(); }
    double latencyMs() const override { return real_->latencyMs(); }

   private:
    std::shared_ptr<rt::sound::Mixer> real_;
    std::weak_ptr<SoundLog> log_;
  };

  // Held, so that no later sound takes the address of one remembered.
  std::map<std::shared_ptr<rt::sound::Sound>, std::string> made_;
  std::vector<std::shared_ptr<rt::sound::Sound>> played_;
};

// ---- The slot on disk.

// The store file's bytes as they are on disk now (empty when missing).
std::string storeFileBytes(const fs::path& folder) {
  std::ifstream in(folder / (std::string(SaveData::STORE_NAME) + ".zmstore"), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A field of one record's saved object, by the record's row.
template <class Value>
std::optional<Value> savedField(const std::optional<std::vector<SavedObject>>& rows, std::size_t row,
                                std::string_view field) {
  if (!rows || row >= rows->size()) return std::nullopt;
  const SavedValue* v = (*rows)[row].find(field);
  const Value* typed = v ? std::get_if<Value>(v) : nullptr;
  return typed ? std::optional<Value>(*typed) : std::nullopt;
}

template <class List>
std::optional<std::size_t> rowOf(const List& list, std::uint32_t id) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list.itemAt(i)->id == id) return i;
  return std::nullopt;
}

// The examine box of an area screen (the screen's own; read as a subclass
// may).
struct AreaParts : AreaScreen {
  static CentralBox* box(AreaScreen& screen) { return (screen.*&AreaParts::_examineBox).get(); }
};

// The facts known over the three lists, by marker name ("clue3_1").
std::set<std::string> factsKnown() {
  std::set<std::string> out;
  auto add = [&](const auto& list, const std::string& kind) {
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const auto& item = *list->itemAt(i);
      for (std::uint32_t f = 0; f < item.infoNum; ++f)
        if (item.info.get(f)) out.insert(kind + std::to_string(item.id) + "_" + std::to_string(f + 1));
    }
  };
  add(GameData::charList, "char");
  add(GameData::clueList, "clue");
  add(GameData::areaList, "note");
  return out;
}

// ---- The script's fixture.

class PlaythroughExplore : public PlaythroughScript {
 protected:
  PlaythroughExplore() { sounds = SoundLog::install(play->session().mixer()); }

  static std::shared_ptr<Area> area(std::uint32_t id) {
    return GameData::areaList ? GameData::areaList->byID(id) : nullptr;
  }
  std::shared_ptr<AreaScreen> areaOnTop() const { return std::dynamic_pointer_cast<AreaScreen>(play->top()); }

  // Taps the hotspot, waits for the box and pictures its first page; then
  // presses "next" until the box closes. Gives the names of the markers its
  // pages carried, in order.
  std::vector<std::string> examine(AreaScreen& screen, const Playthrough::Hotspot& hotspot) {
    std::vector<std::string> markers;
    play->tapAt(hotspot.middle);
    CentralBox* box = AreaParts::box(screen);
    if (!box || !play->waitUntil(
                    "the examine box", [&] { return box->isOpen(); }, 30))
      return markers;
    play->wait(5);
    EXPECT_EQ(box->currentPage(), hotspot.pages.front()) << "hotspot " << hotspot.number;
    play->shot("dock hotspot " + std::to_string(hotspot.number) + " page " +
               std::to_string(box->currentPage()));
    for (std::size_t page = 0; page < hotspot.pages.size() && box->isOpen(); ++page) {
      const auto& shown = box->graphic();
      if (shown && shown->numChildren() > 0) markers.push_back(shown->getChildAt(0)->name());
      if (!play->tap("next")) break;
    }
    EXPECT_FALSE(box->isOpen()) << "the box closes after its last page";
    return markers;
  }

  // Every piece of the menu bar that is drawn lies inside the screen.
  void expectTheBarInsideTheScreen(const std::string& step) const {
    const rt::Rectangle& view = ResizableStage::viewport;
    for (const char* piece : {"map", "caseFiles", "options", "walk", "title"}) {
      const auto found = play->find(piece);
      if (!found) continue;
      const rt::Rectangle& r = found->design;
      // Pieces moved away (walk mode, no map yet) lie wholly off it.
      if (r.x + r.width <= view.x || r.x >= view.x + view.width) continue;
      EXPECT_TRUE(r.x >= view.x && r.y >= view.y && r.x + r.width <= view.x + view.width &&
                  r.y + r.height <= view.y + view.height)
          << step << ": \"" << piece << "\" is drawn at (" << r.x << ", " << r.y << ") " << r.width << " x "
          << r.height << ", past the screen's edge";
    }
  }

  std::shared_ptr<SoundLog> sounds;
};

// ---- The script.

TEST_F(PlaythroughExplore, examinesTheDockWalksOnTravelsBackByMapAndVisitsTheOptions) {
  ASSERT_TRUE(newGameToTheDock());
  expectTheBarInsideTheScreen("the dock");
  const auto dock = areaOnTop();
  ASSERT_TRUE(dock);
  const auto dockArea = area(ZMAreas::ID_AREA_A_Dock);
  ASSERT_TRUE(dockArea->examineData);

  // Examining: hotspot after hotspot until a page's marker gives a fact.
  const std::string diskBefore = storeFileBytes(play->storeFolder());
  ASSERT_FALSE(diskBefore.empty()) << "the arrival saved";
  const auto known = factsKnown();
  std::string found;
  unsigned taps = 0;
  for (const Playthrough::Hotspot& hotspot : Playthrough::hotspotsOf(*dockArea->examineData)) {
    sounds->clear();
    for (const std::string& marker : examine(*dock, hotspot))
      if (!known.contains(marker) && factsKnown().contains(marker)) found = marker;
    // The four examine sounds take turns, tap after tap.
    EXPECT_EQ(sounds->timesPlayedEffect(Sfx::EXAMINE_1 + taps++ % 4), 1) << "hotspot " << hotspot.number;
    if (!found.empty()) break;
    play->wait(4);  // touch comes back 100 ms after the box closes
  }
  ASSERT_FALSE(found.empty()) << "no page of the Dock gave a new fact";
  ASSERT_EQ(found.rfind("clue", 0), 0u) << found << ": the Dock's pages carry clue facts";
  const std::uint32_t clueID = static_cast<std::uint32_t>(std::stoul(found.substr(4, found.find('_') - 4)));
  const auto clue = GameData::clueList->byID(clueID);
  ASSERT_TRUE(clue);
  EXPECT_TRUE(clue->hasFound);
  EXPECT_TRUE(clue->info.get(std::stoul(found.substr(found.find('_') + 1)) - 1));
  EXPECT_EQ(sounds->timesPlayedEffect(Sfx::UPDATE_CLUE), 1) << "the discovery sound, once";

  // The autosave wrote the fact into slot 1 of the store file.
  const std::string diskAfter = storeFileBytes(play->storeFolder());
  EXPECT_NE(diskAfter, diskBefore);
  const auto saved = slotOnDisk(1);
  ASSERT_TRUE(saved);
  const auto row = rowOf(*GameData::clueList, clueID);
  ASSERT_TRUE(row);
  EXPECT_EQ(savedField<bool>(saved->clueData, *row, "hasFound"), true);

  // The story check opens the new clue's page; its back button returns.
  auto page = play->waitForScreen<MenuClueScreen>();
  ASSERT_TRUE(page);
  play->wait(10);
  play->shot("the new clue's page");
  EXPECT_TRUE(clue->hasLookedAt);
  ASSERT_TRUE(play->tap("backButton"));
  ASSERT_TRUE(play->waitForScreen(dock));
  play->wait(5);
  play->shot("dock again");

  // Walking: walk mode, then the arrow of the first neighbour.
  ASSERT_FALSE(dockArea->pathsAll.empty());
  const auto neighbour = area(dockArea->pathsAll.front());
  ASSERT_TRUE(neighbour && neighbour->screen);
  EXPECT_FALSE(neighbour->hasFound) << "not visited yet";
  ASSERT_TRUE(play->tap("walk"));
  EXPECT_TRUE(dock->selectingMove());
  play->wait(3);
  play->shot("walk mode");
  expectTheBarInsideTheScreen("walk mode");
  ASSERT_TRUE(play->tap(neighbour->name));
  EXPECT_TRUE(std::dynamic_pointer_cast<WalkingTransition>(play->manager().lastTransition()));
  play->wait(12);  // the cover is darkening
  EXPECT_FALSE(play->settled());
  play->shot("walking");
  ASSERT_TRUE(play->waitForScreen(neighbour->screen));
  play->wait(5);
  play->shot(neighbour->name);
  EXPECT_TRUE(neighbour->hasFound);
  EXPECT_EQ(GameData::areaList->currentAreaID, static_cast<std::int32_t>(neighbour->id));
  EXPECT_EQ(slotOnDisk(1)->areaCurrent, static_cast<std::int32_t>(neighbour->id)) << "the arrival saved";

  // The map: the entrance gives it on the girl's return from her first
  // conversation, which the walk on to the crossroads plays.
  ASSERT_TRUE(meetTheGirl());
  play->shot("map button");
  ASSERT_TRUE(play->tap("map"));
  auto map = play->waitForScreen<MapScreen>();
  ASSERT_TRUE(map);
  play->wait(10);
  play->shot("map");
  ASSERT_TRUE(play->tap("locations." + dockArea->name));
  play->wait(8);  // the cover is darkening; the marker has moved to the pick
  play->shot("map fading to the dock");
  ASSERT_TRUE(play->waitForScreen(dock));
  play->wait(10);
  play->shot("dock by map");
  EXPECT_EQ(GameData::areaList->currentAreaID, static_cast<std::int32_t>(dockArea->id));
  EXPECT_EQ(play->manager().stackLength(), 1u) << "the area under the map was dropped";

  // The options, and back to the area.
  ASSERT_TRUE(play->tap("options"));
  ASSERT_TRUE(play->waitForScreen<OptionsScreen>());
  play->wait(10);
  play->shot("options");
  ASSERT_TRUE(play->tap("backButton"));
  ASSERT_TRUE(play->waitForScreen(dock));
  play->wait(10);
  play->shot("dock after the options");
  EXPECT_EQ(play->manager().stackLength(), 1u);
}

}  // namespace
