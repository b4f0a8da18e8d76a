#pragma once
// The scripts of the outside office and the office: each locks the player
// in (the outside office until its note 1 is found, the office until
// chapter 3), and the outside office's door needs the key and its puzzle.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/areas/area_script.h"

class AreaLOutsideOffice : public AreaScript {
 public:
  static constexpr std::array kRated{"curtain",        "water",       "ripplesBottom1", "ripplesBottom2",
                                     "ripplesBottom3", "ripplesTop1", "ripplesTop2",    "ripplesTop3",
                                     "ripplesTop4",    "ripplesTop5", "reeds",          "bubbles"};
  // The map closes again over the locked screen this fast, to the right.
  static constexpr double kMapCloseSeconds = 0.3;
  // The door's box starts at this page.
  static constexpr std::uint32_t kDoorPage = 9;

  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  void handleTalkToChar(const std::shared_ptr<Char>&) override {}
  void handleExamine(std::uint32_t page) override;
  void onSelectMapLocation(int areaID, ScreenManager& sm) override;
  void handleTouchScreen(const std::vector<std::uint32_t>& pages, rt::Point point) override;

 private:
  bool lockedIn_ = false;
};

class AreaMOffice : public AreaScript {
 public:
  static constexpr double kMapCloseSeconds = 0.3;
  // The door's box starts at this page; the office opens in this chapter.
  static constexpr std::uint32_t kDoorPage = 24;
  static constexpr std::int32_t kOpenChapter = 3;

  void enterFinish(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  void handleTalkToChar(const std::shared_ptr<Char>&) override {}
  void handleExamine(std::uint32_t page) override;
  void onSelectMapLocation(int areaID, ScreenManager& sm) override;
  void handleTouchScreen(const std::vector<std::uint32_t>& pages, rt::Point point) override;

 private:
  bool lockedIn_ = false;
};
