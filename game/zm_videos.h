#pragma once
// ZMVideos: the names of this case's cutscenes that the area scripts, the
// close-ups, the puzzles and the ending play (docs/video-screen.md has the
// table of what follows each). A video screen plays
// VideoScreen::videoSource + name + VideoScreen::videoExtension.
//
//   screenManager->replaceScreen(std::make_shared<VideoScreen>(ZMVideos::JOURNAL, museum),
//                                std::make_shared<FadeOutIn>());
//
// The two videos of the new-game path keep their names with the screens that
// play them: TitleScreen::INTRO_VIDEO and Chapter1VideoScreen::VIDEO.
#include <array>

class ZMVideos {
 public:
  ZMVideos() = delete;

  // The bridge crossing, from the cafe's side and from the woods' side.
  static constexpr const char* ROPEBRIDGE = "Ropebridge Cutscene";
  static constexpr const char* ROPEBRIDGE_FLIPPED = "Ropebridge Cutscene Flipped";
  // The museum's journal, before its pages 2 and 3.
  static constexpr const char* JOURNAL = "Journal Cutscene";
  // The cart close-up's costume head.
  static constexpr const char* COSTUME_HEAD = "Costume head Cutscene";
  // The gate puzzle's win, on to the crossroads.
  static constexpr const char* GATE = "Gate Cutscene";
  // The ending sequence's film.
  static constexpr const char* ENDING = "quor ending";

  // Every name above, in this order (the stand-in pack writes one video each).
  static constexpr std::array<const char*, 6> ALL = {
      ROPEBRIDGE, ROPEBRIDGE_FLIPPED, JOURNAL, COSTUME_HEAD, GATE, ENDING};
};
