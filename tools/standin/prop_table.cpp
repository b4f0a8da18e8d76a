/*
 * Builds one list of props from the path constants of the area scripts and answers lookups on it
 * by place and layer. The list is made on the first request and then shared read-only, and each
 * lookup scans it and copies out the matches. A path changed in its script class carries over
 * here, but a new constant needs its own entry.
 */
#include "tools/standin/prop_table.h"

#include <span>

#include "game/screens/areas/area_screens.h"
#include "game/zm_areas.h"

namespace standin {

namespace {

void add(std::vector<PropRow>& rows, std::uint32_t id, Layer layer, std::span<const char* const> paths,
         PropKind kind = PropKind::Animated) {
  for (const char* path : paths) rows.push_back({id, layer, path, kind});
}

// The kind has no default here: a lone path doesn't convert to a span, so leaving the kind out
// fails to compile.
void add(std::vector<PropRow>& rows, std::uint32_t id, Layer layer, const char* path, PropKind kind) {
  rows.push_back({id, layer, path, kind});
}

std::vector<PropRow> makeTable() {
  using A = ZMAreas;
  std::vector<PropRow> rows;
  add(rows, A::ID_AREA_A_Dock, Layer::Anim, AreaADock::kRated);
  add(rows, A::ID_AREA_B_Entrance, Layer::Back, AreaBEntrance::kGate, PropKind::TwoFrames);
  add(rows, A::ID_AREA_B_Entrance, Layer::Char, AreaBEntrance::kShadow, PropKind::Picture);
  add(rows, A::ID_AREA_C_Crossroads, Layer::Anim, AreaCCrossroads::kRated);
  add(rows, A::ID_AREA_D_Protest, Layer::Anim, AreaDProtest::kRated);
  add(rows, A::ID_AREA_E_Clearing, Layer::Anim, AreaEClearing::kRated);
  add(rows, A::ID_AREA_F_Path, Layer::Anim, AreaFPath::kRated);
  add(rows, A::ID_AREA_F_Path, Layer::Back, AreaFPath::kDoor, PropKind::Picture);
  add(rows, A::ID_AREA_G_Woods, Layer::Anim, AreaGWoods::kRandomStarts);
  add(rows, A::ID_AREA_H_Bridge, Layer::Back, AreaHBridge::kBackRated);
  add(rows, A::ID_AREA_I_Cafe, Layer::Anim, AreaICafe::kRated);
  add(rows, A::ID_AREA_J_Giftshop, Layer::Anim, AreaJGiftshop::kRated);
  // Same place and layer as the entry above, so a lookup returns the rated paths first, then the
  // ripples.
  add(rows, A::ID_AREA_J_Giftshop, Layer::Anim, AreaJGiftshop::kRipples);
  add(rows, A::ID_AREA_J_Giftshop, Layer::Char, AreaJGiftshop::kSallyBack, PropKind::Picture);
  add(rows, A::ID_AREA_K_Treehouse, Layer::Anim, AreaKTreehouse::kRated);
  add(rows, A::ID_AREA_L_Outside_Office, Layer::Anim, AreaLOutsideOffice::kRated);
  add(rows, A::ID_AREA_N_Museum, Layer::Anim, AreaNMuseum::kRated);
  return rows;
}

}  // namespace

int animatedPropFrames() { return AreaScript::kRandomStartFrames + 1; }

// The reference stays valid until the program's static objects are destroyed.
const std::vector<PropRow>& propTable() {
  static const std::vector<PropRow> rows = makeTable();
  return rows;
}

// Empty when the place has no props on that layer.
std::vector<PropRow> propsOf(std::uint32_t areaID, Layer layer) {
  std::vector<PropRow> out;
  for (const PropRow& row : propTable())
    if (row.areaID == areaID && row.layer == layer) out.push_back(row);
  return out;
}

}  // namespace standin
