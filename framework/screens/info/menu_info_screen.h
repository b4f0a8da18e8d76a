#pragma once
// MenuInfoScreen: the case-file overview - completion, a hint and the way to
// the suspects, the clues and the area notes (docs/case-file.md).
//
// Its clip: the number displays "percentageSuspects", "percentageClues",
// "percentageNotes" and "percentage" (frame value + 1, values 0 to 100),
// "challenges" (frame solved challenges + 1), "hints" (the story's menu hint
// frame) and the buttons "suspects", "clues" and "notes".
#include "framework/screens/abstract_menu_screen.h"

class MenuInfoScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "MainMenuGraphic";
  MenuInfoScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;

 private:
  void showNumbers();
  void openSection(unsigned effect, const Ptr& section);

  // A section was chosen this visit: later taps go nowhere.
  bool chosen_ = false;
};
