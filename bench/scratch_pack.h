#pragma once
// ScratchPack: the stand-in pack's files for some places, written to a
// scratch folder of their own for one benchmark, the game's file source over
// them and traces muted. When it goes, so do the folder and every static
// the benchmark's screens set (the case's tables, the area screens', Vrim
// controllers and audio tracks), and the trace sink is put back.
//
//   ScratchPack pack("zm-puzzle-bench", {ZMAreas::ID_MINIGAME_Cogs},
//                    [](standin::Pack& p) { standin::writeCogs(p); });
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "game/zm_areas.h"
#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "library/audio/audio.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/core/trace.h"
#include "tools/standin/pack.h"

class ScratchPack {
 public:
  // Writes the places of those ids, then whatever `more` writes.
  ScratchPack(const std::string& name, std::vector<std::uint32_t> places,
              const std::function<void(standin::Pack&)>& more = {})
      : previous_(rt::setTraceSink([](std::string_view) {})),
        dir_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    {
      standin::Pack pack(dir_);
      for (const auto& place : pack.places())
        for (std::uint32_t id : places)
          if (place.area->id == id) standin::writeArea(pack, place);
      if (more) more(pack);
    }
    AssetManager::setAssetSource(std::make_shared<FileAssetSource>(dir_.string() + "/", false));
  }
  ~ScratchPack() {
    GameData::reset();
    ZMAreas::resetStatics();
    AssetManager::setAssetSource(nullptr);
    AreaScreen::resetStatics();
    VrimPlayerController::reset();
    Audio::reset();
    std::filesystem::remove_all(dir_);
    rt::setTraceSink(previous_);
  }
  ScratchPack(const ScratchPack&) = delete;
  ScratchPack& operator=(const ScratchPack&) = delete;

 private:
  rt::TraceSink previous_;
  std::filesystem::path dir_;
};
