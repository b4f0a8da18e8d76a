#pragma once
// The case's content tables built as a slot opening builds them (areas,
// characters, clues, deductions, story) over an asset source held in
// memory, so the examine grids are found only where a test puts one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "framework/data/areas/area_examine_data.h"
#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_game_and.h"
#include "game/zm_minds.h"
#include "game/zm_story.h"
#include "library/assets/asset_manager.h"
#include "runtime/amf/amf.h"
#include "tests/support/memory_asset_source.h"

namespace zmtest {

// The built tables of one slot opening.
struct CaseBuild {
  std::shared_ptr<ZMAreas> areas;
  std::shared_ptr<ZMChars> chars;
  std::shared_ptr<ZMClues> clues;
  std::shared_ptr<ZMMinds> minds;
  std::shared_ptr<ZMStory> story;
};

// Builds the five tables and sets them into the registry through the slot
// opening's own set-up operation.
inline CaseBuild buildCase() {
  ZMGameAnd::setupGameData();
  return {std::dynamic_pointer_cast<ZMAreas>(GameData::areaList),
          std::dynamic_pointer_cast<ZMChars>(GameData::charList),
          std::dynamic_pointer_cast<ZMClues>(GameData::clueList),
          std::dynamic_pointer_cast<ZMMinds>(GameData::mindList),
          std::dynamic_pointer_cast<ZMStory>(GameData::story)};
}

// No tables, no statics pointing into old ones.
inline void clearCase() {
  ZMGameAnd::clearGameData();
  Conversations::reset();
}

class TablesTest : public ::testing::Test {
 protected:
  TablesTest() : assets(std::make_shared<MemoryAssetSource>()) {
    AreaExamineData::registerClassAlias();
    AssetManager::setAssetSource(assets);
    clearCase();
  }
  ~TablesTest() override {
    clearCase();
    AssetManager::setAssetSource(nullptr);
  }

  // Builds the five tables in order and sets them into the registry.
  CaseBuild build() { return buildCase(); }

  // A one-cell grid file showing the given page.
  static std::string gridFile(std::uint32_t page) {
    AreaExamineData grid;
    grid.examineLookup.emplace_back(std::vector<std::uint8_t>{1});
    grid.examineFrames = {std::nullopt, AreaExamineData::Pages{page}};
    grid.examineFidelity = 10;
    const auto bytes = rt::amf::encodeRecord(grid);
    return std::string(bytes.begin(), bytes.end());
  }

  std::shared_ptr<MemoryAssetSource> assets;
};

// Whether a clip name can stand as a file's stem on every system we ship
// to: no folder separator, no control character, no dots alone, no
// extension of its own, and no space at either end.
inline bool isFileStem(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  if (name.ends_with(".mp3")) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|')
      return false;
  return true;
}

}  // namespace zmtest
