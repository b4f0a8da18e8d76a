#pragma once
// The state of one image.
#include <memory>
#include <vector>

#include "library/vrim/player/state/vrim_player_abstract_state.h"
#include "library/vrim/player/state/vrim_state_pool.h"

class VrimPlayerImageState : public VrimPlayerAbstractState {
 public:
  VrimPlayerImageState() : VrimPlayerAbstractState(Kind::Image) {}
  void reset() { resetBase(); }

  static std::unique_ptr<VrimPlayerImageState> getFromPool() {
    return VrimStatePool<VrimPlayerImageState>::take();
  }
  static void returnToPool(std::unique_ptr<VrimPlayerImageState> s) {
    VrimStatePool<VrimPlayerImageState>::give(std::move(s));
  }
  static void returnArrayToPool(std::vector<std::unique_ptr<VrimPlayerImageState>>& states) {
    VrimStatePool<VrimPlayerImageState>::giveAll(states);
  }
  static std::size_t poolSize() { return VrimStatePool<VrimPlayerImageState>::size(); }
};
