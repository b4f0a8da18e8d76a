/*
 * Looks up and fills per-chapter tables that run in parallel and share the chapter number as
 * index. addChapter fills them, chapterGate reads the gate at the current number, and
 * advanceChapter moves the number on without testing the gate itself.
 */
#include "framework/data/story/story.h"

#include "framework/data/chars/char.h"

std::shared_ptr<ConditionGroup> Story::chapterGate() const {
  if (chapter < 0 || static_cast<std::size_t>(chapter) >= chapterConditions.size()) return nullptr;
  return chapterConditions[static_cast<std::size_t>(chapter)];
}

void Story::advanceChapter() {
  ++chapter;
  handleChapter(chapter);
}

unsigned Story::getDialogueFrame(const Char& character) {
  const bool allTalked = character.hasTalkedAllOptions();
  if (allTalked && character.challengeStatus == Char::CHAL_SOLVED) return character.allDoneFrame;
  if (character.challengeStatus == Char::CHAL_FOUND) return 2;
  if (allTalked) return character.chalHintFrame;
  return 1;
}

void Story::addChapter(std::uint32_t forChapter, std::uint32_t mindID, std::uint32_t dialogueChar,
                       std::uint32_t dialogueConvo, std::shared_ptr<ConditionGroup> conditions) {
  // The tables only grow, so chapters can be added in any order: adding 3 to empty tables makes
  // four entries, with 0 to 2 holding a null gate and zeros.
  const std::size_t n = forChapter + 1;
  if (chapterConditions.size() < n) chapterConditions.resize(n);
  if (chapterMindIDs.size() < n) chapterMindIDs.resize(n);
  if (chapterDialogueChars.size() < n) chapterDialogueChars.resize(n);
  if (chapterDialogueConvos.size() < n) chapterDialogueConvos.resize(n);
  chapterConditions[forChapter] = std::move(conditions);
  chapterMindIDs[forChapter] = mindID;
  chapterDialogueChars[forChapter] = dialogueChar;
  chapterDialogueConvos[forChapter] = dialogueConvo;
}
