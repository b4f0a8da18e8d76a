/*
 * Fills the five lists of a small test case and hands them to the registry. The constructor adds
 * areas, characters, clues and deductions with fixed counts, then lays the start state on top by
 * meeting and finding things through the lists' own calls. install() shares those same list
 * objects with GameData, so a change a test makes through its tables is seen by the registry too.
 */
#include "tests/framework/data/case_tables.h"

namespace zmtest {

CaseTables::CaseTables() {
  const std::uint32_t notes[] = {0, 3, 2, 3, 1, 2, 2, 1, 3, 3, 3, 3, 5, 5};
  for (std::uint32_t id = 0; id < 14; ++id) areas->main(id, notes[id]);
  areas->addArea(101, "cart", "centralboxes/CentralBoxCloseupCart", 0, {}, 6);
  areas->minigame(201, 8);
  areas->minigame(212, 12);
  areas->minigame(301, 4);
  areas->addParentArea(101, 9);
  areas->addPath(0, 1, AreaList::UP_DOWN, {"audio/walking/dock entrance walk.mp3"});
  areas->addPath(1, 2, AreaList::UP_DOWN);

  for (std::uint32_t id = 0; id < 13; ++id) {
    const bool profiled = id >= 3 && id <= 11;
    auto c = chars->addChar(id, "char" + std::to_string(id), profiled ? id - 2 : 0);
    c->meetable = id >= 3 && id <= 9;
    c->profiled = profiled;
    // Their flags start as an empty list that grows on demand: finding fact 1 first leaves two
    // flags, the first unset.
    if (!profiled) c->info = BoolList();
  }
  for (std::uint32_t id = 3; id <= 9; ++id)
    chars->addChallenge(id, id + 1,
                        std::make_shared<ConditionGroup>(std::vector<Condition>{
                            Condition(Condition::CHAR_INFO, static_cast<std::int32_t>(id), 0)}));
  for (std::uint32_t id : {0, 1, 2, 10, 11, 12}) chars->meetChar(id);
  chars->findInfo(10, 2);
  for (std::uint32_t fact : {0, 2, 3}) chars->findInfo(11, fact);

  const char* categories[] = {"clues", "film", "crimeScene", "journal", "boggyCostume"};
  for (std::uint32_t id = 1; id <= 5; ++id) clues->addCatagory(id, categories[id - 1]);
  // The counts add up to 51; hiding clue 23 below takes its 1 away, which leaves 50 for
  // completion.
  const std::uint32_t facts[] = {1, 1, 3, 2, 1, 1, 3, 2, 3, 1, 2, 2,
                                 3, 2, 3, 2, 2, 2, 3, 3, 5, 3, 1};
  const std::uint32_t category[] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3,
                                    3, 3, 3, 4, 4, 5, 5, 5, 5, 5, 6};
  for (std::uint32_t id = 1; id <= 23; ++id)
    clues->addClue(id, "clue" + std::to_string(id), category[id - 1], {id}, facts[id - 1]);
  clues->byID(23)->isHidden = true;
  clues->findClue(1, true);

  for (std::uint32_t id = 1; id <= 11; ++id) {
    auto mind = std::make_shared<Mind>();
    mind->name = "mind" + std::to_string(id);
    minds->addMind(id, mind);
  }
  story->chapter = 1;
}

void CaseTables::install() const {
  GameData::areaList = areas;
  GameData::charList = chars;
  GameData::clueList = clues;
  GameData::mindList = minds;
  GameData::story = story;
}

}  // namespace zmtest
