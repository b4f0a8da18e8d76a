#pragma once
// VideoScreen: plays one cutscene over the whole stage, then hands over to
// the next screen (or pops itself when there is none).
//
//   manager.pushScreen(std::make_shared<VideoScreen>("Intro pan down Cutscene", introScreen));
//
// On entering, the GPU display list and the letterbox bars are hidden and a
// near-black box covers the stage; 500 ms later the video starts and the box
// fades out. When the video is 0.6 s from its end the box fades back in.
// The video's end, or the typed sequence "vorn", stops the video and hands
// over. Once the screen has left, the bars, the GPU list and the player's
// place are as they were, unless another video screen has started the
// player meanwhile (a transition that overlaps them): its video plays on.
//
// Videos play by a path relative to the install directory:
// videoSource + name + videoExtension. Every video screen shares one
// StageVideoPlayer, placed on top of the vector back layer while it plays,
// below the screen's graphic and its box.
#include <memory>
#include <string>

#include "library/screens/screens/vector_screen.h"
#include "library/screens/transitions/abstract_transition.h"
#include "library/video/stage_video_player.h"
#include "runtime/core/timers.h"
#include "runtime/core/tween.h"
#include "runtime/display/bitmap_data.h"

class VideoScreen : public VectorScreen {
 public:
  // The folder and extension of the videos; the entry object sets the
  // game's ("assets-vid-flv/", ".flv").
  inline static std::string videoSource = "assets-vid-mp4/";
  inline static std::string videoExtension = ".mp4";

  static constexpr const char* SKIP_SEQUENCE = "vorn";
  static constexpr double START_DELAY_MS = 500;
  static constexpr double FADE_SECONDS = 0.5;
  // The box starts fading in this long before the video's end.
  static constexpr double CLOSING_LEAD_SECONDS = 0.6;
  static constexpr std::uint32_t BOX_COLOUR = 0xFF040404;
  // The box's size and corner, in stage sizes around the stage's centre.
  static constexpr double BOX_SPAN = 1.5;

  explicit VideoScreen(const std::string& videoName, std::shared_ptr<AbstractScreen> nextScreen = nullptr,
                       std::shared_ptr<AbstractTransition> nextTransition = nullptr);
  ~VideoScreen() override;

  // The player all video screens share; none before the first video starts.
  static const std::shared_ptr<StageVideoPlayer>& stageVideoPlayer() { return _stageVideoPlayer; }
  // The default folder and extension, and no player (tests, and the
  // session's end).
  static void resetStatics();

  // videoSource + name + videoExtension, fixed at construction.
  const std::string& videoPath() const { return _videoPath; }
  const std::shared_ptr<rt::display::Bitmap>& blackBox() const { return _blackBox; }
  bool blackBoxActivated() const { return _blackBoxActivated; }

  void enterStart(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

 protected:
  // Fades the box out and starts the shared player on the video.
  virtual void startVideo();
  // Each frame while the video plays: the closing fade when its time comes.
  virtual void onEnterFrame();
  // The video's end, or the typed sequence: stops the video and hands over.
  // A subclass may override it to keep the screen after the video.
  virtual void onComplete();
  // Replaces this screen by the next one with the next transition, or pops
  // it with that transition when there is none; nothing while not shown.
  void handOver();

  inline static std::shared_ptr<StageVideoPlayer> _stageVideoPlayer;

  const std::string _videoPath;
  const std::shared_ptr<rt::display::Bitmap> _blackBox;
  bool _blackBoxActivated = false;
  std::shared_ptr<AbstractScreen> _nextScreen;
  std::shared_ptr<AbstractTransition> _nextTransition;
  double _videoWidth = 1280;
  double _videoHeight = 720;

 private:
  // Places the box over the stage as it is now.
  void fitBlackBox();
  void fadeBlackBox(double from, double to);

  rt::TimerHandle _startTimer;
  rt::TweenHandle _boxTween;
  // The screen whose video the shared player plays (the last to start one),
  // so that a screen leaving while the next one's video has begun leaves the
  // player where that one placed it.
  inline static const VideoScreen* playerOwner_ = nullptr;
};
