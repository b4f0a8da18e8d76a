#pragma once
// ClipBuilder: makes a Vrim clip symbol by symbol, as an authoring tool would.
// Timeline 0 is the main timeline. Every placement is a translation: an
// image's top-left pixel lands on (x, y) of the timeline that holds it.
//
//   ClipBuilder b;                               // main timeline, one frame
//   const int fog = b.timeline(10);
//   for (int f = 1; f <= 10; ++f) b.image(fog, f, mistID, "mist", f * 4, -300);
//   b.child(ClipBuilder::kMain, 1, fog, "fog");
//   std::shared_ptr<VrimClip> clip = b.finish();  // maxImages counted
#include <memory>
#include <string>

#include "library/vrim/data/vrim_clip.h"

namespace standin {

class ClipBuilder {
 public:
  static constexpr int kMain = 0;

  // The main timeline has `mainFrames` empty frames.
  explicit ClipBuilder(int mainFrames = 1);

  // A new timeline symbol of `frames` empty frames; its library id.
  int timeline(int frames);
  // Layers appended on top of frame `frame` (from 1) of timeline `tl`.
  void image(int tl, int frame, int imageID, const std::string& name, double x, double y,
             bool referencable = true);
  // An image whose point (pivotX, pivotY) of the picture lands on (x, y):
  // where the image is said to be drawn (a puzzle part's position).
  void pivotedImage(int tl, int frame, int imageID, const std::string& name, double x, double y,
                    double pivotX, double pivotY);
  void child(int tl, int frame, int timelineID, const std::string& name, double x = 0, double y = 0);
  void button(int tl, int frame, int buttonID, const std::string& name, double x, double y);
  // A button symbol whose up, over and down looks are these images at (0, 0).
  int buttonSymbol(int upImage, int overImage, int downImage);
  // Frames from + 1 to `to` show the very frame `from` shows (one shared record).
  void repeat(int tl, int from, int to);
  void label(int tl, const std::string& name, int frame);

  // The clip, with every timeline's maxImages counted: per frame one per
  // image and button layer plus the most of each nested timeline.
  std::shared_ptr<VrimClip> finish();

 private:
  VrimFrame& frame(int tl, int frame);
  void place(int tl, int frame, std::int32_t type, int id, const std::string& name, double x, double y,
             bool referencable);

  std::shared_ptr<VrimClip> clip_;
};

}  // namespace standin
