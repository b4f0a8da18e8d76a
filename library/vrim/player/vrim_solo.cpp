/*
 * Builds a player from a picture, its XML description and an AMF3 clip that share one path stem.
 * Loading first unloads, then keeps the new atlas in a local until the clip is read too, so a
 * failed load leaves all three members null.
 */
#include "library/vrim/player/vrim_solo.h"

#include "library/assets/asset_manager.h"
#include "library/vrim/export/vrim_formatter.h"
#include "runtime/core/trace.h"

VrimSolo::VrimSolo(std::string path, std::string prefix)
    : path_(std::move(path)), prefix_(std::move(prefix)) {}

VrimSolo::~VrimSolo() { unload(); }

std::shared_ptr<rt::gpu::TextureAtlas> VrimSolo::loadAtlas(const std::string& stem,
                                                           std::function<void()> onUploaded,
                                                           std::string* error) {
  auto read = [error](const std::string& path) {
    auto bytes = AssetManager::getByteArray(path);
    if (!bytes) {
      rt::trace("[VrimSolo.loadAtlas] no file", path);
      if (error) *error = path + ": missing or unreadable";
    }
    return bytes;
  };
  const std::string pngPath = stem + kTextureExtension;
  const std::string xmlPath = stem + ".xml";
  auto png = read(pngPath);
  // Returning here means that when both files are missing, the error names only the picture.
  if (!png) return nullptr;
  auto xmlBytes = read(xmlPath);
  if (!xmlBytes) return nullptr;
  const auto xmlSpan = xmlBytes->span();
  const std::string xml(xmlSpan.begin(), xmlSpan.end());  // UTF-8 text, as it is
  // A damaged file is traced by the atlas, and its message names the file.
  return rt::gpu::TextureAtlas::load(png->span(), pngPath, xml, xmlPath, error, std::move(onUploaded));
}

bool VrimSolo::load() {
  unload();
  failure_.clear();
  life_.restart();
  auto madeAtlas = loadAtlas(path_, life_.bind([this] { onLoad(); }), &failure_);
  if (!madeAtlas) return false;  // traced
  auto clip = VrimFormatter::getFromAmfFile(path_ + ".amf", &failure_);
  if (!clip) {
    // The atlas member is not set yet, so unload() could not reach this one.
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
  // The null checks let this run before a first load, after a failed one, or again from the
  // destructor after an explicit call.
  if (player) player->destroy();
  if (atlas) atlas->dispose();
  player.reset();
  cache.reset();
  atlas.reset();
}
