#pragma once
// MapScreen: travel at once to any main area already visited (docs/menus.md).
// A menu anchored to the viewport's right edge with its back button at the
// top; the area screen's map button sets onSelect and pushes it.
//
// The menu clip holds "hints" (one frame per map hint, the story's
// getMapHintFrame) and "locations": one button per main area, named by the
// area's name, with frames 1 locked, 2 selectable, 3 pressed and a child
// "here" (the you-are-here marker), and one line per connection, named by
// the two areas' names joined, the lower id first ("areaA" + "areaB"). On
// every entry a visited area's button is selectable, the others locked; a
// line shows when both its ends have been visited; the marker shows on the
// current area's button only (and on none while showHere is false). A pick
// plays MAP_SELECT and calls onSelect with the area's id and the manager.
// A button or line the clip lacks is left off the map.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/data/areas/area.h"
#include "framework/screens/abstract_menu_screen.h"
#include "runtime/display/movie_clip.h"

class MapScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "MapGraphic";
  // Location button frames.
  static constexpr int FRAME_LOCKED = 1;
  static constexpr int FRAME_SELECTABLE = 2;
  static constexpr int FRAME_PRESSED = 3;

  MapScreen() : AbstractMenuScreen(MOVIE_STEM, /*fromLeft=*/false, /*backAtTop=*/true) {}
  ~MapScreen() override;

  // The current area's button shows its marker on entry. Back to true
  // whenever the map is left.
  bool showHere = true;
  // Kept for the caller that opened the map: the area it was opened from,
  // and whether that caller is leaving the map for a picked area. The map
  // itself neither reads nor resets them.
  std::weak_ptr<Area> currentArea;
  bool movingToNewArea = false;

  void enterStart(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

  // While the map's clip exists (also while it leaves): shows the area's
  // marker playing from frame 1 and raises its button above the others.
  void setHere(const Area& area);

  // While shown: the "locations" container (none when the clip lacks it)
  // and the button of an area name.
  const std::shared_ptr<rt::display::MovieClip>& locations() const { return _locations; }
  std::shared_ptr<rt::display::MovieClip> locationButton(std::string_view areaName) const;

 private:
  void buildMap();
  void showHint();
  void wireLocation(const std::shared_ptr<rt::display::MovieClip>& button, std::uint32_t areaID);
  void showConnections(const Area& area);
  void raise(const rt::display::MovieClip& button);
  void onClickLocation(std::uint32_t areaID);
  void unwireLocations();

  std::shared_ptr<rt::display::MovieClip> _locations;
  // Every location button the map set up on entry, visited or not.
  std::vector<std::shared_ptr<rt::display::MovieClip>> _buttons;
};
