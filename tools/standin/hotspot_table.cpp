/*
 * Holds, for each place, the groups of examine pages its hotspots open, and finds a place's row by
 * area id. The outer list of a row is its hotspots and each inner list the pages of one box, in
 * reading order. Two small helpers write out runs of single-page hotspots and chain them with the
 * irregular ones. The table is built on first use and then shared, so rows are handed out by
 * reference or pointer.
 */
#include "tools/standin/hotspot_table.h"

#include <initializer_list>

#include "game/zm_areas.h"

namespace standin {

namespace {

// One hotspot per page, from `first` to `last`.
std::vector<PageList> each(std::uint32_t first, std::uint32_t last) {
  std::vector<PageList> out;
  // The braces make a list holding the page p, not a list of p entries. each(4, 6) gives {4}, {5},
  // {6}; a `first` above `last` gives no hotspots.
  for (std::uint32_t p = first; p <= last; ++p) out.push_back({p});
  return out;
}

std::vector<PageList> join(std::initializer_list<std::vector<PageList>> parts) {
  std::vector<PageList> out;
  // Order matters, as a hotspot's number is its position: page 10 of the entrance, joined after
  // each(1, 7), is hotspot 8.
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace

const std::vector<HotspotRow>& hotspotTable() {
  using A = ZMAreas;
  // Hotspot and page numbers part ways once a box has two pages or a page is skipped: at the
  // protest {3, 4} is hotspot 3, so page 5 is hotspot 4. The desk's row alone sets wholeScene,
  // which suits its single hotspot.
  static const std::vector<HotspotRow> rows{
      {A::ID_AREA_A_Dock, each(1, 12), "13-17 are the first arrival's texts"},
      {A::ID_AREA_B_Entrance, join({each(1, 7), {{10}}}),
       "8, 9 follow a conversation; 11 bars the way and leaving it opens the gate puzzle"},
      {A::ID_AREA_C_Crossroads, each(1, 8),
       "9, 10 bar a way; 11-14 are the tutorial, and leaving 12 opens the first deduction"},
      {A::ID_AREA_D_Protest,
       {{1}, {2}, {3, 4}, {5}, {6}, {7}},
       "until the outside office's note is found the script shows 8, 9 for the box that starts at 3; "
       "leaving 4 opens the padlock or the tent"},
      {A::ID_AREA_E_Clearing, each(1, 6), "7, 8 bar a way; 9, 10 are the suspects' visit"},
      {A::ID_AREA_F_Path, each(1, 11), ""},
      {A::ID_AREA_G_Woods, each(1, 8), "leaving 6 opens the footprint puzzle"},
      {A::ID_AREA_H_Bridge, each(1, 5), "6 bars the way; leaving it opens the gear puzzle"},
      {A::ID_AREA_I_Cafe, each(1, 14), "leaving 13 opens the bin puzzle"},
      {A::ID_AREA_J_Giftshop, each(1, 4), "leaving 1 opens the cart"},
      {A::ID_AREA_K_Treehouse, each(1, 17), ""},
      {A::ID_AREA_L_Outside_Office, join({each(1, 8), {{9, 10}, {12}, {13}, {14}}}),
       "the door is the box that starts at 9; 11 (the key puzzle) and 15 (the way shut) come from the "
       "script; leaving 3, 13 or 14 opens the police file, the reeds or the lock-pick"},
      {A::ID_AREA_M_Office, join({each(1, 23), {{24}}}),
       "the door is the box that starts at 24; leaving 14 or 20 opens the desk or the photo puzzle"},
      {A::ID_AREA_N_Museum, join({{{1}}, each(4, 26)}),
       "2, 3 follow the journal video; leaving 8, 14 or 24 opens the hands, the poster or the journal"},
      {A::ID_CLOSEUP_Cart, each(1, 12), "13-15 follow page 12, which ends its box"},
      {A::ID_CLOSEUP_Tent, each(1, 7), ""},
      {A::ID_CLOSEUP_Desk,
       {{22, 23}},
       "every tap on the desk opens 22, 23; its papers open the others and 1, 2 open on entry",
       true},
      {A::ID_CLOSEUP_Poster, each(1, 9), ""},
      {A::ID_MINIGAME_Key, {{1}}, "2, 3 open on every entry"},
      {A::ID_MINIGAME_Padlock, each(1, 7), "leaving 6 shows the padlock"},
      {A::ID_CHALGAME_Echo, {{3}}, "1, 2 open with the game"},
  };
  return rows;
}

const HotspotRow* hotspotsOf(std::uint32_t areaID) {
  for (const HotspotRow& row : hotspotTable()) {
    if (row.areaID == areaID) return &row;
  }
  // Null is an ordinary answer, meaning the place has no hotspots, so callers must test for it.
  return nullptr;
}

}  // namespace standin
