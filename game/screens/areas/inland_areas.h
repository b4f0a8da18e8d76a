#pragma once
// The scripts of the path, the woods, the bridge, the cafe, the giftshop,
// the treehouse and the museum: the door, the bridge videos and the gear,
// the girl in the woods, the puzzles and close-ups their pages open, and
// the explorer's journal.
#include <array>
#include <cstdint>
#include <memory>

#include "game/screens/areas/area_script.h"

class AreaFPath : public AreaScript {
 public:
  static constexpr std::array kRated{"water"};
  // Back layer: the door, shown while the door puzzle is unsolved.
  static constexpr const char* kDoor = "door";

  void enterStart(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  // No one to talk to here.
  void handleTalkToChar(const std::shared_ptr<Char>&) override {}
};

class AreaGWoods : public AreaScript {
 public:
  // Anim-layer props that start at a random frame, at their own rate.
  static constexpr std::array kRandomStarts{"water.ripples1", "water.ripples2", "water.ripples3",
                                            "water.ripples4", "water.ripples5", "water.ripples6",
                                            "water.ripples7"};
  static constexpr const char* kBridgeVideo = "Ropebridge Cutscene Flipped";

  void enterStart(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  void handleTalkToChar(const std::shared_ptr<Char>& character) override;
  // Page 6 opens the footprint puzzle in place of the base step.
  void handleExamine(std::uint32_t page) override;
};

class AreaHBridge : public AreaScript {
 public:
  // Back-layer props.
  static constexpr std::array kBackRated{"smoke"};

  void enterStart(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  void handleExamine(std::uint32_t page) override;
};

class AreaICafe : public AreaScript {
 public:
  static constexpr std::array kRated{"water", "sailLeft", "sailRight"};
  static constexpr const char* kBridgeVideo = "Ropebridge Cutscene";

  void enterStart(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  void handleExamine(std::uint32_t page) override;
};

class AreaJGiftshop : public AreaScript {
 public:
  static constexpr std::array kRated{"wavesLeft", "wavesRight", "reflection"};
  // Rated, and started at random.
  static constexpr std::array kRipples{"ripples.ripple1", "ripples.ripple2", "ripples.ripple3",
                                       "ripples.ripple4", "ripples.ripple5", "ripples.ripple6"};
  // Character layer: Sally's back, which takes no touch.
  static constexpr const char* kSallyBack = "sally.back";

  void enterStart(const Ptr& oldScreen) override;

 protected:
  void handleExamine(std::uint32_t page) override;
};

class AreaKTreehouse : public AreaScript {
 public:
  static constexpr std::array kRated{"dust", "furnace", "light"};

  void enterStart(const Ptr& oldScreen) override;
};

class AreaNMuseum : public AreaScript {
 public:
  static constexpr std::array kRated{"light", "dust"};
  static constexpr const char* kJournalVideo = "Journal Cutscene";

  // The journal video is due while the journal is unfound at this entry.
  void enterStart(const Ptr& oldScreen) override;
  // Back from a video: [2, 3].
  void enterFinish(const Ptr& oldScreen) override;

 protected:
  void handleExamine(std::uint32_t page) override;

 private:
  bool videoDue_ = false;
};
