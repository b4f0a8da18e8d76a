#pragma once
// MenuClueSelectScreen: the found clues under their category headers; opens
// a clue page or, as a picker, reports a clue (docs/case-file.md).
//
// Its clip: a button "clue" + id per clue, optionally a slime overlay
// "slime" + id over it, and one header per category named by the
// category's name, with one frame per chapter. Browsing: next to the notes,
// previous to the profiles.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/data/bool_list.h"
#include "framework/screens/abstract_menu_screen.h"

class Clue;

class MenuClueSelectScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "ClueSelectGraphic";
  // Browse pictures: the notes ahead, the profiles behind.
  static constexpr int NEXT_PICTURE = 5;
  static constexpr int PREV_PICTURE = 1;

  MenuClueSelectScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  // By clue id: shown dimmed. None: nothing dimmed. Cleared once the menu
  // has left.
  std::optional<BoolList> fadeOuts;
  // Show the slime overlays. Cleared once the menu has left.
  bool showSlime = false;

  // The clue a button of this visit's clip stands for; none for anything
  // else.
  std::optional<std::uint32_t> clueOfButton(const rt::display::DisplayObject* button) const;

  void enterStart(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

 protected:
  void onClickNext() override;
  void onClickPrev() override;

 private:
  void buildButton(const Clue& clue, const std::shared_ptr<rt::display::MovieClip>& button);
  void showHeaders();
  void choose(const rt::display::DisplayObject* button);

  // Button to clue, for the clues that can be chosen this visit.
  std::vector<std::pair<std::shared_ptr<rt::display::MovieClip>, std::uint32_t>> lookup_;
  bool chosen_ = false;
};
