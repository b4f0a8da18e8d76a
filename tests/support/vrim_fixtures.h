/*
 * Builds Vrim clips from the bottom up: layers go into frames, frames into timelines, and
 * timelines with buttons into a clip. A layer names what it shows by a library id, not by a
 * pointer, and nothing here checks that the id exists in the clip. Parts are held by shared
 * pointers and stored as given, so a part used twice is one object in both places.
 */
#pragma once
// Clips built in code: layers, frames and timelines in a few lines.
//
//   auto clip = vrimtest::clipOf({
//       vrimtest::timelineOf({vrimtest::frame({vrimtest::image(3, "body")})}, 1)});
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/vrim/data/vrim_clip.h"

namespace vrimtest {

using LayerPtr = std::shared_ptr<VrimLayer>;
using FramePtr = std::shared_ptr<VrimFrame>;
using TimelinePtr = std::shared_ptr<VrimTimeline>;

inline LayerPtr layer(std::int32_t type, std::int32_t id, std::string name, rt::Matrix m = {},
                      bool referencable = true) {
  auto l = std::make_shared<VrimLayer>();
  l->type = type;
  l->libraryID = id;
  l->instanceName = std::move(name);
  l->matrix = m;
  l->referencable = referencable;
  return l;
}
inline LayerPtr image(std::int32_t id, std::string name, rt::Matrix m = {}, double pivotX = 0,
                      double pivotY = 0, bool referencable = true) {
  auto l = layer(VrimLayer::IMAGE, id, std::move(name), m, referencable);
  l->pivotX = pivotX;
  l->pivotY = pivotY;
  return l;
}
inline LayerPtr timeline(std::int32_t id, std::string name, rt::Matrix m = {}, bool referencable = true) {
  return layer(VrimLayer::TIMELINE, id, std::move(name), m, referencable);
}
inline LayerPtr button(std::int32_t id, std::string name, rt::Matrix m = {}) {
  return layer(VrimLayer::BUTTON, id, std::move(name), m);
}

inline FramePtr frame(std::vector<LayerPtr> layers) {
  auto f = std::make_shared<VrimFrame>();
  // Counted before the move below, which takes the layers out of the vector.
  f->layersNum = static_cast<std::int32_t>(layers.size());
  f->layers = std::move(layers);
  return f;
}

// Frames from frame 1 on (slot 0 holds none); null entries are empty frames.
inline TimelinePtr timelineOf(std::vector<FramePtr> frames, std::int32_t maxImages = 0,
                              std::map<std::string, std::int32_t, std::less<>> labels = {}) {
  auto t = std::make_shared<VrimTimeline>();
  // The empty slot makes the index equal the frame number, and the count leaves it out: three
  // frames give four slots and a framesNum of 3.
  t->frames.push_back(nullptr);
  for (auto& f : frames) t->frames.push_back(f);
  t->framesNum = static_cast<std::int32_t>(frames.size());
  t->maxImages = maxImages;
  t->frameLabels = std::move(labels);
  return t;
}
// A timeline of n frames that each show the same layers.
inline TimelinePtr repeated(int n, std::vector<LayerPtr> layers, std::int32_t maxImages = 0) {
  std::vector<FramePtr> frames;
  // One frame object fills all n slots, so a change to a layer through one of them shows in every
  // frame. With n at 0 the timeline holds just the empty slot.
  auto f = frame(std::move(layers));
  for (int i = 0; i < n; ++i) frames.push_back(f);
  return timelineOf(frames, maxImages);
}

inline std::shared_ptr<VrimButton> buttonOf(LayerPtr up, LayerPtr over, LayerPtr down) {
  auto b = std::make_shared<VrimButton>();
  b->upFrameLayer = std::move(up);
  b->overFrameLayer = std::move(over);
  b->downFrameLayer = std::move(down);
  return b;
}

// The first timeline is the main one.
inline std::shared_ptr<VrimClip> clipOf(std::vector<TimelinePtr> timelines,
                                        std::vector<std::shared_ptr<VrimButton>> buttons = {}) {
  auto c = std::make_shared<VrimClip>();
  c->timelineLibrary = std::move(timelines);
  c->buttonLibrary = std::move(buttons);
  return c;
}

}  // namespace vrimtest
