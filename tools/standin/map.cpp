// The map: "menus/MapGraphic". A location per main area, named by the
// area's name, laid out on a grid by the sides its walk arrows lead to; a
// line per path, named by the two names with the lower id first; a hint per
// story stage. The map hangs from the viewport's right edge, so everything
// lies left of its origin; the back button comes to rest at the top left.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "framework/data/areas/area.h"
#include "game/zm_areas.h"
#include "tools/standin/investigation.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/pack.h"

namespace standin {

namespace {

using namespace vm;

// The panel, clear of the back button's corner (x below −900, the top 110
// units).
constexpr double kPanelLeft = -880, kPanelRight = -20, kPanelTop = -330, kPanelBottom = 330;
constexpr double kGridLeft = -864, kGridRight = -36, kGridTop = -250, kGridBottom = 230;
constexpr double kPlateW = 126, kPlateH = 54;

// What the hint of each story stage says (the frames the story gives the
// map: 1 to 6).
const char* const kHints[] = {
    "Look around everywhere you can reach; the outside office hides the way on.",
    "The ways are open. Find the costume designs and the black-and-white photo.",
    "The office holds what you need. The officer at the dock can help you in.",
    "Talk to every suspect about everything, and challenge them.",
    "The case is ready: the officer at the dock is waiting.",
    "Every challenge is won: talk over the last topics with the suspects.",
};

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

std::string mapMovie(const std::vector<Place>& places) {
  const auto cells = layOut(places);
  int minCol = 0, maxCol = 0, minRow = 0, maxRow = 0;
  for (const auto& [name, c] : cells) {
    minCol = std::min(minCol, c.col);
    maxCol = std::max(maxCol, c.col);
    minRow = std::min(minRow, c.row);
    maxRow = std::max(maxRow, c.row);
  }
  const double dx = maxCol > minCol ? (kGridRight - kGridLeft - kPlateW) / (maxCol - minCol) : 0;
  const double dy = maxRow > minRow ? (kGridBottom - kGridTop - kPlateH) / (maxRow - minRow) : 0;
  auto centre = [&](const Cell& c) {
    return std::pair{kGridLeft + kPlateW / 2 + (c.col - minCol) * dx,
                     kGridBottom - kPlateH / 2 - (c.row - minRow) * dy};
  };

  MovieWriter m("Map");
  m.shape("Panel",
          {Rect(kPanelLeft, kPanelTop, kPanelRight - kPanelLeft, kPanelBottom - kPanelTop, ink::kPanel)
               .rounded(20)
               .outlined(4, ink::kInk)});
  m.text("Heading", TextSpec(400, 40).plain("Map of the park").sized(30).coloured(ink::kInk).boldFace());

  // The hints, one a frame.
  ClipSpec hints(static_cast<int>(std::size(kHints)));
  hints.stopsEverywhere();
  m.shape("HintPlate", {Rect(0, 0, 760, 52, ink::kPaper).rounded(10).outlined(2, ink::kInk)});
  hints.place(Placement("HintPlate"));
  for (std::size_t i = 0; i < std::size(kHints); ++i) {
    const std::string name = "Hint" + std::to_string(i + 1);
    const int f = static_cast<int>(i + 1);
    m.text(
        name,
        TextSpec(740, 44).plain(std::string("Hint: ") + kHints[i]).wrapped().sized(17).coloured(ink::kText));
    hints.place(Placement(name).onDepth(1).onFrames(f, f).at(10, 4));
  }
  m.clip("Hints", hints);

  // The you-are-here marker: a pin bobbing over the location.
  m.shape("HerePin", {Path({{-12, -22}, {12, -22}, {0, 0}}, ink::kAlert).outlined(2, ink::kInk),
                      Circle(0, -30, 12, ink::kAlert).outlined(2, ink::kInk)});
  m.clip("Here", ClipSpec(16).place(Placement("HerePin")
                                        .keyed(Key(1).at(0, 0).tweened())
                                        .keyed(Key(8).at(0, -10).tweened())
                                        .keyed(Key(16).at(0, 0))));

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
    button.place(Placement("Here").named("here").onDepth(1).at(0, -kPlateH / 2 - 2));
    m.clip("Location_" + name, button);
    const auto [x, y] = centre(cells.at(name));
    locations.place(Placement("Location_" + name).named(name).onDepth(depth++).at(x, y));
  }
  m.clip("Locations", locations);

  m.clip("Map",
         ClipSpec()
             .place(Placement("Panel"))
             .place(Placement("Heading").onDepth(1).at(kPanelLeft + 30, kPanelTop + 18))
             .place(Placement("Hints").named("hints").onDepth(2).at(kPanelLeft + 50, kPanelBottom - 70))
             .place(Placement("Locations").named("locations").onDepth(3)));
  return m.json();
}

}  // namespace

void writeMap(Pack& pack) { pack.write(menuMoviePath("MapGraphic"), mapMovie(pack.places())); }

}  // namespace standin
