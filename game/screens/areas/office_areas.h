#pragma once
// The scripts of the outside office and the office: each locks the player
// in (the outside office until its note 1 is found, the office until
// chapter 3), and the outside office's door needs the key and its puzzle.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/areas/area_script.h"

// What both share: a map pick refused closes the map again over the screen,
// and the arrival that follows shows the page that says why. Neither area
// has anyone to talk to.
class LockingArea : public AreaScript {
 public:
  // The map closes again over the locked screen this fast, to the right.
  static constexpr double kMapCloseSeconds = 0.3;

  void enterFinish(const Ptr& oldScreen) override;

 protected:
  explicit LockingArea(std::uint32_t lockedPage) : lockedPage_(lockedPage) {}
  void handleTalkToChar(const std::shared_ptr<Char>&) override {}
  // The pick is refused: the map closes again and the arrival shows the
  // locked page.
  void refusePick(ScreenManager& sm);

 private:
  std::uint32_t lockedPage_;
  bool lockedIn_ = false;
};

class AreaLOutsideOffice : public LockingArea {
 public:
  static constexpr std::array kRated{"curtain",        "water",       "ripplesBottom1", "ripplesBottom2",
                                     "ripplesBottom3", "ripplesTop1", "ripplesTop2",    "ripplesTop3",
                                     "ripplesTop4",    "ripplesTop5", "reeds",          "bubbles"};
  // The door's box starts at this page; the page that says the player is
  // locked in until the note.
  static constexpr std::uint32_t kDoorPage = 9;
  static constexpr std::uint32_t kLockedPage = 15;

  AreaLOutsideOffice() : LockingArea(kLockedPage) {}
  void enterStart(const Ptr& oldScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  void handleExamine(std::uint32_t page) override;
  void onSelectMapLocation(int areaID, ScreenManager& sm) override;
  void handleTouchScreen(const std::vector<std::uint32_t>& pages, rt::Point point) override;
};

class AreaMOffice : public LockingArea {
 public:
  // The door's box starts at this page, which also says the office is
  // locked; the office opens in this chapter.
  static constexpr std::uint32_t kDoorPage = 24;
  static constexpr std::int32_t kOpenChapter = 3;

  AreaMOffice() : LockingArea(kDoorPage) {}
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  void handleExamine(std::uint32_t page) override;
  void onSelectMapLocation(int areaID, ScreenManager& sm) override;
  void handleTouchScreen(const std::vector<std::uint32_t>& pages, rt::Point point) override;
};
