// Fuzzes the Vrim reader: a clip read from AMF3, then what is asked of what
// it read: the images under its main timeline and under the path of each
// instance on the main timeline's first frame, its packed export, and its
// AMF3 written again, which must read back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "library/vrim/export/vrim_formatter.h"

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
  return 0;
}
