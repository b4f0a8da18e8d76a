#pragma once
// One timeline symbol. frames is indexed by frame number counted from 1:
// slot 0 holds no frame, and any slot may be empty (an empty frame shows
// nothing).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/vrim/data/vrim_frame.h"

class VrimTimeline {
 public:
  std::vector<std::shared_ptr<VrimFrame>> frames;
  // The highest frame number.
  std::int32_t framesNum = 0;
  // Label to frame number.
  std::map<std::string, std::int32_t, std::less<>> frameLabels;
  // The most images the timeline draws in one frame, nested timelines and
  // buttons included; the main timeline's value sizes the player's image pool.
  std::int32_t maxImages = 0;

  // The frame in a slot, or null for an empty slot or a number outside the list.
  const VrimFrame* frameAt(std::int64_t slot) const {
    if (slot < 0 || slot >= static_cast<std::int64_t>(frames.size())) return nullptr;
    return frames[static_cast<std::size_t>(slot)].get();
  }
};
