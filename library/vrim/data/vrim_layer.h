#pragma once
// One placed object of a frame: a library image, a nested timeline or a
// button, under a matrix in the space of the timeline that holds the layer.
#include <cstdint>
#include <string>

#include "runtime/core/geom.h"

class VrimLayer {
 public:
  static constexpr std::int32_t IMAGE = 1;
  static constexpr std::int32_t TIMELINE = 2;
  static constexpr std::int32_t BUTTON = 3;

  // An image number for IMAGE, a timelineLibrary index for TIMELINE, a
  // buttonLibrary index for BUTTON.
  std::int32_t libraryID = 0;
  std::int32_t type = 0;
  // One segment of an instance path.
  std::string instanceName;
  // Whether the object gets a state of its own in the player.
  bool referencable = true;
  rt::Matrix matrix;
  // For an image: the pixel that lands on the placement's origin.
  double pivotX = 0;
  double pivotY = 0;
};
