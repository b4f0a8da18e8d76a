#pragma once
// The whole case as one player plays it, title to ending to title, on the
// stand-in pack (docs/playthrough.md, "The whole case"). Each stretch of the
// case is a step of its own, in a file of its own, so that a script can play
// it from where the one before left the game:
//
//   step                     file                    from            to
//   chapterOne()             case_chapter_one.cpp    the Dock, new   chapter 2, a main area
//   museumTreehouseAndTent() case_places.cpp         the outside     a main area, the
//                                                    office's note   museum's, the treehouse's
//                                                                    and the tent's finds made
//   chapterTwo()             case_chapter_two.cpp    chapter 2       chapter 3, a main area
//   chapterThreeClues()      case_chapter_three.cpp  chapter 3       the chemistry and every
//                                                                    clue shown, a main area
//   chapterThreeTalks()      case_challenges.cpp     the above       chapter 4, a main area
//   offThePath()             case_off_path.cpp       chapter 4, the  the woods: the desk,
//                                                    above           poster, film, footprints,
//                                                                    case file; slot 2's bridge
//   theEnding()              case_ending.cpp         chapter 4       the title
//
// Every step starts and ends with a main area on top and settled (the
// ending: the title), goes where it needs by walking or by the map
// (travelTo), and plays every puzzle, conversation and deduction as a
// player does: no shortcut, no direct find, no solved flag set by hand.
#include <cstdint>
#include <memory>
#include <string>

#include "tests/tools/standin/playthrough_script.h"

namespace zmtest {

class CaseScript : public PlaythroughScript {
 public:
  // ---- Getting about.
  // From a main area with the map on, by the map to the area of that id;
  // gives the area that is on top afterwards (a locked or forced pick may
  // keep the player where they are or send them elsewhere), or none.
  std::shared_ptr<Area> travelTo(std::uint32_t areaID);

  // ---- Checks between the stretches.
  // From a main area: quits to the title and checks slot 1 as the title
  // draws it (challenges, completion, the area) against the slot read back
  // from the store's file on disk, which must be in `chapter`; then
  // continues the slot, back to the area it was saved in. False when a step
  // could not be done.
  bool checkTheSlotAtTheTitle(int chapter, const std::string& step);
  // Every file the run asked for was in the pack, and every file of the
  // pack was read or is listed unused with its reason
  // (standin::unusedFiles()).
  void expectThePackWhole() const;

  // ---- The stretches of the case (table above).
  bool chapterOne();
  bool museumTreehouseAndTent();
  bool chapterTwo();
  bool chapterThreeClues();
  bool chapterThreeTalks();
  bool offThePath();
  bool theEnding();
};

}  // namespace zmtest
