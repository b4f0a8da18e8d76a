#pragma once
// DataItem: what every case record has - an id, a name, found and looked-at
// flags, its place in a browse ring and its facts.
#include <cstdint>
#include <string>

#include "framework/data/bool_list.h"

class DataItem {
 public:
  virtual ~DataItem() = default;

  // The number of facts found. Only facts below infoNum count: a script or
  // marker may set a flag past the end, which then never takes completion
  // past 100.
  unsigned getInfoFoundNum() const { return static_cast<unsigned>(info.countTrue(infoNum)); }

  std::uint32_t id = 0;
  // Key of byName; also names the item's assets.
  std::string name;
  // Area visited, character met, clue found.
  bool hasFound = false;
  // Clue opened in the case file.
  bool hasLookedAt = false;
  // Ids of the neighbours in the browse ring.
  std::uint32_t nextFound = 0;
  std::uint32_t prevFound = 0;
  // Number of facts (notes of an area, facts of a character or clue).
  std::uint32_t infoNum = 0;
  // One flag per fact, from 0.
  BoolList info;
};
