#pragma once
// EndingScreen: runs the detective's summing-up, one step at each arrival.
// One instance serves the whole run (ZMStory::ENDING_SCREEN()). It shows
// nothing of its own: every step pushes a screen without a transition, and
// the return from that screen starts the next step (docs/ending.md).
//
//   1-3   the detective's specials 16-18 (1 and 2 in challenge mode)
//   4     the sound-order puzzle         5  special 19
//   6     the costume puzzle             7-8  specials 20, 21
//   9     the last deduction             10 special 22
//   11    the ending video               12 the epilogue, special 23
//   13    the music and ambience fade out; a new title screen replaces this
//
// A conversation left through a back button or a wrong challenge answer
// (its backOut), or a puzzle left through its menu bar's back button, sends
// the player to the Dock with the step kept: the officer's next tap replays
// it. Opening a slot starts the chain again (startAgain).
#include <cstdint>

#include "library/screens/screens/vector_screen.h"

class EndingScreen : public VectorScreen {
 public:
  static constexpr unsigned kSteps = 13;
  // The music and the ambience fade out over this many seconds at the end.
  static constexpr double kAudioFadeSeconds = 1;

  // The step that ran last (0: none yet).
  unsigned step() const { return _step; }
  // Back to before step 1; the title runs it when a slot is opened.
  void startAgain();

  // Base entry; a conversation left by backOut, or a puzzle left by its back
  // button, marks the back-out; otherwise an area screen under way shows its
  // kept snapshot and the step counter rises.
  void enterStart(const Ptr& oldScreen) override;
  // With the back-out: the step counter falls back and the Dock replaces
  // this screen; otherwise the step runs.
  void enterFinish(const Ptr& oldScreen) override;

 protected:
  // Runs the step that the counter names.
  virtual void nextInSequence();

 private:
  bool leftByBackOut(const Ptr& oldScreen) const;
  void talk(std::uint32_t special, bool challenge, int titleLevel);
  void pushArea(std::uint32_t areaID);
  void pushDeduction();
  void pushVideo();
  void finish();

  unsigned _step = 0;
  bool _backOut = false;
};
