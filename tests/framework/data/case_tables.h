#pragma once
// Small tables for the case-data tests: list subclasses that open their
// builders, and a case with the shape of the real one (the same rows that
// count towards completion and the same start state) for registry tests.
#include <memory>
#include <string>
#include <vector>

#include "framework/data/areas/area_list.h"
#include "framework/data/chars/char_list.h"
#include "framework/data/clues/clue_list.h"
#include "framework/data/game_data.h"
#include "framework/data/minds/mind_list.h"
#include "framework/data/story/story.h"

namespace zmtest {

class TestAreas : public AreaList {
 public:
  using AreaList::addArea;
  using AreaList::addCharacters;
  using AreaList::addExamineAudio;
  using AreaList::addExamineData;
  using AreaList::addParentArea;
  using AreaList::addPath;
  using AreaList::setScreen;

  // A main area named "area<id>" with n notes and no examine box.
  std::shared_ptr<Area> main(std::uint32_t id, std::uint32_t notes = 0) {
    return addArea(id, "area" + std::to_string(id), std::nullopt, notes, {}, 0);
  }
  // A minigame of a parent area, with n notes.
  std::shared_ptr<Area> minigame(std::uint32_t id, std::uint32_t parent, std::uint32_t notes = 0) {
    auto area = addArea(id, "game" + std::to_string(id), std::nullopt, notes, {}, 0);
    addParentArea(id, parent);
    return area;
  }
};

class TestChars : public CharList {
 public:
  using CharList::addChallenge;
  using CharList::addChar;
  using CharList::addCommonConversation;
  using CharList::addConversation;
  using CharList::addSpecialConversationScreen;
};

class TestClues : public ClueList {
 public:
  using ClueList::addCatagory;
  using ClueList::addClue;
};

class TestMinds : public MindList {
 public:
  using MindList::addMind;
};

class TestStory : public Story {
 public:
  using Story::addChapter;
  void handleChapter(std::int32_t newChapter) override { chapters.push_back(newChapter); }
  std::vector<std::int32_t> chapters;  // every handleChapter call
};

// The case's shape: 14 main areas with 36 notes and a few attached areas;
// 13 characters, 3 to 9 meetable and 3 to 11 profiled (72 facts), with the
// start state's met characters and facts; 23 clues with 50 facts, the last
// hidden, with the police file found; 11 deductions; chapter 1.
struct CaseTables {
  std::shared_ptr<TestAreas> areas = std::make_shared<TestAreas>();
  std::shared_ptr<TestChars> chars = std::make_shared<TestChars>();
  std::shared_ptr<TestClues> clues = std::make_shared<TestClues>();
  std::shared_ptr<TestMinds> minds = std::make_shared<TestMinds>();
  std::shared_ptr<TestStory> story = std::make_shared<TestStory>();

  CaseTables();
  // Sets the tables into the registry.
  void install() const;
};

}  // namespace zmtest
