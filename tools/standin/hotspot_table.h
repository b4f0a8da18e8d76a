#pragma once
// The hotspots of every place: which examine pages each hotspot opens. The
// area table gives each place its page count (its clip list); this table says
// how those pages are reached by tapping. A page that a script opens itself is
// on no hotspot, except where a script reacts to a tap on it; a page whose
// handler always opens a puzzle or a deduction is kept off the hotspots, so
// that it is not opened again once the puzzle is done. docs/standin-pack.md
// has the table with the reasons.
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

using PageList = std::vector<std::uint32_t>;

struct HotspotRow {
  std::uint32_t areaID;
  // In the order the hotspots are numbered (from 1) and laid out.
  std::vector<PageList> hotspots;
  // Why the row is as it is, for the docs.
  std::string note;
  // The one hotspot covers the whole scene (a place that answers every tap
  // alike).
  bool wholeScene = false;
};

// One row per place that has hotspots; a place without a row has an examine
// grid with none.
const std::vector<HotspotRow>& hotspotTable();
// The row of a place, or null.
const HotspotRow* hotspotsOf(std::uint32_t areaID);

}  // namespace standin
