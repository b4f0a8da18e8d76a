#pragma once
// ZMStory: the case's chapters, built last on every slot opening. A new game
// starts in chapter 1; three gates lead to chapter 4, the ending phase,
// which has no gate:
//
//   chapter 1 -> 2  costume designs and the black-and-white photo found;
//                   deduction 2, then the detective's special 13
//   chapter 2 -> 3  hunting photo, fireplace poker and hunting rifle found;
//                   deduction 3, then special 14
//   chapter 3 -> 4  flippers, head piece, gloves and black leggings found,
//                   then every suspect's challenge solved and four topics
//                   talked; special 15
//
// The hooks read the current tables of the registry (GameData).
#include <cstdint>
#include <memory>

#include "framework/data/story/story.h"

class EndingScreen;

class ZMStory : public Story {
 public:
  // The frame range of the case-file hint once everything of chapter 3 is
  // done: 5 + a random whole number from 0 to 17.
  static constexpr unsigned kMenuHintRandomFirst = 5;
  static constexpr unsigned kMenuHintRandomCount = 18;

  // The ending sequence's screen: one for the whole run, made the first time
  // it is asked for (the first story table asks), never before. Every
  // story table built (each slot opening) starts its chain again.
  static const std::shared_ptr<EndingScreen>& ENDING_SCREEN();

  // Chapter 1 and the three gates.
  ZMStory();

  // Reaching chapter 2 sets fact 2 of the black-and-white photo, with no
  // save and no sound.
  void handleChapter(std::int32_t newChapter) override;
  // Topics 1 and 2 always, topic 3 from chapter 2, topic 4 from chapter 3.
  bool isTalkOptionUnlocked(unsigned topic) override;
  // The case-file overview's hint: before chapter 3, 1 until the
  // outside-office note 1 is found, then 3; from chapter 3, 24 while a topic
  // is untalked with every challenge solved, else a random frame 5 to 22
  // (rt::random()).
  unsigned getMenuHintFrame() override;
  // The map's hint by chapter: 1 or 2 (the outside-office note) in chapter 1,
  // 3 in 2, 6 or 4 in 3 (as the case-file hint's 24), 5 in 4 to 6, else 1.
  unsigned getMapHintFrame() override;
  // The base rule, except that Weybridge shows 3 in place of his all-done
  // frame once Sally's challenge is solved.
  unsigned getDialogueFrame(const Char& character) override;

  // Tests: the next ENDING_SCREEN() makes a new screen.
  static void resetStatics();

 private:
  inline static std::shared_ptr<EndingScreen> endingScreen_;
};
