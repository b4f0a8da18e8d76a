#pragma once
// The registry over the case-shaped tables, with effect sounds that can be
// heard (ids 23 to 25 of the effects track name files whose sounds carry
// their paths) and the save store in a temporary folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "framework/screens/area/area_screen.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "runtime/core/trace.h"
#include "runtime/store/local_store.h"
#include "tests/framework/data/case_tables.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/recording_mixer.h"

namespace zmtest {

class EffectList : public AudioList {
 public:
  EffectList() {
    _assetPath = "audio/sfx/";
    addAudioFile(Sfx::UPDATE_PROFILE, getMP3Path("profile"));
    addAudioFile(Sfx::UPDATE_CLUE, getMP3Path("clue"));
    addAudioFile(Sfx::UPDATE_NOTE, getMP3Path("note"));
  }
};

// A marker: a clip child with an instance name.
inline std::shared_ptr<rt::display::Shape> marker(const std::string& name) {
  auto shape = rt::display::Shape::create();
  shape->setName(name);
  return shape;
}

// One change to every saved field of every kind, on top of the start state.
inline void changeEverything(const CaseTables& t) {
  t.areas->visitArea(0);
  t.areas->visitArea(1);
  t.areas->visitArea(201);
  t.areas->byID(212)->hasSolved = true;
  t.areas->byID(5)->hasLookedAt = true;
  t.areas->findInfo(12, 4);
  t.areas->byID(13)->infoNum = 6;
  t.areas->byID(9)->hints.set(0);
  t.clues->findClue(9, true);
  t.clues->findInfo(21, 4);
  t.clues->byID(22)->infoNum = 4;
  t.chars->meetChar(3);
  t.chars->findInfo(3, 7);
  t.chars->byID(3)->infoSuspicious.set(7, false);
  t.chars->byID(3)->infoSuspiciousNum = 0;
  t.chars->byID(4)->challengeStatus = Char::CHAL_FOUND;
  t.chars->byID(5)->hasTalkedOptions.set(2);
  t.chars->byID(6)->hasShownChar.set(10);
  t.chars->byID(9)->hasShownClue.set(16);
  t.chars->findInfo(0, 1);  // a story flag on the emptied list: [unset, true]
  t.chars->byID(7)->hasLookedAt = true;
  t.chars->byID(8)->infoNum = 9;
  t.minds->byID(2)->hasFound = true;
  t.minds->byID(11)->hasLookedAt = true;
  t.story->chapter = 3;
  GameData::shownTut.set(1);
  Audio::music->setVolume(0.25);
  Audio::sfx->setVolume(0.5);
  Audio::ambient->setVolume(0.75);
  Audio::speech->setVolume(0);
  AreaScreen::showHints = false;
}

// A saved field of a kind; none when absent or of another kind.
template <class T>
std::optional<T> field(const SavedObject& object, std::string_view name) {
  const SavedValue* value = object.find(name);
  if (!value || !std::holds_alternative<T>(*value)) return std::nullopt;
  return std::get<T>(*value);
}

// The row position of an id in a table.
inline std::size_t rowOf(const DataList& list, std::uint32_t id) {
  for (std::size_t i = 0; i < list.items().size(); ++i)
    if (list.items()[i]->id == id) return i;
  ADD_FAILURE() << "no row " << id;
  return 0;
}

// The record with the parts that are not laid over the state cleared.
inline SaveData restoredPart(const SaveData& record) {
  SaveData copy = record;
  copy.areaCurrent = 0;
  return copy;
}

class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() : assets(std::make_shared<MemoryAssetSource>()) {
    char folder[] = "/tmp/zm-case-XXXXXX";
    storeDir = mkdtemp(folder);
    rt::store::setDataDirectory(storeDir);
    rt::store::resetStores();
    SaveData::registerClassAlias();
    GameData::reset();
    SaveData::reset();
    Audio::reset();
    AreaScreen::showHints = true;
    for (const char* stem : {"profile", "clue", "note"})
      assets->add(std::string("audio/sfx/") + stem + ".mp3");
    AssetManager::setAssetSource(assets);
    Audio::sfx = std::make_shared<AudioTrack>(std::make_shared<EffectList>());
    tables.install();
  }
  ~RegistryTest() override {
    GameData::reset();
    SaveData::reset();
    Audio::reset();
    AreaScreen::showHints = true;
    AssetManager::setAssetSource(nullptr);
    rt::store::setDataDirectory({});
    rt::store::resetStores();
    std::filesystem::remove_all(storeDir);
  }

  std::filesystem::path storeFile(std::string_view suffix = "") const {
    return storeDir / ("ZandermoorSave.zmstore" + std::string(suffix));
  }

  // The effects played so far, as "<path> <level>".
  std::vector<std::string> effects() const {
    std::vector<std::string> played;
    for (const auto& channel : sound.mixer->plays)
      played.push_back(channel->soundText() + " " + rt::numberToString(channel->levels.front()));
    return played;
  }
  // Hands a new marker of that name to the registry.
  std::shared_ptr<rt::display::Shape> mark(const std::string& name) {
    auto shape = marker(name);
    GameData::handleUpdate(shape);
    return shape;
  }

  std::filesystem::path storeDir;
  FakeSoundService sound;
  std::shared_ptr<MemoryAssetSource> assets;
  CaseTables tables;
};

}  // namespace zmtest
