/*
 * Plays one video across the full stage width, on a hardware plane or through a SoftwareVideo
 * child. start stores the settings and waits for the stage; onAddedToStage then lays out the
 * picture, chooses the output and calls playVideo. Status reports arrive in videoStatus, which
 * leads to ended, and a guard timer holds back any ending until allowFinish has run. ended loops
 * the video or, once per play, dispatches onComplete.
 */
#include "library/video/stage_video_player.h"

#include <cmath>

#include "library/assets/asset_manager.h"
#include "library/resize/resizable_stage.h"
#include "runtime/core/trace.h"

using rt::video::Status;

std::shared_ptr<StageVideoPlayer> StageVideoPlayer::create() {
  return std::shared_ptr<StageVideoPlayer>(new StageVideoPlayer());
}

StageVideoPlayer::StageVideoPlayer() : Sprite(Kind::Sprite) {}

StageVideoPlayer::~StageVideoPlayer() {
  rt::clearTimeout(_guardTimer);
  if (_stream) {
    // The listeners go first, so nothing that closing may report reaches a player being destroyed.
    stopListening();
    _stream->close();
  }
  if (_plane) _plane->attach(nullptr);
}

void StageVideoPlayer::start(std::string path, double videoWidth, double videoHeight, bool loop,
                             bool external) {
  _videoPath = std::move(path);
  _videoWidth = videoWidth;
  _videoHeight = videoHeight;
  _loops = loop;
  _external = external;
  // The flag makes onAddedToStage act once for each start, and not when the player is merely put
  // on the stage again.
  _waitingForStage = true;
  addEventListener(rt::display::EventType::AddedToStage, this,
                   [this](rt::display::Event&) { onAddedToStage(); });
}

void StageVideoPlayer::setVideoPath(std::string path) {
  _videoPath = std::move(path);
  // While playing, the new path restarts playback at once; otherwise it is only stored.
  if (_playing) playVideo();
}

double StageVideoPlayer::time() const { return _stream ? _stream->time() : 0; }

void StageVideoPlayer::onAddedToStage() {
  if (!_waitingForStage) return;
  _waitingForStage = false;
  removeEventListener(rt::display::EventType::AddedToStage, this);
  rt::trace("[StageVideoPlayer.onAddedToStage]", _videoPath);

  if (!_stream) makeStream();

  // Full stage width, the aspect ratio kept, vertically centred.
  const double stageWidth = ResizableStage::stageArea.width;
  const double stageHeight = ResizableStage::stageArea.height;
  const double scale = ResizableStage::scale;
  // Replaces the video's own height with its height on the stage. A 1280 × 720 video on a stage
  // 1920 wide becomes 1080 high, and on a stage 1200 high the offset is 60. A width of 0 gives
  // height 0 instead of a division by zero.
  _videoHeight = _videoWidth > 0 ? _videoHeight * stageWidth / _videoWidth : 0;
  _verticalOffset = (stageHeight - _videoHeight) / 2;

  // The output is chosen only when there is none yet. The plane works in stage units, while the
  // child's size and position are divided by the stage scale.
  if (!_plane && !_video) {
    const auto& planes = rt::video::planes();
    if (_videoPath.ends_with("mp4") && !planes.empty() && planes.front()) {
      _plane = planes.front();
    } else {
      _video = SoftwareVideo::create(stageWidth / scale, _videoHeight / scale);
    }
  }
  if (_plane) {
    setPlaneViewport();
    _plane->attach(_stream);
    setPlaneViewport();
  } else {
    _video->setSmoothing(true);
    _video->setX(ResizableStage::stageArea.x / scale);
    _video->setY((ResizableStage::stageArea.y + _verticalOffset) / scale);
  }
  playVideo();
}

void StageVideoPlayer::makeStream() {
  _stream = rt::video::makeStream();
  if (!_stream) return;
  _stream->onMetadata.add(this, [this](const rt::video::Metadata& meta) {
    // A stream that cannot tell its length keeps the duration unknown.
    if (std::isfinite(meta.duration) && meta.duration > 0) _duration = meta.duration;
  });
}

void StageVideoPlayer::playVideo() {
  // The guard starts anew with every play.
  rt::clearTimeout(_guardTimer);
  // Until the guard has run out, a stop or an empty buffer does not count as the end, and a
  // failure is only remembered in _failed.
  _canFinish = false;
  _guardTimer = rt::setTimeout(FINISH_GUARD_MS, [this] { allowFinish(); }, _life.token());
  // Forgets the previous video's length until new metadata brings a usable one.
  _duration = UNKNOWN_DURATION;
  _failed = false;
  _completed = false;
  _playing = true;

  if (!_stream) makeStream();  // a play after stopVideo, or after clear
  if (!_stream) {
    failed("[StageVideoPlayer.playVideo]", "no video stream for " + _videoPath);
    return;
  }
  if (_external) {
    _stream->play(_videoPath);
  } else {
    auto bytes = AssetManager::getByteArray(_videoPath);
    if (!bytes) {
      _stream->close();  // nothing of an earlier play goes on under this one
      failed("[StageVideoPlayer.playVideo]", "cannot read " + _videoPath);
      return;
    }
    _stream->playBytes(bytes->bytes());
  }
  if (_plane) {
    setPlaneViewport();
  } else if (_video) {
    _video->attachStream(_stream);
    // On a restart the picture may already be a child, and is then left in its place.
    if (_video->parent() != this) addChild(_video);
  }
  _stream->onStatus.add(this, &StageVideoPlayer::videoStatus);
}

void StageVideoPlayer::videoStatus(const rt::video::Report& report) {
  rt::trace("[StageVideoPlayer.videoStatus]", rt::video::statusCode(report.status), report.message);
  switch (report.status) {
    case Status::PlayStarted:
      if (_plane) setPlaneViewport();
      break;
    case Status::PlayStopped:
    case Status::BufferEmpty:
      // An empty buffer is treated like a stop, so after the guard either one ends or loops the
      // video.
      if (_canFinish) {
        ended(true);
      } else if (_plane) {
        setPlaneViewport();
      }
      break;
    case Status::NotFound:
    case Status::Unplayable:
      // Final: nothing else comes for this play.
      _failed = true;
      // Passing false keeps a looping video from seeking in a stream that cannot play. Before the
      // guard runs out, allowFinish makes this call instead.
      if (_canFinish) ended(false);
      break;
  }
}

void StageVideoPlayer::failed(const char* where, const std::string& why) {
  rt::trace(where, why);
  _failed = true;
}

// Completes a play that failed during the guard, so onComplete still comes, but never from within
// playVideo itself.
void StageVideoPlayer::allowFinish() {
  _canFinish = true;
  if (_failed) ended(false);
}

void StageVideoPlayer::ended(bool canLoop) {
  // A loop returns before _completed is set and without dispatching onComplete.
  if (canLoop && _loops) {
    if (_stream) _stream->seek(0);
    return;
  }
  // Several reports can follow one ending, such as an empty buffer and then a stop; only the first
  // counts until playVideo resets the flag.
  if (_completed) return;
  _completed = true;
  // Stopping comes before the dispatch, so a video that a listener starts is not stopped by this
  // call.
  if (!_pauseOnFinalFrame) stopVideo();
  onComplete.dispatch();
}

// With a plane, the stream stays open, rewound and paused, and the viewport is parked. Without
// one, the stream is closed and released and the child removed.
void StageVideoPlayer::stopVideo() {
  _playing = false;
  if (_plane) {
    if (_stream) {
      _stream->seek(0);
      _stream->pause();
      _stream->seek(0);
    }
    _plane->setViewport(PARKED_VIEWPORT);
    return;
  }
  if (_stream) {
    stopListening();
    _stream->close();
    _stream.reset();
  }
  if (_video) {
    _video->attachStream(nullptr);
    if (_video->parent() == this) removeChild(_video);
    _video.reset();
  }
}

// Unlike stopVideo, this releases the stream in both cases and detaches the plane from it, but
// leaves _playing and the child in place.
void StageVideoPlayer::clear() {
  if (_stream) {
    stopListening();
    _stream->resume();
    _stream->close();
    _stream.reset();
  }
  if (_video) _video->attachStream(nullptr);
  if (_plane) _plane->attach(nullptr);
}

// The stream must not be null here; each caller tests it first.
void StageVideoPlayer::stopListening() {
  // Under the keys they were added with: the status report by (object,
  // method), the metadata by the object.
  _stream->onStatus.remove(this, &StageVideoPlayer::videoStatus);
  _stream->onMetadata.remove(this);
}

// Does nothing without a plane, and relies on the height and offset that onAddedToStage worked
// out.
void StageVideoPlayer::setPlaneViewport() {
  if (_plane)
    _plane->setViewport({0, _verticalOffset, ResizableStage::stageArea.width, _videoHeight});
}
