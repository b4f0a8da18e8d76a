#pragma once
// The named props of the main areas: the timelines and pictures the area
// scripts set rates on, start at random, stop at a frame, hide or make
// untouchable. Every name is the constant of the script class that reads it
// (game/screens/areas). docs/standin-pack.md lists them.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/standin/area_art.h"

namespace standin {

enum class PropKind {
  // A timeline that loops, long enough for any random start.
  Animated,
  // A timeline of two frames: shut on frame 1, open on frame 2.
  TwoFrames,
  // One picture.
  Picture,
};

struct PropRow {
  std::uint32_t areaID;
  Layer layer;
  // The instance path: "water.ripples" is the timeline "ripples" in the
  // timeline "water"; "sally.back" a picture in Sally's timeline.
  std::string path;
  PropKind kind;
};

// The frames of an animated prop.
int animatedPropFrames();

const std::vector<PropRow>& propTable();
// The props of one place and layer, in table order.
std::vector<PropRow> propsOf(std::uint32_t areaID, Layer layer);

}  // namespace standin
