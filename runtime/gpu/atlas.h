#pragma once
// Texture atlases: one PNG picture and an ".xml" description of the named
// textures inside it (docs/gpu.md):
//
//   <atlas>
//     <texture name="b0" x="0" y="0" width="120" height="80"/>
//     <texture name="b1" x="120" y="0" width="30" height="40"
//              offsetX="5" offsetY="2" fullWidth="40" fullHeight="44"/>
//   </atlas>
//
// x, y, width and height place the stored pixels in the picture. A trimmed
// texture also gives where those pixels lie in the untrimmed picture
// (offsetX, offsetY) and its size (fullWidth, fullHeight). Names keep the
// order of the file.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gpu/texture.h"

namespace rt::gpu {

class TextureAtlas {
 public:
  // Loads the picture and its description. On failure gives none, traces the
  // message (which names the file at fault) and stores it in `error` when
  // given. `onUploaded` runs in a later frame while the atlas exists.
  static std::shared_ptr<TextureAtlas> load(std::span<const std::uint8_t> png,
                                            std::string_view pngName, std::string_view xml,
                                            std::string_view xmlName, std::string* error = nullptr,
                                            std::function<void()> onUploaded = {});
  // An atlas over a picture already in memory.
  static std::shared_ptr<TextureAtlas> fromTexture(std::shared_ptr<Texture> picture,
                                                   std::string_view xml, std::string_view xmlName,
                                                   std::string* error = nullptr);

  // The texture of that name, or none.
  std::shared_ptr<Texture> texture(std::string_view name) const;
  // Every name, in the order of the description.
  const std::vector<std::string>& names() const { return names_; }
  const std::shared_ptr<Texture>& picture() const { return picture_; }
  // Frees the picture; the atlas's textures draw nothing after.
  void dispose();
  bool disposed() const { return picture_->disposed(); }

 private:
  explicit TextureAtlas(std::shared_ptr<Texture> picture) : picture_(std::move(picture)) {}

  std::shared_ptr<Texture> picture_;
  std::vector<std::string> names_;
  std::vector<std::shared_ptr<Texture>> textures_;
  std::map<std::string, std::size_t, std::less<>> byName_;
};

}  // namespace rt::gpu
