#pragma once
// SoftwareVideo: a video stream's picture on the vector display list. It is
// a sprite holding one bitmap that fills a box of a given size (in its
// parent's units); each new picture of the attached stream is copied into the
// bitmap's pixel data, which is remade only when the picture's size changes.
// Before the first picture the box shows nothing.
//
// The stream is held weakly: releasing it elsewhere is enough, and the last
// picture stays on show until another comes.
#include <memory>

#include "runtime/display/bitmap_data.h"
#include "runtime/display/display_object.h"
#include "runtime/video/video.h"

class SoftwareVideo final : public rt::display::Sprite {
 public:
  static std::shared_ptr<SoftwareVideo> create(double width, double height);
  ~SoftwareVideo() override;

  // The box the picture is stretched over.
  double boxWidth() const { return boxWidth_; }
  double boxHeight() const { return boxHeight_; }

  bool smoothing() const { return picture_->smoothing(); }
  void setSmoothing(bool on) { picture_->setSmoothing(on); }

  // Shows `stream`'s pictures from now on (null: none). The stream's current
  // picture, if it has one, is shown at once.
  void attachStream(const std::shared_ptr<rt::video::Stream>& stream);
  std::shared_ptr<rt::video::Stream> stream() const { return stream_.lock(); }

  // The bitmap inside (tests read its pixels and size).
  const std::shared_ptr<rt::display::Bitmap>& picture() const { return picture_; }

 private:
  SoftwareVideo(double width, double height);
  void copyPicture();
  void detach();

  double boxWidth_, boxHeight_;
  std::shared_ptr<rt::display::Bitmap> picture_;
  std::weak_ptr<rt::video::Stream> stream_;
};
