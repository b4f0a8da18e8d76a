#pragma once
// Story: the current chapter, each chapter's gate, deduction and chapter
// conversation, and the hooks that pick hint frames and unlock topics. The
// case's story table fills the chapters and overrides the hooks.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/data/conditions/condition_group.h"

class Char;

class Story {
 public:
  virtual ~Story() = default;

  // The gate of the current chapter; none when the chapter has no group
  // (before the first gate, for example a chapter 0 from an old save, and
  // past the last).
  std::shared_ptr<ConditionGroup> chapterGate() const;
  // After a gate passed: the chapter goes up by one, then handleChapter
  // runs with the new chapter.
  void advanceChapter();

  // Reacts to a new chapter; nothing here.
  virtual void handleChapter(std::int32_t newChapter) {}
  // Whether topic 1 to 4 can be chosen in the talk menu; none here.
  virtual bool isTalkOptionUnlocked(unsigned topic) { return false; }
  virtual unsigned getMenuHintFrame() { return 1; }
  virtual unsigned getMapHintFrame() { return 1; }
  // The talk menu's hint frame: allDoneFrame once every topic is talked and
  // the challenge solved, else 2 while the challenge is unlocked, else
  // chalHintFrame once every topic is talked, else 1.
  virtual unsigned getDialogueFrame(const Char& character);

  std::int32_t chapter = 0;
  // By chapter: the gate, the deduction it opens (0: none), and the
  // character and conversation of the chapter conversation.
  std::vector<std::shared_ptr<ConditionGroup>> chapterConditions;
  std::vector<std::uint32_t> chapterMindIDs;
  std::vector<std::uint32_t> chapterDialogueChars;
  std::vector<std::uint32_t> chapterDialogueConvos;

 protected:
  void addChapter(std::uint32_t forChapter, std::uint32_t mindID, std::uint32_t dialogueChar,
                  std::uint32_t dialogueConvo, std::shared_ptr<ConditionGroup> conditions);
};
