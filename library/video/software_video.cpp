/*
 * Copies a stream's frames into a bitmap stretched over a fixed box. attachStream subscribes
 * copyPicture to the stream's frame signal and runs it once straight away. detach undoes the
 * subscription, both before a new stream is taken and on destruction, because the listener holds a
 * bare this.
 */
#include "library/video/software_video.h"

#include <cstring>

std::shared_ptr<SoftwareVideo> SoftwareVideo::create(double width, double height) {
  std::shared_ptr<SoftwareVideo> video(new SoftwareVideo(width, height));
  // Added here because no shared pointer owns the video yet while its constructor runs.
  video->addChild(video->picture_);
  return video;
}

SoftwareVideo::SoftwareVideo(double width, double height)
    : Sprite(Kind::Sprite),
      boxWidth_(width),
      boxHeight_(height),
      picture_(rt::display::Bitmap::create()) {
  setMouseEnabled(false);
  setMouseChildren(false);
}

SoftwareVideo::~SoftwareVideo() { detach(); }

void SoftwareVideo::detach() {
  if (auto old = stream_.lock()) old->onFrame.remove(this);
  stream_.reset();
}

void SoftwareVideo::attachStream(const std::shared_ptr<rt::video::Stream>& stream) {
  detach();
  if (!stream) return;
  stream_ = stream;
  stream->onFrame.add(this, [this] { copyPicture(); });
  copyPicture();
}

void SoftwareVideo::copyPicture() {
  auto stream = stream_.lock();
  if (!stream) return;
  const int w = stream->width(), h = stream->height();
  const auto source = stream->pixels();
  if (w <= 0 || h <= 0 || source.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return;  // no picture yet (or none any more): keep the last one

  auto data = picture_->bitmapData();
  if (!data || data->width() != w || data->height() != h) {
    // Opaque pixel data, made anew only for a new size, so the scales below need setting only
    // here. A picture 320 wide in a box 640 wide gets scale 2.
    data = rt::display::BitmapData::create(w, h, false, 0xFF000000);
    if (data->width() != w || data->height() != h) return;  // larger than pixel data allows
    picture_->setBitmapData(data);
    picture_->setScaleX(boxWidth_ / w);
    picture_->setScaleY(boxHeight_ / h);
  }
  std::uint32_t* out = data->pixels();
  if (!out) return;
  // Copied row by row because the source rows are packed at w pixels while the target's rows are
  // stride() apart.
  for (int row = 0; row < h; ++row)
    std::memcpy(out + static_cast<std::size_t>(row) * static_cast<std::size_t>(data->stride()),
                source.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w),
                static_cast<std::size_t>(w) * sizeof(std::uint32_t));
  picture_->markChanged();
}
