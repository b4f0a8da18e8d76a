#pragma once
// The scripts of the dock, the entrance, the crossroads, the protest and the
// clearing: the officer by chapter, the girl and the map, the tutorial, the
// protest's absent suspect and the clearing's visit of the suspects.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/areas/area_script.h"

class AreaADock : public AreaScript {
 public:
  // Anim-layer props and their rate.
  static constexpr std::array kRated{"water", "fire1", "fire2"};
  static constexpr double kRate = 20;
  // The first arrival's texts.
  static inline const std::vector<std::uint32_t> kFirstArrivalPages{13, 14, 15, 16, 17};

  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;

 protected:
  // The officer: special 3 (with 4, 5, 6) in chapter 1, special 7 in 2
  // and 3, from chapter 4 the ending, which replaces the dock a second
  // later over the dock's snapshot. The screen takes no touch meanwhile,
  // so a second tap cannot queue a second ending.
  void handleTalkToChar(const std::shared_ptr<Char>& character) override;
};

class AreaBEntrance : public AreaScript {
 public:
  // Back layer: the gate, frame 1 shut, frame 2 open. Character layer: the
  // girl's shadow.
  static constexpr const char* kGate = "gate";
  static constexpr const char* kShadow = "shaddow";
  static constexpr std::int32_t kGateShut = 1, kGateOpen = 2;

  void enterStart(const Ptr& oldScreen) override;
  // Back from a conversation: [8, 9], the map enabled and found, the girl
  // and her shadow gone.
  void enterFinish(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  // The map clue gets no page: it is marked looked at and the slot saved.
  void handleNewClue(std::uint32_t clueID) override;
  void handleTalkToChar(const std::shared_ptr<Char>& character) override;
  void handleExamine(std::uint32_t page) override;
};

class AreaCCrossroads : public AreaScript {
 public:
  static constexpr std::array kRated{"water.ripples", "water.bottomLeft", "water.left", "water.right",
                                     "water.bottomRight"};

  void enterStart(const Ptr& oldScreen) override;
  // The tutorial: [11, 12] until it is marked; back from the deduction it
  // is marked, saved and [13, 14] follow.
  void enterFinish(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  void handleTalkToChar(const std::shared_ptr<Char>& character) override;
  void handleExamine(std::uint32_t page) override;
};

class AreaDProtest : public AreaScript {
 public:
  static constexpr std::array kRated{"waterLeft", "waterRight"};

  void enterStart(const Ptr& oldScreen) override;
  // A box that starts at page 3 shows [8, 9] until the outside office's
  // note 1 is found.
  void showExamineBox(const std::vector<std::uint32_t>& pages) override;

 protected:
  void handleExamine(std::uint32_t page) override;
};

class AreaEClearing : public AreaScript {
 public:
  static constexpr std::array kRated{"water"};
  // The suspects' remark comes this long after their first arrival.
  static constexpr double kVisitRemarkDelayMs = 2000;

  // The suspects stay away until the outside office's note 1; their first
  // arrival marks the detective's fact 1 and, 2 s later, while the screen
  // still runs, shows [9, 10].
  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 private:
  bool suspectsVisit_ = false;
};
