#pragma once
// Areas built in memory, for the area screen's tests and benchmarks:
//   - the files of an area (animation record, atlas pictures and
//     descriptions, box movie) written into a memory asset source;
//   - AreaStage: a headless application with the game's stage scaling and
//     the screen layers placed as the entry object places them, and a
//     screen manager that loads through the asset manager.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/area/area_screen.h"
#include "framework/screens/area/area_vrim_data.h"
#include "game/zm_game_and.h"
#include "library/assets/asset_manager.h"
#include "library/resize/app_stage_host.h"
#include "library/resize/resizable_stage.h"
#include "library/screens/screen_manager.h"
#include "runtime/amf/amf.h"
#include "runtime/app/headless.h"
#include "runtime/display/stage.h"
#include "runtime/gpu/bitmap.h"
#include "tests/support/game_statics.h"
#include "tests/support/memory_asset_source.h"

namespace zmtest {

// A texture of an atlas: its name and where it lies in the picture.
struct AtlasTexture {
  std::string name;
  int x = 0, y = 0, width = 8, height = 8;
};

// A picture of one colour (0xAARRGGBB) as PNG bytes in a string.
inline std::string solidPng(int width, int height, std::uint32_t argb) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  rt::gpu::encodePng(rt::gpu::Bitmap(width, height, argb), bytes, error);
  return std::string(bytes.begin(), bytes.end());
}

inline std::string atlasXml(const std::vector<AtlasTexture>& textures) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atlas>\n";
  for (const auto& t : textures) {
    xml += "  <texture name=\"" + t.name + "\" x=\"" + std::to_string(t.x) + "\" y=\"" + std::to_string(t.y) +
           "\" width=\"" + std::to_string(t.width) + "\" height=\"" + std::to_string(t.height) + "\"/>\n";
  }
  return xml + "</atlas>\n";
}

// An atlas of one colour under `stem` (stem + ".png" and stem + ".xml").
inline void addAtlas(MemoryAssetSource& files, const std::string& stem, std::uint32_t argb, int side,
                     const std::vector<AtlasTexture>& textures) {
  files.files[stem + ".png"] = solidPng(side, side, argb);
  files.files[stem + ".xml"] = atlasXml(textures);
}

// The area file; the record's aliases must be registered.
inline void addVrimFile(MemoryAssetSource& files, const std::string& path, const AreaVrimData& data) {
  const auto bytes = rt::amf::encodeRecord(data);
  files.files[path] = std::string(bytes.begin(), bytes.end());
}

// A menu movie whose main clip is empty.
inline void addMenuMovie(MemoryAssetSource& files, const std::string& path) {
  files.files[path] = R"({"format": "zm-movie", "version": 1, "main": "Menu",
                          "symbols": {"Menu": {"type": "clip"}}})";
}

// A box movie whose main clip has three page frames.
inline void addBoxMovie(MemoryAssetSource& files, const std::string& path) {
  files.files[path] =
      R"({"format": "zm-movie", "version": 1, "main": "Box",
          "symbols": {"Box": {"type": "clip", "frames": 3, "stops": [1]}}})";
}

// The statics an area screen touches, fresh: the display services, the
// game's statics (game_statics.h: the stage scaling, the tracks, the Vrim
// clock, the case and its slots, ...) and the area screens' shared state. A
// fixture calls it before it builds its stage and again after it has
// dropped it; the asset source is none afterwards.
inline void resetAreaStatics() {
  rt::display::resetDisplayServices();
  resetGameStatics();
  AreaScreen::resetStatics();
}

// A headless stage of the game's shape: stage scaling of 1024 x 683
// designed, at most 1024 x 768; a vector stage above the GPU list; the
// manager's layers placed and scaled after every resize, as the entry object
// does; the manager loading through the asset manager (set a source first).
class AreaStage {
 public:
  explicit AreaStage(int width = 1024, int height = 683, std::shared_ptr<rt::ManualClock> clock = nullptr)
      : driver({width, height}, std::move(clock)),
        vectorStage(rt::display::Stage::create(width, height)),
        host(driver.app()),
        scaling(ResizableStage::create(host, 1024, 683, 1024, 768)),
        manager(std::make_unique<ScreenManager>(
            [](const ScreenManager::AssetList& ids, std::function<void(ScreenManager::LoadedAssets)> done) {
              AssetManager::loadImageList(ids, std::move(done));
            })) {
    rt::display::setCurrentStage(vectorStage);
    driver.app().addLayer(vectorStage.get());
    vectorStage->addChild(scaling);
    scaling->addChildAt(manager->display().vectorContainer, 0);
    driver.gpu().root()->addChild(manager->display().gpuContainer);
    ResizableStage::resize.add(this, [this] { place(); });
    driver.step();  // the first resize
  }
  ~AreaStage() {
    ResizableStage::resize.remove(this);
    manager.reset();
    driver.app().removeLayer(vectorStage.get());
    rt::display::setCurrentStage(nullptr);
  }
  AreaStage(const AreaStage&) = delete;
  AreaStage& operator=(const AreaStage&) = delete;

  // The layers for the stage as it is now, as the entry object places them.
  void place() {
    ScreenManager::screenWidth = ResizableStage::viewport.width;
    ScreenManager::screenHeight = ResizableStage::viewport.height;
    ZMGameAnd::placeLayers(driver.gpu(), &manager->display());
  }
  // The window's new size, handled in the next frame.
  void resize(int width, int height) {
    driver.app().queueResize(width, height);
    driver.step();
  }

  rt::app::HeadlessDriver driver;
  std::shared_ptr<rt::display::Stage> vectorStage;
  AppStageHost host;
  std::shared_ptr<ResizableStage> scaling;
  std::unique_ptr<ScreenManager> manager;
};

}  // namespace zmtest
