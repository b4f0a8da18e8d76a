#pragma once
// MenuNotesScreen: the notes found in one area; browses the ring of visited
// main areas in the order they were first visited (docs/case-file.md).
//
// Its clip has one frame per area, labelled with the area's name, with the
// note lines "note" + n for note n (from 1; frame 1 found, 2 not yet). The
// page saves nothing and marks nothing.
#include <memory>

#include "framework/data/areas/area.h"
#include "framework/screens/abstract_menu_screen.h"

class MenuNotesScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "AreaNotesGraphic";
  // Browse pictures: the plain arrows.
  static constexpr int NEXT_PICTURE = 134;
  static constexpr int PREV_PICTURE = 136;
  static constexpr int FRAME_FOUND = 1;
  static constexpr int FRAME_NOT_FOUND = 2;

  MenuNotesScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  // The area shown; set before every push.
  std::shared_ptr<Area> area;

  void enterStart(const Ptr& oldScreen) override;

 protected:
  void onClickNext() override;
  void onClickPrev() override;

 private:
  void buildNotes();
  void browseTo(std::uint32_t areaID);
};
