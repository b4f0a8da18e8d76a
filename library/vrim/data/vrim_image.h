#pragma once
// One entry of the authoring tool's image library. Clips carry no images
// (the player draws textures numbered by image id); the record exists so
// that tool-side files read back. The bitmaps and the pivot are kept in the
// form the tool wrote them.
#include <cstdint>

#include "runtime/amf/value.h"

class VrimImage {
 public:
  std::int32_t libraryID = 0;
  rt::amf::Value raw;
  rt::amf::Value image;
  rt::amf::Value pivot;
  double quality = 0;
  double maxScaleX = 0;
  double maxScaleY = 0;
};
