#pragma once
// The shared millisecond clock of every live Vrim player. The screens call
// timeStep() from their per-frame update, then render their players.
#include <cstdint>
#include <vector>

#include "library/vrim/player/i_vrim_player.h"

class VrimPlayerController {
 public:
  VrimPlayerController() = delete;

  // Every player registers from its constructor.
  static void addPlayer(IVrimPlayer* player);
  // Removes the player's first entry.
  static void removePlayer(IVrimPlayer* player);
  // Advances every registered player, in registration order, by the time
  // since the last step (0 the first time, at most 100 ms). A player added
  // during the step is first advanced by the next one.
  static void timeStep();

  static std::size_t playerCount();
  // Forgets every player and the last time (tests).
  static void reset();

 private:
  static std::vector<IVrimPlayer*>& players();
  inline static std::uint32_t lastTime_ = 0;
  inline static int stepping_ = 0;
  inline static bool removed_ = false;
};
