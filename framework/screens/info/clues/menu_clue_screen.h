#pragma once
// MenuClueScreen: the page of one clue, with its tabs and, for some clues,
// an interactive part; browses the ring of found clues (docs/case-file.md).
//
// Its clip has one frame per page of every clue (the clue's pages). On them:
// the fact lines "info" + n for fact n (from 1; frame 1 while not found,
// chapter + 1 once found) and, for a clue of several pages, the tabs
// "page" + n (frame 1 normal, 2 selected).
//
// Entering the page marks the clue looked at and saves; browsing to other
// clues does neither.
#include <cstdint>
#include <memory>

#include "framework/data/clues/clue.h"
#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/info/case_file_buttons.h"

class AbstractInteractiveClue;

class MenuClueScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "ClueGraphic";

  MenuClueScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  // The clue to show; set before every push.
  std::shared_ptr<Clue> clue;

  // The clue's browse picture (next; previous is + 2).
  static int cluePicture(std::uint32_t clueID) { return 41 + 4 * static_cast<int>(clueID); }
  // The page (from 1) whose tab is selected; 0 for a clue of one page.
  int currentPage() const { return page_; }

  void enterStart(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

 protected:
  void onClickNext() override;
  void onClickPrev() override;

 private:
  void setPictures(int nextHighlight, int prevHighlight);
  void buildClue();
  void takeDownClue();
  void showFactLines();
  void goToPage(int page);
  void browseTo(std::uint32_t clueID);

  PageTurn pageTurn_;
  int page_ = 0;
  // The interactive part made on this visit's clip, until it is destroyed.
  std::shared_ptr<AbstractInteractiveClue> interactive_;
};
