#pragma once
// VrimSolo: one stand-alone animation from three files sharing one path:
// the atlas picture (path + ".png"), its description (path + ".xml") and the
// clip (path + ".amf"), all read through AssetManager.
//
//   VrimSolo title("img/menus/title/title");
//   if (title.load()) screen->addChild(title.player->graphic);
//   ...
//   title.unload();
#include <functional>
#include <memory>
#include <string>

#include "library/texture/texture_cache.h"
#include "library/vrim/player/vrim_player.h"
#include "runtime/core/lifetime.h"
#include "runtime/gpu/atlas.h"

class VrimSolo {
 public:
  // Our GPU texture files are PNG pictures.
  static constexpr const char* kTextureExtension = ".png";

  // The atlas of stem + kTextureExtension and stem + ".xml", read through
  // AssetManager; none (traced, naming the file) when one is missing or
  // damaged, and then the file and why in `error` when given
  // ("img/menus/title/title.xml: line 3: ..."). onUploaded runs once the
  // picture is uploaded, in a later frame.
  static std::shared_ptr<rt::gpu::TextureAtlas> loadAtlas(const std::string& stem,
                                                          std::function<void()> onUploaded = {},
                                                          std::string* error = nullptr);

  // Only keeps its arguments.
  explicit VrimSolo(std::string path, std::string prefix = "i");
  virtual ~VrimSolo();
  VrimSolo(const VrimSolo&) = delete;
  VrimSolo& operator=(const VrimSolo&) = delete;

  // Makes the atlas, the cache and the player, in that order. False (traced,
  // and nothing made) when a file is missing or damaged; failure() then says
  // which and why. onLoad runs once the atlas's picture is uploaded, in a
  // later frame.
  bool load();
  // The file the last load could not use and why
  // ("img/menus/title/title.amf: byte 40: ..."); empty after a load that
  // made the player, and before any.
  const std::string& failure() const { return failure_; }
  // An empty hook.
  virtual void onLoad() {}
  // Destroys the player, disposes the atlas and drops all three. The
  // player's graphic stays with whoever placed it.
  void unload();

  std::shared_ptr<VrimPlayer> player;
  std::shared_ptr<TextureCache> cache;
  std::shared_ptr<rt::gpu::TextureAtlas> atlas;

  const std::string& path() const { return path_; }
  const std::string& prefix() const { return prefix_; }

 private:
  std::string path_;
  std::string prefix_;
  std::string failure_;
  rt::Lifetime life_;
};
