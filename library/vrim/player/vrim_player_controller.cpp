/*
 * Keeps one static list of raw player pointers and advances them all by the same elapsed time. It
 * owns none of them, so a player must be removed before it dies. Removal during a step only blanks
 * the entry, keeping the loop's indexes valid, and the outermost step erases the blanks at its
 * end.
 */
#include "library/vrim/player/vrim_player_controller.h"

#include <algorithm>

#include "runtime/core/clock.h"

std::vector<IVrimPlayer*>& VrimPlayerController::players() {
  static std::vector<IVrimPlayer*> list;
  return list;
}

void VrimPlayerController::addPlayer(IVrimPlayer* player) {
  if (player) players().push_back(player);
}

void VrimPlayerController::removePlayer(IVrimPlayer* player) {
  auto& list = players();
  auto it = std::find(list.begin(), list.end(), player);
  if (it == list.end()) return;
  if (stepping_ > 0) {
    *it = nullptr;  // the step in progress skips it; compacted after
    removed_ = true;
  } else {
    list.erase(it);
  }
}

void VrimPlayerController::timeStep() {
  if (lastTime_ == 0) lastTime_ = rt::getTimer();
  const std::uint32_t now = rt::getTimer();
  // Unsigned subtraction stays right when the 32-bit time wraps past zero. A 250 ms gap advances
  // players by 100; the other 150 are dropped.
  const std::uint32_t step = std::min<std::uint32_t>(now - lastTime_, 100);
  lastTime_ = now;
  auto& list = players();
  const std::size_t n = list.size();
  ++stepping_;
  for (std::size_t i = 0; i < n && i < list.size(); ++i) {
    if (list[i]) list[i]->update(static_cast<double>(step));
  }
  --stepping_;
  if (stepping_ == 0 && removed_) {
    std::erase(list, nullptr);
    removed_ = false;
  }
}

std::size_t VrimPlayerController::playerCount() {
  return static_cast<std::size_t>(std::count_if(players().begin(), players().end(),
                                                [](IVrimPlayer* p) { return p != nullptr; }));
}

void VrimPlayerController::reset() {
  players().clear();
  lastTime_ = 0;
  stepping_ = 0;
  removed_ = false;
}
