#pragma once
// One frame of a timeline: placed objects in drawing order, lowest first.
#include <cstdint>
#include <memory>
#include <vector>

#include "library/vrim/data/vrim_layer.h"

class VrimFrame {
 public:
  std::vector<std::shared_ptr<VrimLayer>> layers;
  // The player walks the first layersNum entries of layers.
  std::int32_t layersNum = 0;
};
