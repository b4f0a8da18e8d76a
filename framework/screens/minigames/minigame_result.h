#pragma once
// MinigameResult: what a game opened from a conversation reports when it
// ends. The conversation stops on the game's frame, sets the game's
// onComplete and pushes it; the game's end calls onComplete with none or
// with a result, and the conversation plays on from there
// (docs/minigames.md, "Ending").
//
//   endMinigame(MinigameResult{"choice3", std::nullopt});   // play on at "choice3"
//   endMinigame(MinigameResult{std::nullopt, false});       // the choice was wrong
//   endMinigame();                                          // nothing to report
#include <optional>
#include <string>

struct MinigameResult {
  // The label of the choice segment the conversation plays next; none: it
  // plays on from the frame after the game's.
  std::optional<std::string> choice;
  // false marks the choice wrong (a wrong answer in a challenge); none or
  // true: right.
  std::optional<bool> correct;

  friend bool operator==(const MinigameResult&, const MinigameResult&) = default;
};
