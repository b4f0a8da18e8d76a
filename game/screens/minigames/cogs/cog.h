#pragma once
// Cog: one cog of the gear puzzle, over its picture in the game layer.
//
// Meshing and turning are plain geometry: two cogs mesh when their teeth
// overlap by less than one tooth depth, and a cog that turns by a turns each
// cog it meshes with by -a in the inverse ratio of their sizes, and so on
// through the train. A turn goes through only when the whole train accepts
// it: a cog reached twice jams it, and a cog that would pass one of its
// limits turns the train only as far as that limit allows (a respin) and
// reports failure.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/gpu/display.h"

struct Pin;

struct Cog {
  // Tooth depth, in design units.
  static constexpr double GEAR_HEIGHT = 17;
  // Respins started from within respins, at most; a deeper one does nothing.
  static constexpr int kMaxRespinDepth = 8;

  using List = std::vector<Cog*>;

  // The cog at (x, y) with its angle taken from the picture's rotation (0
  // without a picture).
  Cog(std::shared_ptr<rt::gpu::Image> graphic, double x, double y, double radius);

  std::shared_ptr<rt::gpu::Image> graphic;
  double x, y;
  double radius, radiusSquared;
  // Radians.
  double angle;
  // The turn planned for this cog in the spin being worked out.
  double dAngle = 0;
  double circumference;
  double minAngle = -std::numeric_limits<double>::infinity();
  double maxAngle = std::numeric_limits<double>::infinity();
  // Where the cog was made: a rejected spare goes back here.
  double startX, startY;
  // The pin the cog sits on; none.
  std::shared_ptr<Pin> pin;
  // Once the angle passes this, the callback runs once and is cleared.
  double triggerAngle = 0;
  std::function<void()> triggerCallback;

  // Puts the picture at the centre with the angle, then the trigger.
  void updateGraphic();
  // The teeth overlap by less than one tooth depth: 0 < r1 + r2 - d < 17.
  bool meshesWith(const Cog& other) const;
  // Closer than two tooth depths: d < r1 + r2 - 34.
  bool overlapsWith(const Cog& other) const;
  // Overlaps any cog of the list but itself.
  bool overlapsWithAny(const List& cogs) const;
  // Turns this cog by a and the train that meshes with it, working through
  // allCogs in order; unspunCogs holds the cogs not reached yet and loses
  // each one reached. A top-level call (no spinner) applies the turn to
  // every cog when the whole train accepts it. Whether the turn went
  // through.
  bool spinCog(double a, const List& allCogs, List& unspunCogs, Cog* spinner = nullptr);

 private:
  // The spin with `origin`, the cog a respin starts from, exempt from its
  // limits (none outside a respin).
  bool spin(double a, const List& allCogs, List& unspunCogs, Cog* spinner, const Cog* origin);
  // A fresh top-level spin of a from this cog, which lands exactly on its
  // limit; the result is not used.
  void respin(double a, const List& allCogs);
  // Adds every cog's planned turn to its angle and redraws it; the origin
  // of a respin is held to its limits.
  static void apply(const List& allCogs, const Cog* origin);
};
