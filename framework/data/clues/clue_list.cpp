#include "framework/data/clues/clue_list.h"

std::shared_ptr<Clue> ClueList::addClue(std::uint32_t clueID, std::string name,
                                        std::uint32_t catagory, std::vector<std::uint32_t> pages,
                                        std::uint32_t infoNum,
                                        std::shared_ptr<AbstractInteractiveClue> interactive) {
  auto clue = std::make_shared<Clue>();
  clue->id = clueID;
  clue->name = std::move(name);
  clue->catagory = catagory;
  clue->pages = std::move(pages);
  clue->infoNum = infoNum;
  clue->info = BoolList::filled(infoNum);
  clue->interactive = std::move(interactive);
  return addItem(std::move(clue));
}

void ClueList::addCatagory(std::uint32_t catagoryID, std::string name) {
  catagories[catagoryID] = name;
  catagoriesFound[std::move(name)] = false;
}

bool ClueList::findClue(std::uint32_t clueID, bool lookAt) {
  auto clue = byID(clueID);
  if (!clue || clue->hasFound) return false;
  clue->hasFound = true;
  if (lookAt) clue->hasLookedAt = true;
  clue->info.set(0);
  if (auto it = catagories.find(clue->catagory); it != catagories.end())
    catagoriesFound[it->second] = true;
  rebuildRing([](const Clue& c) { return c.hasFound && !c.isHidden; });
  if (!clue->isHidden) lastFound = static_cast<std::int32_t>(clueID);
  return true;
}

bool ClueList::findInfo(std::uint32_t clueID, std::uint32_t factIndex) {
  auto clue = byID(clueID);
  if (!clue) return false;
  const bool foundNow = !clue->hasFound && factIndex == 0 && findClue(clueID);
  if (!clue->info.get(factIndex)) {
    clue->info.set(factIndex);
    return true;
  }
  // Known already: new only when this call found the clue. A fact of a clue
  // still unfound that is asked again is not new, so a marker for it does
  // not save and sound on every pass.
  return foundNow;
}

unsigned ClueList::getPercentage() const {
  const auto n = countFacts([](const Clue& clue) { return !clue.isHidden; });
  return share(100, n.found, n.all);
}
