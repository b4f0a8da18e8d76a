#include "library/vrim/player/vrim_solo.h"

#include "library/assets/asset_manager.h"
#include "library/vrim/export/vrim_formatter.h"
#include "runtime/core/trace.h"

VrimSolo::VrimSolo(std::string path, std::string prefix)
    : path_(std::move(path)), prefix_(std::move(prefix)) {}

VrimSolo::~VrimSolo() { unload(); }

bool VrimSolo::load() {
  unload();
  life_.restart();
  const std::string pngPath = path_ + kTextureExtension;
  const std::string xmlPath = path_ + ".xml";
  auto png = AssetManager::getByteArray(pngPath);
  if (!png) {
    rt::trace("[VrimSolo.load] no file", pngPath);
    return false;
  }
  auto xmlBytes = AssetManager::getByteArray(xmlPath);
  if (!xmlBytes) {
    rt::trace("[VrimSolo.load] no file", xmlPath);
    return false;
  }
  const auto xmlSpan = xmlBytes->span();
  const std::string xml(xmlSpan.begin(), xmlSpan.end());  // UTF-8 text, as it is
  auto madeAtlas = rt::gpu::TextureAtlas::load(png->span(), pngPath, xml, xmlPath, nullptr,
                                               life_.bind([this] { onLoad(); }));
  if (!madeAtlas) return false;  // traced by the atlas
  auto clip = VrimFormatter::getFromAmfFile(path_ + ".amf");
  if (!clip) {
    madeAtlas->dispose();
    return false;
  }
  atlas = std::move(madeAtlas);
  cache = std::make_shared<TextureCache>(atlas, std::vector<std::string>{prefix_});
  player = std::make_shared<VrimPlayer>(std::move(clip), cache, prefix_);
  return true;
}

void VrimSolo::unload() {
  life_.end();
  if (player) player->destroy();
  if (atlas) atlas->dispose();
  player.reset();
  cache.reset();
  atlas.reset();
}
