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

  // ---- The stretches of the case (table above).
  bool chapterOne();
  bool museumTreehouseAndTent();
  bool chapterTwo();
  bool chapterThreeClues();
  bool chapterThreeTalks();
  bool theEnding();
};

}  // namespace zmtest
