#pragma once
// RaradIntroScreen: the opening of a new game (docs/opening.md). Over the
// scrolling backdrop (RaradLoop) the officer briefs the detective, the
// police file is read, the officer speaks again, and then the chapter-1
// video replaces this screen and leads to the Dock.
//
//   auto intro = std::make_shared<RaradIntroScreen>();
//   headphones = std::make_shared<HeadphonesScreen>(
//       std::make_shared<VideoScreen>(TitleScreen::INTRO_VIDEO, intro));
//
// Each arrival is one step; each screen a step pushes pops itself to come
// back, which brings the next step:
//
//   step  on arriving
//   1     the officer's special 1, pushed 100 ms later
//   2     the police file's page, pushed 100 ms later, sliding in from the left
//   3     the officer's special 2, pushed 100 ms later
//   4     the backdrop goes, the conversation's frame handler is cleared, the
//         music fades to 0 (it plays on), and the chapter-1 video replaces
//         this screen, with the Dock after it
//
// The backdrop is made on the first arrival and lies on the GPU back layer,
// under the screens pushed over this one, where it scrolls on.
#include <memory>

#include "game/screens/cutscenes/rarad_loop.h"
#include "library/screens/screens/vector_screen.h"
#include "library/screens/transitions/abstract_transition.h"

class RaradIntroScreen : public VectorScreen {
 public:
  static constexpr unsigned STEP_FIRST_BRIEFING = 1;
  static constexpr unsigned STEP_POLICE_FILE = 2;
  static constexpr unsigned STEP_SECOND_BRIEFING = 3;
  static constexpr unsigned STEP_CHAPTER_VIDEO = 4;

  // From an arrival to the push of its screen.
  static constexpr double PUSH_DELAY_MS = 100;
  static constexpr double POLICE_FILE_SLIDE_SECONDS = 0.5;
  static constexpr double MUSIC_FADE_SECONDS = 1;
  // Where the backdrop stands and how large it is drawn.
  static constexpr double BACKDROP_Y = -30;
  static constexpr double BACKDROP_SCALE = 2;

  RaradIntroScreen();
  ~RaradIntroScreen() override;

  // Arrivals so far.
  unsigned step() const { return _step; }
  // The backdrop from the first arrival until step 4.
  const std::shared_ptr<RaradLoop>& backdrop() const { return _backdrop; }

  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;

 private:
  void briefing(unsigned special);
  void policeFile();
  void chapterVideo();
  // Pushes the screen PUSH_DELAY_MS from now, while this one is still shown;
  // the transition is made then.
  void pushLater(std::shared_ptr<AbstractScreen> screen, bool slideFromLeft);
  void dropBackdrop();

  unsigned _step = 0;
  std::shared_ptr<RaradLoop> _backdrop;
};
