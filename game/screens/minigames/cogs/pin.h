#pragma once
// Pin: a fixed point of the gear puzzle's board that one spare cog can sit
// on. Positions are in the game layer's space.
struct Cog;

struct Pin {
  double x = 0, y = 0;
  bool occupied = false;

  // The squared distance from the pin to the cog's centre.
  double distanceToCogSquared(const Cog& cog) const;
};
