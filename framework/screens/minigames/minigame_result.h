#pragma once
// MinigameResult: what a game reports when it ends. It is the result a
// conversation waits for (GameResult): the conversation stops on the game's
// frame, sets the game's onComplete and pushes it; the game's end calls
// onComplete with none or with a result, and the conversation plays on from
// there (docs/minigames.md, "Ending"; docs/conversations.md, "Games").
//
//   endMinigame(MinigameResult{"choice3", std::nullopt});   // play on at "choice3"
//   endMinigame(MinigameResult{std::nullopt, false});       // the choice was wrong
//   endMinigame();                                          // nothing to report
#include "framework/screens/talking/game_result.h"

using MinigameResult = GameResult;
