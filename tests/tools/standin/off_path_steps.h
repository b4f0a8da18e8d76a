#pragma once
// Steps of the playthrough scripts for what the case's path passes by: the
// case file's pages opened and left, the film clue's sound buttons, the
// desk close-up's papers and letter, the bridge first crossed from the
// cafe in a second game (playthrough_casefile_test.cpp,
// playthrough_closeups_test.cpp, playthrough_tour_test.cpp and the whole
// case's case_off_path.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "framework/screens/video/video_screen.h"
#include "game/screens/areas/area_screens.h"
#include "game/screens/closeups/closeup_screens.h"
#include "game/screens/clues/film_footage_clue.h"
#include "runtime/display/movie_clip.h"
#include "tests/support/playthrough.h"
#include "tests/tools/standin/ending_steps.h"
#include "tests/tools/standin/playthrough_script.h"

namespace zmtest {

struct CaseFileSteps {
  Playthrough& play;

  // Taps what the path names and waits for the screen it opens, then for
  // the browse buttons' fade; the picture shows the screen at rest.
  template <class Screen>
  std::shared_ptr<Screen> open(std::string_view path, const std::string& step) {
    if (!play.tap(path)) return nullptr;
    auto screen = play.waitForScreen<Screen>();
    if (!screen) return nullptr;
    play.wait(20);
    play.shot(step);
    return screen;
  }
  // The menu's back button, and the screen it goes back to.
  bool back(const std::shared_ptr<AbstractScreen>& to, const std::string& step) {
    if (!backTo(to)) return false;
    play.wait(20);
    play.shot(step);
    return true;
  }
  bool backTo(const std::shared_ptr<AbstractScreen>& to) {
    return play.tap("backButton") && play.waitForScreen(to);
  }
  // The browse button `button` ("next" or "prev") of the menu on top, and
  // the screen it turns to.
  bool turn(const char* button, const std::shared_ptr<AbstractScreen>& to, const std::string& step) {
    if (!play.tap(button) || !play.waitForScreen(to)) return false;
    play.wait(20);
    play.shot(step);
    return true;
  }

  // The frame a shown clip of the vector list stops at; 0 when there is
  // none, or it is not shown.
  int frameOf(std::string_view path) const {
    auto clip = std::dynamic_pointer_cast<rt::display::MovieClip>(play.vectorObject(path));
    return clip ? clip->currentFrame() : 0;
  }

  // The film clue's page on top: each of its eight sound buttons tapped,
  // each showing its frame of the film.
  bool playTheFilm() {
    EXPECT_EQ(frameOf(FilmFootageClue::kTimeline), FilmFootageClue::kFirstFrame);
    for (const auto& sound : FilmFootageClue::kSounds) {
      if (!play.tap(sound.button)) return false;
      play.wait(3);
      play.shot(std::string("film: ") + sound.button);
      EXPECT_EQ(frameOf(FilmFootageClue::kTimeline), sound.frame) << sound.button;
    }
    return true;
  }
};

struct CloseupSteps {
  Playthrough& play;

  // The desk close-up on top, as the office's page 14 opens it: its entry
  // pages, the papers over the letter pushed aside, the letter read to its
  // end; the desk again.
  bool readTheDesk() {
    if (!ending_steps::nextPages(play, 2, "desk entry page")) return false;
    play.wait(8);  // the box closes and touch comes back
    for (int n : {4, 1}) {
      if (!play.drag(DeskCloseup::paperPath(n), rt::Point{-300 + 120.0 * n, 280}, 6)) return false;
      play.wait(3);
      play.shot("paper " + std::to_string(n) + " pushed aside");
    }
    if (!play.tap("letter")) return false;
    play.wait(3);
    play.shot("the letter: page 3");
    if (!ending_steps::nextPages(play, 8, "letter page")) return false;
    play.wait(8);
    return true;
  }
};

// A video screen on top playing `name`, waited out (the stand-in pack's
// videos are short, so it ends by itself), then `next` on top.
inline bool videoThenArea(Playthrough& play, const std::string& name, const std::shared_ptr<Area>& next,
                          const std::string& step) {
  const auto video = play.waitForScreen<VideoScreen>();
  if (!video) return false;
  EXPECT_EQ(video->videoPath(), VideoScreen::videoSource + name + VideoScreen::videoExtension);
  play.wait(10);
  play.shot(step);
  return play.settleOn(next->screen, next->name, 300);
}

// From an area: the title, a new game in slot `slot` (its tables built
// anew, so the bridge not yet crossed), the way to the clearing, Echo back
// at the protest, the crossroads, the giftshop and the cafe on foot; the
// cafe's way to the bridge, whose first crossing from that side plays its
// video; the bridge.
inline bool toTheBridgeFromTheCafeInANewGame(PlaythroughScript& s, int slot) {
  const auto area = [](std::uint32_t id) { return GameData::areaList->byID(id); };
  using A = ZMAreas;
  if (!s.quitToTheTitle("slot " + std::to_string(slot)) || !s.newGameToTheDock(slot)) return false;
  EXPECT_FALSE(area(A::ID_AREA_H_Bridge)->hasFound) << "the tables built anew";
  if (!s.toTheClearing() || !s.walkTo(area(A::ID_AREA_D_Protest)->name)) return false;
  EXPECT_TRUE(s.play->find(GameData::charList->byID(ZMChars::ID_ECHO)->name))
      << "Echo is back once the note is found";
  for (std::uint32_t id : {A::ID_AREA_C_Crossroads, A::ID_AREA_J_Giftshop, A::ID_AREA_I_Cafe})
    if (!s.walkTo(area(id)->name)) return false;
  return s.tryToWalkTo(area(A::ID_AREA_H_Bridge)->name) &&
         videoThenArea(*s.play, AreaICafe::kBridgeVideo, area(A::ID_AREA_H_Bridge),
                       "the bridge video from the cafe");
}

}  // namespace zmtest
