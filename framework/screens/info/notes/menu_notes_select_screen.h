#pragma once
// MenuNotesSelectScreen: the visited areas as a small map; opens an area's
// notes or, as a picker, reports an area (docs/case-file.md).
//
// Its clip's child "locations" holds a button per area, named by the area's
// name (frame 1 not visited, 2 visited, 3 pressed, with a "here" marker
// child), and a line per path, named by the name of the area that keeps the
// path followed by the neighbour's name, shown once both are visited.
// Browsing: next to the profiles, previous to the clues.
#include <memory>
#include <vector>

#include "framework/screens/abstract_menu_screen.h"

class Area;

class MenuNotesSelectScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "AreaNotesSelectGraphic";
  static constexpr int FRAME_NOT_VISITED = 1;
  static constexpr int FRAME_VISITED = 2;
  static constexpr int FRAME_PRESSED = 3;
  // Browse pictures: the profiles ahead, the clues behind.
  static constexpr int NEXT_PICTURE = 1;
  static constexpr int PREV_PICTURE = 3;

  MenuNotesSelectScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  // Mark the current area. Set back to true once the menu has left.
  bool showHere = true;

  void enterStart(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

 protected:
  void onClickNext() override;
  void onClickPrev() override;

 private:
  void buildButton(const std::shared_ptr<Area>& area, const std::shared_ptr<rt::display::MovieClip>& button,
                   bool here);
  void showLines(const Area& area, const rt::display::DisplayObjectContainer& locations);
  void choose(const std::shared_ptr<Area>& area);

  std::vector<std::shared_ptr<rt::display::MovieClip>> listened_;
  bool chosen_ = false;
};
