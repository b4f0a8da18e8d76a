/*
 * Gives one drawn image the shared per-path state and pooling; it has no fields of its own to
 * reset.
 */
#pragma once
// The state of one image.
#include <memory>
#include <vector>

#include "library/vrim/player/state/vrim_player_abstract_state.h"
#include "library/vrim/player/state/vrim_state_pool.h"

class VrimPlayerImageState : public VrimPlayerAbstractState, public VrimPooled<VrimPlayerImageState> {
 public:
  VrimPlayerImageState() : VrimPlayerAbstractState(Kind::Image) {}
  void reset() { resetBase(); }
};
