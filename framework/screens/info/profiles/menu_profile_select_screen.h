#pragma once
// MenuProfileSelectScreen: the suspects, one button each with a suspicion
// meter; opens a profile page or, as a picker, reports a character
// (docs/case-file.md).
//
// Its clip holds one button per character, named by the character's name
// (frame 1 up, 2 pressed), each with a meter child "suspicion". A character
// not met is hidden (unless isCheating is set); its meter is drawn all the
// same. Browsing: next to the clues, previous to the notes.
#include <memory>
#include <optional>
#include <vector>

#include "framework/data/bool_list.h"
#include "framework/screens/abstract_menu_screen.h"

class Char;

class MenuProfileSelectScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "ProfileSelectGraphic";
  static constexpr int FRAME_UP = 1;
  static constexpr int FRAME_PRESSED = 2;
  // Browse pictures: the clues ahead, the notes behind.
  static constexpr int NEXT_PICTURE = 3;
  static constexpr int PREV_PICTURE = 5;

  MenuProfileSelectScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  // By character id: shown dimmed. None: nothing dimmed. Cleared once the
  // menu has left.
  std::optional<BoolList> fadeOuts;

  void enterStart(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

 protected:
  void onClickNext() override;
  void onClickPrev() override;

 private:
  void buildButton(const std::shared_ptr<Char>& character,
                   const std::shared_ptr<rt::display::MovieClip>& button);
  void choose(const std::shared_ptr<Char>& character);

  std::vector<std::shared_ptr<rt::display::MovieClip>> listened_;
  bool chosen_ = false;
};
