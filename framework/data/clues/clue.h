#pragma once
// Clue: one piece of evidence in the case file.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/data/data_item.h"

// The interactive view of a clue page lives with the clue menus; records
// only hold it.
class AbstractInteractiveClue;

class Clue : public DataItem {
 public:
  // Category id (a key of ClueList::catagories).
  std::uint32_t catagory = 0;
  // One frame of the clue view per page.
  std::vector<std::uint32_t> pages;
  // Made and destroyed over the clue page; none for most clues.
  std::shared_ptr<AbstractInteractiveClue> interactive;
  // Kept out of the browse ring, lastFound and completion.
  bool isHidden = false;
};
