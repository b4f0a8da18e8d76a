#pragma once
// One button symbol: an image layer for each of its up, over and down looks.
#include <memory>

#include "library/vrim/data/vrim_layer.h"

class VrimButton {
 public:
  std::shared_ptr<VrimLayer> upFrameLayer;
  std::shared_ptr<VrimLayer> overFrameLayer;
  std::shared_ptr<VrimLayer> downFrameLayer;
};
