#pragma once
// Chapter1VideoScreen: the chapter-1 video at the end of the opening
// (docs/opening.md). The video ends on its last picture and a start button
// ("startButton", the built-in VideoStartButton) that leads to the next
// screen, the Dock:
//
//   screenManager->replaceScreen(std::make_shared<Chapter1VideoScreen>(dock));
//
// The button comes when the video's play time reaches 8.73333 s, or when the
// video ends or cannot be played, whichever is first, so a missing, damaged
// or short video still lets the game go on (one shorter than the player's
// one-second guard never ends: its button comes once the guard has passed). It fades in over 1 s and takes
// taps at once. The video's end keeps the last picture (the shared player's
// pauseOnFinalFrame, set while the screen is shown); the box does not fade
// back in before the end, and the typed "vorn" does nothing here.
#include <memory>

#include "framework/screens/video/video_screen.h"
#include "runtime/core/tween.h"
#include "runtime/display/display_object.h"

class Chapter1VideoScreen : public VideoScreen {
 public:
  static constexpr const char* VIDEO = "chapter_1_hat";
  static constexpr double VIDEO_HEIGHT = 852;
  // The button: its built-in symbol, its instance name and where it stands.
  static constexpr const char* START_BUTTON_SYMBOL = "VideoStartButton";
  static constexpr const char* START_BUTTON = "startButton";
  static constexpr double BUTTON_X = 280;
  static constexpr double BUTTON_Y = 108;
  static constexpr double BUTTON_SCALE = 1.06;
  // Play time at which the button comes, and its fade.
  static constexpr double BUTTON_TIME = 8.73333;
  static constexpr double BUTTON_FADE_SECONDS = 1;

  explicit Chapter1VideoScreen(std::shared_ptr<AbstractScreen> nextScreen = nullptr,
                               std::shared_ptr<AbstractTransition> nextTransition = nullptr);
  ~Chapter1VideoScreen() override;

  // The button, made with the screen; on the graphic once shown.
  const rt::display::DisplayObjectPtr& startButton() const { return _startButton; }
  bool buttonShown() const { return _shown; }

  void enterStart(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

 protected:
  // The base's start, then the last picture is kept and "vorn" goes.
  void startVideo() override;
  // The button when the play time has come; no closing fade.
  void onEnterFrame() override;
  // The video has ended or failed: the last picture stays, the button comes.
  void onComplete() override;

 private:
  void showButton(const char* why);
  void onStartTapped();
  void stopListening();

  rt::display::DisplayObjectPtr _startButton;
  bool _shown = false;
  rt::TweenHandle _buttonTween;
};
