#pragma once
// OptionsScreen: the four track volumes, the hint sparkles and the way back
// to the title (docs/menus.md). A menu anchored to the viewport's right edge
// with its back button at the bottom, opened from an area's menu bar.
//
// Its clip holds the bar and knob of each slider ("musicVolume" and
// "musicKnob", "speechVolume"/"speechKnob", "sfxVolume"/"sfxKnob",
// "ambientVolume"/"ambientKnob"), the hint switch ("hintsBar", "hintsKnob"
// with frame 1 off and 2 on) and "quitButton". The widgets are made on every
// entry from the tracks' volumes and AreaScreen::showHints, and destroyed
// when the screen has left; a change reaches its track (or the hint option)
// at once. Nothing is saved here: the area's arrival saves.
//
// Quitting asks first. Yes fades out and stops the ambience and the music,
// shows the GPU list again, empties the screen stack and pushes a new title
// screen, which makeTitleScreen makes (the entry sets it; the title lives in
// the game's own code).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/abstract_menu_screen.h"
#include "framework/ui/dialogue_box.h"
#include "framework/ui/slider.h"
#include "framework/ui/switch.h"

class AudioTrack;

class OptionsScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "OptionsGraphic";
  static constexpr const char* QUIT_MESSAGE =
      "Are you sure you want to QUIT to the title menu?<font size='4'><br/><br/></font>"
      "<font size='30' color='#555555'>This game autosaves, it is<br/>safe to quit anytime.</font>";
  static constexpr double QUIT_FADE_SECONDS = 1;

  // Makes the title screen that quitting goes to. Unset (or giving none),
  // quitting is traced and the options stay.
  inline static std::function<std::shared_ptr<AbstractScreen>()> makeTitleScreen;

  OptionsScreen();
  ~OptionsScreen() override;

  void enterStart(const Ptr& oldScreen) override;
  void exitFinish(const Ptr& newScreen) override;

  // While shown: the sliders (music, speech, effects, ambience; none for a
  // pair missing from the clip), the hint switch and the open quit question.
  Slider* volumeSlider(std::size_t index) const;
  Switch* hintSwitch() const { return _hints.get(); }
  std::shared_ptr<DialogueBox> quitDialogue() const { return _quitBox.lock(); }

 protected:
  void onClickQuit();
  void onQuitYes();

 private:
  struct VolumeSlider {
    std::shared_ptr<AudioTrack>* track;
    std::unique_ptr<Slider> slider;
  };

  void makeWidgets();
  void destroyWidgets();

  std::vector<VolumeSlider> _sliders;
  std::unique_ptr<Switch> _hints;
  rt::display::DisplayObjectPtr _quitButton;
  std::weak_ptr<DialogueBox> _quitBox;
};
