#pragma once
// What a game opened from a conversation reports when it ends, and the face
// such a game shows to whoever opens it.
//
// A conversation stops on a "minigame" frame, sets the game's onComplete and
// pushes the game's screen. When the game ends it calls onComplete with its
// result (or none) and the screen manager; the conversation then pops the
// game and plays on (docs/conversations.md, "Games").
//
//   class MyGame : public AreaScreen, public GameResultReporter { ... };
//   // when solved:
//   if (onComplete) onComplete(GameResult{"choice3", std::nullopt}, *screenManager);
#include <functional>
#include <optional>
#include <string>

class ScreenManager;

struct GameResult {
  // The label of the choice segment the conversation plays next; none:
  // the conversation plays on from the frame after the game's frame.
  std::optional<std::string> choice;
  // false marks that choice wrong (a wrong answer in a challenge); none or
  // true: right.
  std::optional<bool> correct;
};

class GameResultReporter {
 public:
  using CompleteFunction =
      std::function<void(const std::optional<GameResult>& result, ScreenManager& screenManager)>;

  virtual ~GameResultReporter() = default;

  // Set by the screen that opened the game; called once when the game
  // ends. The caller pops the game itself. The game does not clear it.
  CompleteFunction onComplete;
};
