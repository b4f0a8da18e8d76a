#pragma once
// StageVideoPlayer: plays one video over the full width of the stage,
// vertically centred, and tells its owner when a non-looping video has ended.
//
//   player->start("assets-vid-flv/intro.flv", 1280, 720);
//   player->onComplete.add(this, [this] { ... });
//   vectorBack->addChild(player);   // the first addition to a stage plays it
//
// The player lives in a layer whose origin is the stage centre and whose unit
// is the design unit (ResizableStage::scale stage pixels). A video whose path
// ends in "mp4" is shown on the device's first hardware video plane when
// there is one; otherwise, and always for ".flv", a SoftwareVideo child shows
// the picture on the vector display list.
//
// End of a play. The end reports of the stream (play stopped, buffer empty)
// are ignored for the first FINISH_GUARD_MS of every play. After that the end
// loops the video (loop set), or dispatches onComplete once, stopping the
// video first unless pauseOnFinalFrame holds the last picture on show. A
// video that cannot be played (no such file, not a video, no stream) ends
// the same way once the guard has passed, so an owner waiting for the end
// never waits forever; such an end never loops.
#include <limits>
#include <memory>
#include <string>

#include "library/video/software_video.h"
#include "runtime/core/geom.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/signal.h"
#include "runtime/core/timers.h"
#include "runtime/display/display_object.h"
#include "runtime/video/video.h"

class StageVideoPlayer final : public rt::display::Sprite {
 public:
  // End reports in the first second of a play are not taken as the end.
  static constexpr double FINISH_GUARD_MS = 1000;
  // Where a hardware plane is parked while no video plays.
  static constexpr rt::Rectangle PARKED_VIEWPORT{-1000, -1000, 4, 4};
  // `duration` until the metadata has come.
  static constexpr double UNKNOWN_DURATION = std::numeric_limits<double>::max();

  static std::shared_ptr<StageVideoPlayer> create();
  ~StageVideoPlayer() override;

  // Stores the video to play and waits for the player to be added to a
  // stage; the first addition after this call starts the play. `external`:
  // play by a path relative to the install directory (otherwise the file's
  // bytes are read through the AssetManager).
  void start(std::string path, double videoWidth, double videoHeight, bool loop = false,
             bool external = true);

  const std::string& videoPath() const { return _videoPath; }
  // Setting it while a video plays plays the new path.
  void setVideoPath(std::string path);

  // Seconds into the stream; 0 without one.
  double time() const;
  // Seconds, from the stream's metadata of the current play; UNKNOWN_DURATION
  // until it has come.
  double duration() const { return _duration; }

  bool pauseOnFinalFrame() const { return _pauseOnFinalFrame; }
  void setPauseOnFinalFrame(bool on) { _pauseOnFinalFrame = on; }

  // Plays the current path from its start (start() calls it once the player
  // is on a stage).
  void playVideo();
  // Stops the video. With the plane, the stream is held at its start and the
  // plane parked off screen; otherwise the stream and the software video are
  // released (the next start makes new ones). Safe with nothing present.
  void stopVideo();
  // Releases the stream and detaches the plane. Safe with nothing present.
  void clear();

  // A non-looping video has ended; once per play.
  rt::Signal<> onComplete;

  // --- State, for owners and tests --------------------------------------
  bool playing() const { return _playing; }
  bool canFinish() const { return _canFinish; }
  bool loops() const { return _loops; }
  bool external() const { return _external; }
  double videoWidth() const { return _videoWidth; }
  // The source height until the play begins, then the height shown (stage
  // pixels).
  double videoHeight() const { return _videoHeight; }
  // Stage pixels from the stage's top to the picture's top (negative when
  // the picture is taller than the stage).
  double verticalOffset() const { return _verticalOffset; }
  const std::shared_ptr<rt::video::Plane>& videoPlane() const { return _plane; }
  const std::shared_ptr<SoftwareVideo>& softwareVideo() const { return _video; }
  const std::shared_ptr<rt::video::Stream>& stream() const { return _stream; }

 private:
  StageVideoPlayer();

  void onAddedToStage();
  void makeStream();
  void videoStatus(const rt::video::Report& report);
  // A play that cannot go on (nothing to open, nothing to read).
  void failed(const char* where, const std::string& why);
  // The end of a play: the guard allowing, loop or complete.
  void ended(bool canLoop);
  void complete();
  void allowFinish();
  // Takes this player's listeners off the stream.
  void stopListening();
  void setPlaneViewport();
  bool usesPlane() const { return _plane != nullptr; }

  std::string _videoPath;
  double _videoWidth = 0, _videoHeight = 0;
  double _verticalOffset = 0;
  std::shared_ptr<rt::video::Plane> _plane;
  std::shared_ptr<SoftwareVideo> _video;
  std::shared_ptr<rt::video::Stream> _stream;
  double _duration = UNKNOWN_DURATION;
  bool _loops = false;
  bool _external = true;
  bool _playing = false;
  bool _pauseOnFinalFrame = false;
  bool _canFinish = false;
  // This play cannot go on; it ends as soon as the guard allows.
  bool _failed = false;
  // onComplete has been dispatched for this play.
  bool _completed = false;
  bool _waitingForStage = false;
  rt::TimerHandle _guardTimer;
  rt::Lifetime _life;
};
