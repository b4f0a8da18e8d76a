#pragma once
// The root of a clip: a library of timeline and button symbols.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/vrim/data/vrim_button.h"
#include "library/vrim/data/vrim_timeline.h"
#include "runtime/core/geom.h"

class VrimClip {
 public:
  // The index is the timeline's library id.
  std::vector<std::shared_ptr<VrimTimeline>> timelineLibrary;
  // The index is the button's library id.
  std::vector<std::shared_ptr<VrimButton>> buttonLibrary;
  std::int32_t mainTimelineLibraryID = 0;
  // The transform the clip had where it was authored; owners give it to the
  // player's graphic.
  rt::Matrix originalTransform;
  // Written by the authoring tool; nothing in the program reads it.
  std::vector<std::string> trimImages;

  // The timeline of a library id, or null for an id outside the library.
  VrimTimeline* timelineAt(std::int64_t id) const {
    if (id < 0 || id >= static_cast<std::int64_t>(timelineLibrary.size())) return nullptr;
    return timelineLibrary[static_cast<std::size_t>(id)].get();
  }
  VrimButton* buttonAt(std::int64_t id) const {
    if (id < 0 || id >= static_cast<std::int64_t>(buttonLibrary.size())) return nullptr;
    return buttonLibrary[static_cast<std::size_t>(id)].get();
  }
  VrimTimeline* mainTimeline() const { return timelineAt(mainTimelineLibraryID); }
};
