#pragma once
// ClueList: the clues, their categories and the clue browse ring.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/clues/clue.h"
#include "framework/data/data_list.h"

class ClueList : public DataListOf<Clue> {
 public:
  // Finds a clue: sets hasFound (and hasLookedAt with lookAt), fact 0 and
  // its category's found flag, rebuilds the ring and, unless hidden, sets
  // lastFound. Only the first call is new (true); later ones change nothing.
  bool findClue(std::uint32_t clueID, bool lookAt = false);
  // Sets a fact; fact 0 of an unfound clue also finds the clue. True when
  // the fact flag changed or the call found the clue.
  bool findInfo(std::uint32_t clueID, std::uint32_t factIndex);
  // 100 × facts found ÷ facts, over the clues that are not hidden, truncated.
  unsigned getPercentage() const;

  // Category name by id, from 1.
  std::map<std::uint32_t, std::string> catagories;
  // Found flag by category name (saved).
  std::map<std::string, bool> catagoriesFound;
  // The last clue found that is not hidden.
  std::int32_t lastFound = 0;

 protected:
  ClueList() = default;

  std::shared_ptr<Clue> addClue(std::uint32_t clueID, std::string name, std::uint32_t catagory,
                                std::vector<std::uint32_t> pages, std::uint32_t infoNum,
                                std::shared_ptr<AbstractInteractiveClue> interactive = nullptr);
  void addCatagory(std::uint32_t catagoryID, std::string name);
};
