#pragma once
// TextureCache: textures of one atlas by (prefix, image id). In an atlas the
// textures of a prefix are named by the prefix and a decimal number ("b0",
// "b1", ...), so one atlas can hold the images of several clips, each drawn
// with its own prefix. Ids go by rank in the numerically sorted list, as the
// art was made: over b0, b1, b2, b10 id 3 is b10.
//
//   TextureCache cache(atlas, {"b", "a", "f"});
//   auto t = cache.getTexture("b", 12);   // the 13th "b" texture, else b12, or none
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gpu/atlas.h"
#include "runtime/gpu/texture.h"

class TextureCache {
 public:
  // Builds each prefix's list of numbered textures at once.
  explicit TextureCache(std::shared_ptr<rt::gpu::TextureAtlas> atlas, std::vector<std::string> prefixes = {});

  std::shared_ptr<rt::gpu::TextureAtlas> textureAtlas;

  // The prefix's numbered texture of rank id (counted from 0) when the list
  // is that long; otherwise the texture named prefix + id, or none. A prefix
  // the cache was not made with is looked up by name.
  std::shared_ptr<rt::gpu::Texture> getTexture(std::string_view prefix, std::int64_t id) const;
  // getTexture with the first prefix the cache was given.
  std::shared_ptr<rt::gpu::Texture> getTextureFromID(std::int64_t id) const;

  // The names of a prefix's numbered textures in list order: ascending by
  // number for prefixes of one to four characters (ties keep the atlas's
  // order), the atlas's order for longer ones. Empty for other prefixes.
  std::vector<std::string> numberedNames(std::string_view prefix) const;

 private:
  struct Numbered {
    std::int64_t number;
    std::string name;
    std::shared_ptr<rt::gpu::Texture> texture;
  };
  struct PrefixList {
    std::string prefix;
    std::vector<Numbered> list;
  };
  const PrefixList* find(std::string_view prefix) const;

  std::string firstPrefix_;
  std::vector<PrefixList> lists_;
};
