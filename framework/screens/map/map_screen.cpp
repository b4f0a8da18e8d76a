/*
 * Builds the travel map on each entry and reports a picked area to whoever opened it. enterStart
 * calls buildMap, which fetches the "locations" container, sets each button's frame, marker and
 * wiring, and shows or hides the connection lines. Buttons taken up there stay in _buttons until
 * exitStart unwires them, while _locations lasts until exitFinish, so setHere still works during
 * the leaving transition. A tap runs through onClickLocation to onSelect.
 */
#include "framework/screens/map/map_screen.h"

#include <string>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/ui/press_look.h"
#include "library/audio/audio.h"
#include "runtime/core/trace.h"

using rt::display::Event;
using rt::display::MovieClip;

namespace {

std::shared_ptr<MovieClip> hereMarker(const MovieClip& button) { return button.child<MovieClip>("here"); }

void hideHere(const MovieClip& button) {
  if (auto here = hereMarker(button)) {
    // Rewound as well as hidden; setHere starts it from frame 1 again when it is wanted.
    here->gotoAndStop(1);
    here->setVisible(false);
  }
}

}  // namespace

// Covers a map destroyed while still shown: the button handlers capture this and must not outlast
// it.
MapScreen::~MapScreen() { unwireLocations(); }

void MapScreen::enterStart(const Ptr& oldScreen) {
  AbstractMenuScreen::enterStart(oldScreen);
  buildMap();
  checkForFirstLayer(oldScreen);
}

void MapScreen::exitStart(const Ptr& newScreen) {
  AbstractMenuScreen::exitStart(newScreen);
  unwireLocations();
  showHere = true;
}

void MapScreen::exitFinish(const Ptr& newScreen) {
  AbstractMenuScreen::exitFinish(newScreen);  // gives the clip back
  _locations.reset();
}

std::shared_ptr<MovieClip> MapScreen::locationButton(std::string_view areaName) const {
  return _locations ? _locations->child<MovieClip>(areaName) : nullptr;
}

void MapScreen::buildMap() {
  // Starts from nothing wired, so building twice never leaves a button in the list two times.
  unwireLocations();
  _locations.reset();
  if (!_menuGraphic) return;
  // Comes before the container is looked up, so the hint shows even on a map without locations.
  showHint();
  _locations = _menuGraphic->child<MovieClip>("locations");
  if (!_locations) {
    rt::trace("[MapScreen.enterStart] the map has no locations");
    return;
  }
  const auto areas = GameData::areaList;
  if (!areas) {
    rt::trace("[MapScreen.enterStart] no area table");
    return;
  }
  for (const auto& area : areas->items()) {
    const auto& a = static_cast<const Area&>(*area);
    if (auto button = locationButton(a.name)) {
      _buttons.push_back(button);
      // Makes the button itself the target of a tap that lands on one of its children.
      button->setMouseChildren(false);
      if (a.hasFound) {
        wireLocation(button, a.id);
        button->gotoAndStop(FRAME_SELECTABLE);
      } else {
        button->gotoAndStop(FRAME_LOCKED);
      }
      // currentAreaID is signed, so the id is cast to compare like with like; a negative value
      // matches no ordinary area.
      const bool here = showHere && static_cast<std::int32_t>(a.id) == areas->currentAreaID;
      if (here)
        raise(*button);  // its marker shows as authored
      else
        hideHere(*button);
    } else if (a.isMainArea()) {
      rt::trace("[MapScreen.enterStart] no location button for", a.name);
    }
    // Done for areas without a button too. It reads the area table unchecked, relying on the test
    // above the loop.
    showConnections(a);
  }
}

void MapScreen::showHint() {
  auto hints = _menuGraphic->child<MovieClip>("hints");
  if (!hints) {
    rt::trace("[MapScreen.enterStart] the map has no hints");
    return;
  }
  if (GameData::story) hints->gotoAndStop(static_cast<int>(GameData::story->getMapHintFrame()));
}

void MapScreen::showConnections(const Area& area) {
  const auto& areas = *GameData::areaList;
  for (const std::uint32_t neighbourID : area.paths) {
    const auto neighbour = areas.byID(neighbourID);
    if (!neighbour) continue;
    // Whichever end lists the path, the same line is found: areas 3 and 7 give the name of 3
    // followed by the name of 7 from both sides. When both list it, the line is set twice to the
    // same value.
    const bool lowerFirst = area.id < neighbour->id;
    const std::string name = lowerFirst ? area.name + neighbour->name : neighbour->name + area.name;
    auto line = _locations->getChildByName(name);
    if (!line) {
      rt::trace("[MapScreen.enterStart] no connection line", name);
      continue;
    }
    line->setVisible(area.hasFound && neighbour->hasFound);
  }
}

void MapScreen::wireLocation(const std::shared_ptr<MovieClip>& button, std::uint32_t areaID) {
  wirePressLook(*button, this, FRAME_PRESSED, FRAME_SELECTABLE, [this, areaID](Event& e) {
    // Keeps the tap from reaching further listeners once the map has taken it.
    e.stopImmediatePropagation();
    onClickLocation(areaID);
  });
}

void MapScreen::onClickLocation(std::uint32_t areaID) {
  Audio::sfx->playShortAudioID(Sfx::MAP_SELECT);
  if (!onSelect || !screenManager) return;
  // The callback may leave the map, which clears onSelect under it.
  const SelectFunction select = onSelect;
  select(static_cast<int>(areaID), *screenManager);
}

void MapScreen::raise(const MovieClip& button) {
  // The last index is drawn on top. The parent is checked first because an index can only be set
  // for a child of this very container.
  if (_locations && button.parent() == _locations.get())
    _locations->setChildIndex(&button, _locations->numChildren() - 1);
}

void MapScreen::setHere(const Area& area) {
  auto button = locationButton(area.name);
  if (!button) {
    if (_menuGraphic) rt::trace("[MapScreen.setHere] no location button for", area.name);
    return;
  }
  if (auto here = hereMarker(*button)) {
    here->setVisible(true);
    // Restarts the marker even if it was already playing.
    here->gotoAndPlay(1);
  }
  raise(*button);
}

void MapScreen::unwireLocations() {
  for (const auto& button : _buttons) {
    unwirePressLook(*button, this);
    // Markers go out as soon as the map starts to leave; a setHere after that brings the one
    // wanted back.
    hideHere(*button);
  }
  _buttons.clear();
}
