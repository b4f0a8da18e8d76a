// The locations of the main areas, laid out on a grid by the sides their
// walk arrows lead to.
#include "tools/standin/locations.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "framework/data/areas/area.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/pack.h"

namespace standin {

namespace {

constexpr double kPlateW = 126, kPlateH = 54;

struct Cell {
  int col, row;  // row grows upwards
  bool operator<(const Cell& o) const { return std::tie(col, row) < std::tie(o.col, o.row); }
};

// One coordinate of the grid: areas joined along that axis share it (a
// left-right path puts both ends on one row), and the order the arrows give
// ranks the groups, each as far along as the longest chain of "beyond"
// below it.
class Axis {
 public:
  explicit Axis(std::size_t n) : group_(n) {
    for (std::size_t i = 0; i < n; ++i) group_[i] = i;
  }
  void same(std::size_t a, std::size_t b) { group_[find(a)] = find(b); }
  void beyond(std::size_t far, std::size_t near) { order_.push_back({far, near}); }
  // The rank of every area; throws when the arrows go round in a circle.
  std::vector<int> ranks(const std::string& what) {
    std::vector<int> rank(group_.size(), 0);
    for (std::size_t pass = 0;; ++pass) {
      bool moved = false;
      for (const auto& [far, near] : order_) {
        const std::size_t f = find(far), n = find(near);
        if (rank[f] <= rank[n]) {
          rank[f] = rank[n] + 1;
          moved = true;
        }
      }
      if (!moved) break;
      if (pass > group_.size()) throw PackError("the paths' " + what + " directions go round in a circle");
    }
    std::vector<int> out(group_.size());
    for (std::size_t i = 0; i < group_.size(); ++i) out[i] = rank[find(i)];
    return out;
  }

 private:
  std::size_t find(std::size_t i) {
    while (group_[i] != i) i = group_[i] = group_[group_[i]];
    return i;
  }
  std::vector<std::size_t> group_;
  std::vector<std::pair<std::size_t, std::size_t>> order_;
};

// The main areas on a grid by the sides their walk arrows lead to: an area
// whose arrow leads left to another stands right of it on the same row, one
// whose arrow leads up stands below it in the same column.
std::map<std::string, Cell> layOut(const std::vector<Place>& places) {
  std::vector<const Place*> mains;
  std::map<std::string, std::size_t> index;
  for (const Place& p : places) {
    if (!p.area->isMainArea()) continue;
    index[p.area->name] = mains.size();
    mains.push_back(&p);
  }
  Axis cols(mains.size()), rows(mains.size());
  for (std::size_t i = 0; i < mains.size(); ++i) {
    for (const Neighbour& n : mains[i]->neighbours) {
      const auto at = index.find(n.name);
      if (at == index.end()) continue;
      const std::size_t j = at->second;
      if (n.key == Area::KEY_LEFT || n.key == Area::KEY_RIGHT) {
        rows.same(i, j);
        n.key == Area::KEY_RIGHT ? cols.beyond(j, i) : cols.beyond(i, j);
      } else if (n.key == Area::KEY_UP || n.key == Area::KEY_DOWN) {
        cols.same(i, j);
        n.key == Area::KEY_UP ? rows.beyond(j, i) : rows.beyond(i, j);
      }
    }
  }
  const auto col = cols.ranks("left-right");
  const auto row = rows.ranks("up-down");
  std::map<std::string, Cell> out;
  std::map<Cell, std::string> taken;
  for (std::size_t i = 0; i < mains.size(); ++i) {
    const Cell c{col[i], row[i]};
    const std::string& name = mains[i]->area->name;
    if (taken.count(c)) throw PackError("the map puts " + name + " where " + taken[c] + " stands");
    taken[c] = name;
    out[name] = c;
  }
  return out;
}

// "Area L Outside Office" is "Outside Office" on the map.
std::string shortTitle(const std::string& title) {
  if (title.rfind("Area ", 0) == 0 && title.size() > 7) return title.substr(7);
  return title;
}

}  // namespace

void locationsClip(MovieWriter& m, const std::vector<Place>& places, const GridBox& box) {
  const auto cells = layOut(places);
  int minCol = 0, maxCol = 0, minRow = 0, maxRow = 0;
  for (const auto& [name, c] : cells) {
    minCol = std::min(minCol, c.col);
    maxCol = std::max(maxCol, c.col);
    minRow = std::min(minRow, c.row);
    maxRow = std::max(maxRow, c.row);
  }
  const double dx = maxCol > minCol ? (box.right - box.left - kPlateW) / (maxCol - minCol) : 0;
  const double dy = maxRow > minRow ? (box.bottom - box.top - kPlateH) / (maxRow - minRow) : 0;
  auto centre = [&](const Cell& c) {
    return std::pair{box.left + kPlateW / 2 + (c.col - minCol) * dx,
                     box.bottom - kPlateH / 2 - (c.row - minRow) * dy};
  };

  // The you-are-here marker: a pin bobbing over the location.
  // You are here: a red frame round the location, pulsing.
  m.shape("HereFrame", {Rect(-kPlateW / 2 - 6, -kPlateH / 2 - 6, kPlateW + 12, kPlateH + 12, "")
                            .unfilled()
                            .rounded(14)
                            .outlined(5, ink::kAlert)});
  m.clip("Here", ClipSpec(16).place(Placement("HereFrame")
                                        .keyed(Key(1).withAlpha(1).tweened())
                                        .keyed(Key(8).withAlpha(0.35).tweened())
                                        .keyed(Key(16).withAlpha(1))));

  ClipSpec locations;
  int depth = 0;
  // The lines first, under the locations.
  std::set<std::pair<std::uint32_t, std::uint32_t>> joined;
  for (const Place& p : places) {
    if (!p.area->isMainArea()) continue;
    for (const Place& q : places) {
      const auto& paths = p.area->pathsAll;
      if (!q.area->isMainArea() || std::find(paths.begin(), paths.end(), q.area->id) == paths.end()) continue;
      const Place& lo = p.area->id < q.area->id ? p : q;
      const Place& hi = p.area->id < q.area->id ? q : p;
      if (!joined.insert({lo.area->id, hi.area->id}).second) continue;
      const std::string name = lo.area->name + hi.area->name;
      const auto [x1, y1] = centre(cells.at(lo.area->name));
      const auto [x2, y2] = centre(cells.at(hi.area->name));
      m.shape("Line_" + name, {Path({{x1, y1}, {x2, y2}}, "").open().outlined(7, ink::kInk)});
      locations.place(Placement("Line_" + name).named(name).onDepth(depth++));
    }
  }
  for (const Place& p : places) {
    if (!p.area->isMainArea()) continue;
    const std::string& name = p.area->name;
    const std::string words = shortTitle(p.title);
    labelledPlate(m, "Locked_" + name, kPlateW, kPlateH, ink::kLocked, words, 13);
    labelledPlate(m, "Open_" + name, kPlateW, kPlateH, ink::kOpen, words, 13);
    labelledPlate(m, "Pressed_" + name, kPlateW, kPlateH, ink::kPressed, words, 13, ink::kText);
    ClipSpec button = stateClip({"Locked_" + name, "Open_" + name, "Pressed_" + name});
    for (auto& look : button.placements) look.at(-kPlateW / 2, -kPlateH / 2);
    button.place(Placement("Here").named("here").onDepth(1));
    m.clip("Location_" + name, button);
    const auto [x, y] = centre(cells.at(name));
    locations.place(Placement("Location_" + name).named(name).onDepth(depth++).at(x, y));
  }
  m.clip("Locations", locations);
}

}  // namespace standin
