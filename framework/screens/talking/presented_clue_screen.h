#pragma once
// PresentedClueScreen: what a screen that answers a shown clue in place of a
// conversation takes from the talk menu. A character's conversation entry
// for a clue (Conversations::clue) can be a screen instead of a frame of the
// talk movie; the chemistry test answers some of Weybridge's clues that way.
// When the player shows such a clue, the talk menu marks it shown to the
// character, sets `clue` to the clue's record and pushes the screen without
// a transition. The screen reads `clue` when it is entered; the menu sets it
// anew before every push, so a screen may keep it after it has left.
//
//   class ChemMinigame : public MinigameScreen, public PresentedClueScreen { ... };
//
// It is a mix-in, not a screen: the screen classes that answer clues derive
// from their own screen base and from this. A screen entry that does not
// derive from it is still pushed, with a trace, and learns no clue.
#include <memory>

class Clue;

class PresentedClueScreen {
 public:
  virtual ~PresentedClueScreen() = default;

  // The clue shown; none before the first showing.
  std::shared_ptr<Clue> clue;
};
