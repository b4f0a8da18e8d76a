#pragma once
// Atlases made in memory: named textures over one 64 x 64 picture.
#include <memory>
#include <string>
#include <vector>

#include "runtime/gpu/atlas.h"
#include "runtime/gpu/texture.h"

namespace texturetest {

struct Named {
  std::string name;
  int width = 4;
  int height = 4;
};

// The textures in the order given, each at the picture's corner.
inline std::shared_ptr<rt::gpu::TextureAtlas> atlasOf(const std::vector<Named>& textures) {
  std::string xml = "<atlas>\n";
  for (const auto& t : textures) {
    xml += "<texture name=\"" + t.name + "\" x=\"0\" y=\"0\" width=\"" + std::to_string(t.width) +
           "\" height=\"" + std::to_string(t.height) + "\"/>\n";
  }
  xml += "</atlas>\n";
  auto picture = rt::gpu::Texture::fromBitmap(rt::gpu::Bitmap(64, 64, 0xFFFFFFFF), "picture");
  return rt::gpu::TextureAtlas::fromTexture(picture, xml, "test.xml");
}

inline std::shared_ptr<rt::gpu::TextureAtlas> atlasOfNames(const std::vector<std::string>& names) {
  std::vector<Named> list;
  for (const auto& n : names) list.push_back({n});
  return atlasOf(list);
}

}  // namespace texturetest
