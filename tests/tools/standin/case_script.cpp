#include "tests/tools/standin/case_script.h"

#include "framework/screens/map/map_screen.h"

namespace zmtest {

std::shared_ptr<Area> CaseScript::travelTo(std::uint32_t areaID) {
  const auto area = GameData::areaList ? GameData::areaList->byID(areaID) : nullptr;
  if (!area) {
    ADD_FAILURE() << "no area " << areaID;
    return nullptr;
  }
  if (!play->tap("map")) return nullptr;
  const auto map = play->waitForScreen<MapScreen>();
  if (!map) return nullptr;
  play->wait(10);
  play->shot("map to " + area->name);
  if (!play->tap("locations." + area->name)) return nullptr;
  // The map fades out over the area it picked, or the area it was opened
  // from keeps the player (a locked or forced pick).
  if (!play->waitUntil(
          "the map gone", [&] { return play->settled() && play->top() != map; }, 120))
    return nullptr;
  play->wait(10);
  play->shot("by map: " + area->name);
  const auto top = play->top();
  for (const auto& item : GameData::areaList->items()) {
    auto candidate = std::static_pointer_cast<Area>(item);
    if (candidate && candidate->screen == top) return candidate;
  }
  return nullptr;
}

}  // namespace zmtest
