// Fuzzes the Vrim reader: a clip read from AMF3, then what is asked of what
// it read: the images under its main timeline and under the path of each
// instance on the main timeline's first frame, its packed export, its AMF3
// written again (which must read back), and a player that plays and draws
// it for a few frames over textures i0 to i15.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "library/texture/texture_cache.h"
#include "library/vrim/export/vrim_formatter.h"
#include "library/vrim/player/vrim_player.h"
#include "runtime/gpu/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zmfuzz::quietTraces();
  static const VrimFormatter::ImageList images = [] {
    VrimFormatter::ImageList list;
    for (int i = 0; i < 16; ++i) {
      auto img = std::make_shared<VrimImage>();
      img->libraryID = i;
      list.push_back(img);
    }
    return list;
  }();
  static const auto textures = [] {
    std::string xml = "<atlas>";
    for (int i = 0; i < 16; ++i)
      xml += "<texture name=\"i" + std::to_string(i) + "\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>";
    auto picture = rt::gpu::Texture::fromBitmap(rt::gpu::Bitmap(16, 16, 0xFFFFFFFFu), "fuzz.png");
    return std::make_shared<TextureCache>(
        rt::gpu::TextureAtlas::fromTexture(picture, xml + "</atlas>", "fuzz.xml"),
        std::vector<std::string>{"i"});
  }();
  auto clip = VrimFormatter::getFromAmfBytes({data, size}, "fuzz.amf");
  if (!clip) return 0;
  VrimFormatter::getSubImageLibrary("", *clip, images);
  if (auto main = clip->mainTimeline()) {
    if (const VrimFrame* first = main->frameAt(1)) {
      for (const auto& layer : first->layers) {
        if (!layer) continue;
        VrimFormatter::getSubImageLibrary(layer->instanceName, *clip, images, &images);
        VrimFormatter::getSubImageLibrary(layer->instanceName + "." + layer->instanceName, *clip, images);
      }
    }
  }
  VrimFormatter::getVrimFile(*clip);
  VrimFormatter::psmStrings = !VrimFormatter::psmStrings;
  if (!VrimFormatter::getFromAmfBytes(VrimFormatter::getAmfFile(*clip))) std::abort();
  VrimPlayer player(clip, textures);
  for (int frame = 0; frame < 3; ++frame) {
    player.update(34);
    player.render();
  }
  return 0;
}
