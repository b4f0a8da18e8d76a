#pragma once
// The real video stream, on libavformat and libavcodec. It steps itself in the
// frame loop's advance phase: each frame it decodes up to the picture due at
// the stream's time (rt::clock() since play, less the mixer's latency so that
// picture and sound line up), converts only that picture, keeps the sound
// about half a second ahead in a StreamSound the mixer plays, and then
// delivers its reports.
//
// Files are read through our own reader: only the one file is opened, never
// a URL or another file a container might name.
#include <deque>
#include <memory>
#include <string>

#include "runtime/sound/sound.h"
#include "runtime/sound/stream_sound.h"
#include "runtime/video/video.h"

namespace rt::video {

class DecoderStream final : public Stream, public std::enable_shared_from_this<DecoderStream> {
 public:
  static std::shared_ptr<DecoderStream> create(std::string installDir);
  ~DecoderStream() override;

  void play(const std::string& relativePath) override;
  void playBytes(std::vector<std::uint8_t> bytes) override;
  void pause() override;
  void resume() override;
  void seek(double seconds) override;
  void close() override;
  double time() const override;
  double duration() const override { return duration_; }
  std::span<const std::uint32_t> pixels() const override { return picture_; }
  int width() const override { return width_; }
  int height() const override { return height_; }

  // One frame's work; the frame loop calls it.
  void update();

  struct Media;

 private:
  explicit DecoderStream(std::string installDir);

  enum class State { Idle, Playing, Paused, Ended, Failed };
  struct Pending {
    bool metadata;
    Report report;
    Metadata meta;
  };

  void open(std::unique_ptr<Media> media, const std::string& name, Status failure,
            const std::string& error);
  void report(Status s, std::string message);
  void deliver(std::uint64_t generation);
  void startClock();
  void stopSound();
  void present();
  void finish();

  std::string installDir_;
  std::unique_ptr<Media> media_;
  State state_ = State::Idle;
  std::string name_;
  std::uint64_t generation_ = 0;
  std::deque<Pending> pending_;
  // The stream's time: mediaAt_ while the clock is stopped; otherwise
  // originSec_ + (clock - originMs_).
  bool clockRunning_ = false;
  double mediaAt_ = 0;
  double originSec_ = 0;
  double originMs_ = 0;
  double duration_ = 0;
  std::shared_ptr<sound::StreamSound> sound_;
  std::shared_ptr<sound::Channel> channel_;
  std::vector<std::uint32_t> picture_;
  int width_ = 0, height_ = 0;
};

}  // namespace rt::video
