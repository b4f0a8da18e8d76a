/*
 * Builds a clip by appending to its timeline and button libraries, whose indices are the ids the
 * callers pass back in. A symbol must exist before a layer can name its id, but its frames may be
 * filled later, because a layer stores only the number. Placements go through one routine that
 * appends to a frame, so call order is drawing order. The last step counts images over the whole
 * library and hands out the same clip object the builder holds, so later calls would still change
 * it.
 */
#include "tools/standin/clip_builder.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace standin {

// The first timeline made gets index 0, which is what makes kMain valid.
ClipBuilder::ClipBuilder(int mainFrames) : clip_(std::make_shared<VrimClip>()) { timeline(mainFrames); }

int ClipBuilder::timeline(int frames) {
  auto t = std::make_shared<VrimTimeline>();
  // The vector holds frames + 1 entries, so a frame number from 1 indexes it directly.
  t->frames.push_back(nullptr);  // slot 0 holds no frame
  for (int f = 1; f <= frames; ++f) t->frames.push_back(std::make_shared<VrimFrame>());
  t->framesNum = frames;
  clip_->timelineLibrary.push_back(std::move(t));
  return static_cast<int>(clip_->timelineLibrary.size()) - 1;
}

VrimFrame& ClipBuilder::frame(int tl, int f) {
  auto& slot =
      clip_->timelineLibrary.at(static_cast<std::size_t>(tl))->frames.at(static_cast<std::size_t>(f));
  // Numbers outside the vector, negative ones included after the cast, already throw in at(); this
  // catches slot 0.
  if (!slot) throw std::out_of_range("ClipBuilder: frame " + std::to_string(f) + " is empty");
  return *slot;
}

void ClipBuilder::place(int tl, int f, std::int32_t type, int id, const std::string& name, double x, double y,
                        bool referencable) {
  auto layer = std::make_shared<VrimLayer>();
  layer->type = type;
  layer->libraryID = id;
  layer->instanceName = name;
  layer->referencable = referencable;
  layer->matrix = rt::Matrix{1, 0, 0, 1, x, y};
  VrimFrame& fr = frame(tl, f);
  fr.layers.push_back(std::move(layer));
  fr.layersNum = static_cast<std::int32_t>(fr.layers.size());
}

void ClipBuilder::image(int tl, int f, int imageID, const std::string& name, double x, double y,
                        bool referencable) {
  place(tl, f, VrimLayer::IMAGE, imageID, name, x, y, referencable);
}

void ClipBuilder::pivotedImage(int tl, int f, int imageID, const std::string& name, double x, double y,
                               double pivotX, double pivotY) {
  place(tl, f, VrimLayer::IMAGE, imageID, name, x, y, true);
  // Relies on place having just appended this layer as the frame's last.
  VrimLayer& layer = *frame(tl, f).layers.back();
  layer.pivotX = pivotX;
  layer.pivotY = pivotY;
}

void ClipBuilder::child(int tl, int f, int timelineID, const std::string& name, double x, double y) {
  place(tl, f, VrimLayer::TIMELINE, timelineID, name, x, y, true);
}

void ClipBuilder::button(int tl, int f, int buttonID, const std::string& name, double x, double y) {
  place(tl, f, VrimLayer::BUTTON, buttonID, name, x, y, true);
}

int ClipBuilder::buttonSymbol(int upImage, int overImage, int downImage) {
  auto look = [](int id, const char* name) {
    auto l = std::make_shared<VrimLayer>();
    l->type = VrimLayer::IMAGE;
    l->libraryID = id;
    l->instanceName = name;
    return l;
  };
  auto b = std::make_shared<VrimButton>();
  b->upFrameLayer = look(upImage, "up");
  b->overFrameLayer = look(overImage, "over");
  b->downFrameLayer = look(downImage, "down");
  clip_->buttonLibrary.push_back(std::move(b));
  return static_cast<int>(clip_->buttonLibrary.size()) - 1;
}

void ClipBuilder::repeat(int tl, int from, int to) {
  auto& frames = clip_->timelineLibrary.at(static_cast<std::size_t>(tl))->frames;
  const auto shown = frames.at(static_cast<std::size_t>(from));
  // The pointer is copied, not the frame, so a layer added later to one frame of the run appears
  // in all of them.
  for (int f = from + 1; f <= to; ++f) frames.at(static_cast<std::size_t>(f)) = shown;
}

void ClipBuilder::label(int tl, const std::string& name, int f) {
  clip_->timelineLibrary.at(static_cast<std::size_t>(tl))->frameLabels[name] = f;
}

std::shared_ptr<VrimClip> ClipBuilder::finish() {
  const auto& lib = clip_->timelineLibrary;
  // -1 marks a timeline not yet counted, so one placed many times is worked out once.
  std::vector<int> counted(lib.size(), -1);
  // A timeline may place one made after it, so count depth first; a library
  // that placed itself would be a fault of this tool.
  std::function<int(std::size_t, int)> count = [&](std::size_t t, int depth) -> int {
    // A timeline in a cycle never gets its count stored, so the depth keeps growing until this
    // throws.
    if (depth > 64) throw std::logic_error("ClipBuilder: a timeline places itself");
    if (counted[t] >= 0) return counted[t];
    int most = 0;
    for (const auto& fr : lib[t]->frames) {
      if (!fr) continue;
      int n = 0;
      for (const auto& l : fr->layers) {
        n += l->type == VrimLayer::TIMELINE ? count(static_cast<std::size_t>(l->libraryID), depth + 1) : 1;
      }
      // Frames are compared, not summed: with two images plus a child of 3 in one frame and four
      // images in another, the result is 5.
      most = std::max(most, n);
    }
    lib[t]->maxImages = most;
    return counted[t] = most;
  };
  for (std::size_t t = 0; t < lib.size(); ++t) count(t, 0);
  return clip_;
}

}  // namespace standin
