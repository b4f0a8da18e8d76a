#pragma once
// FilmFootageClue: the interactive page of the film footage clue. The page
// has eight sound buttons; each plays one sound of the film on the effects
// track and shows its frame of the page's timeline. The clue table makes
// one with every build; the clue page calls create once it has built the
// page and destroy before it leaves or turns to another clue.
//
// The sound-order puzzle of the ending plays the same sounds from buttons
// of the same names, so the table below is the one place they are named.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/screens/info/clues/abstract_interactive_clue.h"
#include "runtime/display/display_object.h"
#include "runtime/display/movie_clip.h"

class FilmFootageClue : public AbstractInteractiveClue {
 public:
  // One button of the film: its instance name, its sound's file name (in
  // kSoundFolder, without the extension) and the timeline frame it shows.
  struct FilmSound {
    const char* button;
    const char* sound;
    std::int32_t frame;
  };
  static constexpr const char* kSoundFolder = "audio/minigames/film/";
  static constexpr const char* kSoundExtension = ".mp3";
  static constexpr std::array<FilmSound, 8> kSounds{{{"creakingBtn", "creaking", 1},
                                                     {"outcry1Btn", "outcry 1", 2},
                                                     {"blastBtn", "blast", 3},
                                                     {"clang1Btn", "clang 1", 4},
                                                     {"outcry2Btn", "outcry 2", 5},
                                                     {"rippingBtn", "ripping", 6},
                                                     {"thudBtn", "thud", 7},
                                                     {"clang2Btn", "clang 2", 8}}};
  // The page's child that shows the frames, and the frame it opens on.
  static constexpr const char* kTimeline = "timeline";
  static constexpr std::int32_t kFirstFrame = 1;

  // The sound's path: kSoundFolder + sound + kSoundExtension.
  static std::string soundPath(const FilmSound& sound);
  // The row of a button's instance name; null for another name.
  static const FilmSound* soundOf(std::string_view button);

  ~FilmFootageClue() override;

  // Keeps the page's timeline on frame 1, stopped, and listens to the eight
  // buttons. A button or timeline the page lacks is traced and passed over.
  void create(const std::shared_ptr<rt::display::MovieClip>& cluePage) override;
  // Stops listening to the buttons and forgets the timeline.
  void destroy(const std::shared_ptr<rt::display::MovieClip>& cluePage) override;

  // The timeline held between create and destroy; none otherwise.
  const std::shared_ptr<rt::display::MovieClip>& timeline() const { return _timeline; }

 private:
  // A click on a button: its sound plays again and its frame shows.
  void onClickButton(const std::string& button);
  void stopListening();

  std::shared_ptr<rt::display::MovieClip> _timeline;
  // The buttons listened to, so that destroy reaches the very objects.
  std::vector<std::weak_ptr<rt::display::DisplayObject>> buttons_;
};
