// Sections: the type table · layout · the examine grid · the seven layers ·
// the record and the files.
#include "tools/standin/area_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "framework/screens/area/area_screen.h"
#include "framework/screens/area/area_vrim_data.h"
#include "library/vrim/export/vrim_formatter.h"
#include "runtime/amf/amf.h"
#include "runtime/amf/record.h"
#include "tools/standin/clip_builder.h"
#include "tools/standin/pack.h"
#include "tools/standin/prop_table.h"

namespace standin {

// ---- The type table ---------------------------------------------------------

const char* memberOf(Layer layer) {
  static const char* const names[] = {"back", "anim", "char", "game", "hint", "move", "menu"};
  return names[static_cast<int>(layer)];
}

const char* prefixOf(Layer layer) {
  switch (layer) {
    case Layer::Back:
      return AreaScreen::kBackPrefix;
    case Layer::Anim:
      return AreaScreen::kAnimPrefix;
    default:
      return AreaScreen::kForePrefix;
  }
}

const char* atlasOf(std::int32_t type, Layer layer) {
  if (layer == Layer::Back || type == AreaScreen::TYPE_ALL_IN_ONE) return "Back";
  if (layer == Layer::Anim) {
    if (type == AreaScreen::TYPE_SEPARATE || type == AreaScreen::TYPE_FORE_IN_BACK) return "Anim";
    return type == AreaScreen::TYPE_ANIM_IN_FORE ? "Fore" : "Back";
  }
  return type == AreaScreen::TYPE_FORE_IN_BACK ? "Back" : "Fore";
}

std::vector<std::string> atlasesRead(std::int32_t type) {
  std::vector<std::string> out;
  for (const char* name : {"Back", "Anim", "Fore"}) {
    for (Layer l : kLayers) {
      if (atlasOf(type, l) == std::string_view(name)) {
        out.emplace_back(name);
        break;
      }
    }
  }
  return out;
}

namespace {

// ---- Layout -------------------------------------------------------------------

// The scene is drawn for the tallest viewport; the shortest shows its middle
// 683 units. Hotspots and characters share the middle, clear of the menu bar
// (authored for 768 units and moved in on shorter screens) and of the arrows.
const rt::Rectangle kScene{-512, -384, 1024, 768};
const rt::Rectangle kStage{-420, -225, 840, 410};
constexpr double kMaxCellWidth = 300, kMaxCellHeight = 205, kCellGap = 10;

// Menu bar, authored for a viewport 768 units high.
constexpr int kButtonW = 150, kButtonH = 56;
constexpr double kTopY = -330, kBottomY = 330, kSideX = 430, kBackX = 270;
constexpr int kTitleW = 360, kTitleH = 50;
constexpr double kTitleY = 345;
// The walk ring hugs the walk button (150 wide at x 430): 160 keeps it clear
// of the screen's right edge at 512.
constexpr int kRingW = 160, kRingH = 110;

// Props: plates this wide, strips under figures this high.
constexpr int kPropW = 120, kStripH = 22;

// Walk arrows (not moved with the bar).
constexpr int kArrowW = 230, kArrowH = 64;

// Where the bar puts a button's centre (for a viewport 768 units high).
std::optional<rt::Point> menuButtonCentre(std::string_view name) {
  if (name == "map") return rt::Point{-kSideX, kTopY};
  if (name == "caseFiles") return rt::Point{kSideX, kTopY};
  if (name == "options") return rt::Point{-kSideX, kBottomY};
  if (name == "walk") return rt::Point{kSideX, kBottomY};
  if (name == "backButton") return rt::Point{kBackX, kBottomY};
  return std::nullopt;
}

double hueOf(const Place& p) { return std::fmod(0.12 + static_cast<double>(p.row) * 0.618034, 1.0); }

// "#rrggbb".
Colour fromHex(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error("not a colour: " + hex);
  const auto part = [&hex](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
  return {part(1), part(3), part(5)};
}

double hueOfName(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return (h % 1000) / 1000.0;
}

}  // namespace

SceneLayout layoutScene(const Place& place) {
  SceneLayout out;
  const std::size_t n = place.hotspots.size(), m = place.area->characterNames.size();
  if (place.wholeScene && n == 1 && m == 0) {
    out.hotspots.push_back(kScene);
    return out;
  }
  const std::size_t k = n + m;
  if (k == 0) return out;
  std::size_t cols = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(std::sqrt(
                                                  static_cast<double>(k) * kStage.width / kStage.height))));
  const std::size_t rows = (k + cols - 1) / cols;
  cols = (k + rows - 1) / rows;
  const double w = std::min(kMaxCellWidth, kStage.width / static_cast<double>(cols));
  const double h = std::min(kMaxCellHeight, kStage.height / static_cast<double>(rows));
  const double left = kStage.x + (kStage.width - w * static_cast<double>(cols)) / 2;
  const double top = kStage.y + (kStage.height - h * static_cast<double>(rows)) / 2;
  for (std::size_t i = 0; i < k; ++i) {
    const double x = left + static_cast<double>(i % cols) * w, y = top + static_cast<double>(i / cols) * h;
    const rt::Rectangle cell{std::round(x + kCellGap / 2), std::round(y + kCellGap / 2),
                             std::round(w - kCellGap), std::round(h - kCellGap)};
    (i < n ? out.hotspots : out.characters).push_back(cell);
  }
  return out;
}

// ---- The examine grid -----------------------------------------------------------

AreaExamineData examineGrid(const std::vector<rt::Rectangle>& rects, const std::vector<PageList>& pages) {
  if (rects.size() != pages.size() || rects.size() > 255) {
    throw std::runtime_error("an examine grid holds one rectangle per hotspot, at most 255");
  }
  AreaExamineData grid;
  grid.examineFidelity = kGridCell;
  grid.examineOffsetX = kScene.x;
  grid.examineOffsetY = kScene.y;
  grid.examineFrames.push_back(std::nullopt);  // byte 0: no hotspot, written as null
  for (const PageList& p : pages) grid.examineFrames.push_back(p);
  const int columns = static_cast<int>(kScene.width / kGridCell) + 1;
  const int rowsNum = static_cast<int>(kScene.height / kGridCell) + 1;
  for (int c = 0; c < columns; ++c) {
    std::vector<std::uint8_t> column;
    for (int r = 0; r < rowsNum; ++r) {
      const double x = kScene.x + c * kGridCell, y = kScene.y + r * kGridCell;
      std::uint8_t cell = 0;
      for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(x, y)) cell = static_cast<std::uint8_t>(i + 1);
      }
      column.push_back(cell);
    }
    grid.examineLookup.emplace_back(std::move(column));
  }
  return grid;
}

namespace {

// ---- The seven layers -------------------------------------------------------------

// The atlases of one place and the clip of each layer, made together so
// that every layer numbers its pictures in the atlas it draws from.
class AreaMaker {
 public:
  AreaMaker(const Place& place, const FigureColours& colours)
      : place_(place), colours_(colours), layout_(layoutScene(place)), hue_(hueOf(place)) {
    for (const std::string& name : atlasesRead(type())) atlases_[name];
  }

  AreaFiles make() {
    AreaFiles files;
    files.clips[index(Layer::Back)] = back();
    files.clips[index(Layer::Anim)] = anim();
    files.clips[index(Layer::Char)] = characters();
    files.clips[index(Layer::Game)] = game();
    files.clips[index(Layer::Hint)] = hints();
    files.clips[index(Layer::Move)] = arrows();
    files.clips[index(Layer::Menu)] = menu();
    for (auto& [name, atlas] : atlases_) files.atlases[name] = atlas.pack();
    return files;
  }

 private:
  static std::size_t index(Layer l) { return static_cast<std::size_t>(l); }
  std::int32_t type() const { return place_.area->screenType; }

  // Adds a picture to the layer's atlas under the layer's prefix.
  int add(Layer layer, PicturePtr picture) {
    auto it = atlases_.find(atlasOf(type(), layer));
    if (it == atlases_.end())
      throw std::runtime_error("screen type " + std::to_string(type()) + " reads no atlas for " +
                               memberOf(layer));
    return it->second.add(prefixOf(layer), std::move(picture));
  }

  std::shared_ptr<VrimClip> back() {
    SceneArt art;
    art.title = place_.title;
    art.subtitle = place_.area->name + " · place " + std::to_string(place_.area->id) + " · " +
                   std::to_string(place_.pages) + " examine pages";
    art.hue = hue_;
    for (std::size_t i = 0; i < layout_.hotspots.size(); ++i) {
      art.hotspots.push_back({layout_.hotspots[i], static_cast<int>(i + 1), place_.hotspots[i]});
    }
    ClipBuilder b;
    const int scene = add(Layer::Back, paintScene(art));
    const int mist = add(Layer::Back, paintMist(1160, 110));
    b.image(ClipBuilder::kMain, 1, scene, "scene", kScene.x, kScene.y);
    // "fog" drifts to and fro over the top of the scene, ten frames a cycle.
    const int fog = b.timeline(10);
    for (int f = 1; f <= 10; ++f) b.image(fog, f, mist, "mist", -580 + 40 * std::sin(f * M_PI / 5), -392);
    b.child(ClipBuilder::kMain, 1, fog, "fog");
    addProps(b, Layer::Back, -300);
    for (const GameLayerArt& puzzle : gameLayers())
      if (puzzle.areaID == place_.area->id && puzzle.back)
        puzzle.back(b, [this](PicturePtr p) { return add(Layer::Back, std::move(p)); });
    return b.finish();
  }

  std::shared_ptr<VrimClip> anim() {
    ClipBuilder b;
    const int mote = add(Layer::Anim, paintMote(26, hsv(hue_ + 0.5, 0.3, 1)));
    const int ambient = b.timeline(48);
    for (int f = 1; f <= 48; ++f) {
      const double t = f * 2 * M_PI / 48;
      b.image(ambient, f, mote, "mote", 340 * std::cos(t) - 13, -262 + 18 * std::sin(2 * t) - 13);
    }
    b.child(ClipBuilder::kMain, 1, ambient, "ambient");
    addProps(b, Layer::Anim, -262);
    return b.finish();
  }

  // One timeline per character, named by the character: frame 1 (to 39) the
  // idle pose, frame 40 the tapped one.
  std::shared_ptr<VrimClip> characters() {
    const auto& names = place_.area->characterNames;
    if (names.empty()) return nullptr;
    ClipBuilder b;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const rt::Rectangle& cell = layout_.characters.at(i);
      const int w = static_cast<int>(std::min(cell.width, cell.height * 0.75)),
                h = static_cast<int>(cell.height);
      const auto known = colours_.find(names[i]);
      const Colour c =
          known != colours_.end() ? fromHex(known->second) : hsv(hueOfName(names[i]), 0.55, 0.85);
      const int idle = add(Layer::Char, paintFigure(w, h, c, names[i], false));
      const int tapped = add(Layer::Char, paintFigure(w, h, c, names[i], true));
      const int t = b.timeline(40);
      const double x = cell.x + (cell.width - w) / 2, y = cell.y;
      b.image(t, 1, idle, "pose", x, y);
      const auto inner = innerPicturesOf(names[i], w);
      for (const auto& [picture, name] : inner) b.image(t, 1, picture, name, x, y + h - kStripH);
      b.repeat(t, 1, 39);
      b.image(t, 40, tapped, "pose", x, y);
      for (const auto& [picture, name] : inner) b.image(t, 40, picture, name, x, y + h - kStripH);
      b.child(ClipBuilder::kMain, 1, t, names[i]);
    }
    // Pictures of the layer's own ("shaddow"): a strip under the first
    // figure.
    for (const PropRow& prop : propsOf(place_.area->id, Layer::Char)) {
      if (prop.path.find('.') != std::string::npos) continue;
      const rt::Rectangle& cell = layout_.characters.front();
      const int strip = add(Layer::Char, paintPlate(static_cast<int>(cell.width), kStripH,
                                                    Colour{0.1, 0.1, 0.12, 0.6}, prop.path, "", 0));
      b.image(ClipBuilder::kMain, 1, strip, prop.path, cell.x, cell.bottom() + 2);
    }
    return b.finish();
  }

  // The puzzle's own layer (pack.h, gameLayers()); none for other places.
  std::shared_ptr<VrimClip> game() {
    for (const GameLayerArt& art : gameLayers())
      if (art.areaID == place_.area->id)
        return art.draw([this](PicturePtr p) { return add(Layer::Game, std::move(p)); });
    return nullptr;
  }

  // The pictures a character's timeline holds besides its pose ("sally.back"),
  // as strips along the figure's foot.
  std::vector<std::pair<int, std::string>> innerPicturesOf(const std::string& who, int w) {
    std::vector<std::pair<int, std::string>> out;
    for (const PropRow& prop : propsOf(place_.area->id, Layer::Char)) {
      const auto dot = prop.path.find('.');
      if (dot == std::string::npos || prop.path.substr(0, dot) != who) continue;
      const std::string leaf = prop.path.substr(dot + 1);
      out.emplace_back(add(Layer::Char, paintPlate(w, kStripH, Colour{0.1, 0.1, 0.12, 0.6}, leaf, who, 0)),
                       leaf);
    }
    return out;
  }

  // The named props of a layer (prop_table.h) in a row at height y: an
  // animated prop is a mote bobbing up and down, a two-frame prop a plate
  // that says shut or open, a picture a plate with its name. A dotted path
  // nests its last piece in a timeline named by the first.
  void addProps(ClipBuilder& b, Layer layer, double y) {
    std::map<std::string, int> holders;
    double x = layer == Layer::Back ? 120 : -420;
    for (const PropRow& prop : propsOf(place_.area->id, layer)) {
      const auto dot = prop.path.find('.');
      int holder = ClipBuilder::kMain;
      if (dot != std::string::npos) {
        const std::string outer = prop.path.substr(0, dot);
        auto it = holders.find(outer);
        if (it == holders.end()) {
          it = holders.emplace(outer, b.timeline(1)).first;
          b.child(ClipBuilder::kMain, 1, it->second, outer);
        }
        holder = it->second;
      }
      const std::string leaf = dot == std::string::npos ? prop.path : prop.path.substr(dot + 1);
      x += placeProp(b, layer, prop, holder, leaf, x, y);
    }
  }

  // One prop; how much room it took along the row.
  double placeProp(ClipBuilder& b, Layer layer, const PropRow& prop, int holder, const std::string& leaf,
                   double x, double y) {
    const Colour plate{0.35, 0.25, 0.18};
    switch (prop.kind) {
      case PropKind::Animated: {
        const int frames = animatedPropFrames();
        const int mote = add(layer, paintMote(22, hsv(hue_ + 0.25, 0.5, 1)));
        const int t = b.timeline(frames);
        for (int f = 1; f <= frames; ++f)
          b.image(t, f, mote, "mote", x, y + 8 * std::sin(f * 6 * M_PI / frames));
        b.child(holder, 1, t, leaf);
        return 60;
      }
      case PropKind::TwoFrames: {
        const int t = b.timeline(2);
        b.image(t, 1, add(layer, paintPlate(kPropW, kButtonH, plate, leaf, "shut", 0)), "shut", x, y);
        b.image(t, 2, add(layer, paintPlate(kPropW, kButtonH, plate, leaf, "open", 0)), "open", x, y);
        b.child(holder, 1, t, leaf);
        return kPropW + 10;
      }
      case PropKind::Picture:
        b.image(holder, 1, add(layer, paintPlate(kPropW, kButtonH, plate, leaf, "", 0)), leaf, x, y);
        return kPropW + 10;
    }
    return 0;
  }

  // "hint1" … one sparkle per hint page, at the corner of the hotspot that
  // shows that page; a page that only a script shows gets its sparkle in
  // the free band at the top centre, away from every hotspot.
  std::shared_ptr<VrimClip> hints() {
    const auto& pages = place_.area->hintsExamines;
    if (pages.empty()) return nullptr;
    constexpr int kSize = 44, kPhases = 6;
    ClipBuilder b;
    std::vector<int> looks;
    for (int k = 0; k < kPhases; ++k)
      looks.push_back(add(Layer::Hint, paintSparkle(kSize, k / double(kPhases - 1))));
    for (std::size_t i = 0; i < pages.size(); ++i) {
      double x = -60 + 60 * static_cast<double>(i) - kSize / 2.0, y = -290 - kSize / 2.0;
      for (std::size_t h = 0; h < place_.hotspots.size(); ++h) {
        const auto& hs = place_.hotspots[h];
        if (std::find(hs.begin(), hs.end(), pages[i]) != hs.end()) {
          x = layout_.hotspots[h].right() - kSize * 0.7;
          y = layout_.hotspots[h].top() - kSize * 0.3;
          break;
        }
      }
      const int t = b.timeline(2 * kPhases - 2);
      for (int f = 1; f <= 2 * kPhases - 2; ++f) {
        const int phase = f <= kPhases ? f - 1 : 2 * kPhases - 1 - f;
        b.image(t, f, looks[static_cast<std::size_t>(phase)], "spark", x, y);
      }
      b.child(ClipBuilder::kMain, 1, t, "hint" + std::to_string(i + 1));
    }
    return b.finish();
  }

  // One Vrim button per neighbour, named by the neighbour, on the side the
  // path gives; neighbours without a side (or sharing one) line up on the left.
  std::shared_ptr<VrimClip> arrows() {
    if (place_.neighbours.empty()) return nullptr;
    ClipBuilder b;
    std::vector<unsigned> used;
    int spare = 0;
    for (const Neighbour& n : place_.neighbours) {
      int dx = 0, dy = 0;
      double x = 0, y = 0;
      unsigned key = std::find(used.begin(), used.end(), n.key) == used.end() ? n.key : 0;
      switch (key) {
        case Area::KEY_LEFT:
          dx = -1, x = -505, y = -kArrowH / 2.0;
          break;
        case Area::KEY_RIGHT:
          dx = 1, x = 505 - kArrowW, y = -kArrowH / 2.0;
          break;
        case Area::KEY_UP:
          dy = -1, x = -kArrowW / 2.0, y = -300;
          break;
        case Area::KEY_DOWN:
          dy = 1, x = -kArrowW / 2.0, y = 190;
          break;
        default:
          dx = -1, x = -505, y = 60 + (kArrowH + 8) * spare++;
          key = 0;
      }
      if (key) used.push_back(key);
      int looks[3];
      for (int look = 0; look < 3; ++look)
        looks[look] = add(Layer::Move, paintArrow(kArrowW, kArrowH, dx, dy, n.title, look));
      b.button(ClipBuilder::kMain, 1, b.buttonSymbol(looks[0], looks[1], looks[2]), n.name, x, y);
    }
    return b.finish();
  }

  int plateButton(ClipBuilder& b, const std::string& label, const std::string& small, Colour c) {
    int looks[3];
    for (int look = 0; look < 3; ++look)
      looks[look] = add(Layer::Menu, paintPlate(kButtonW, kButtonH, c, label, small, look));
    return b.buttonSymbol(looks[0], looks[1], looks[2]);
  }

  // The menu bar: "map" and "caseFiles" at the top, "options", "walk" (with
  // "walk.inner" and its image "walk.inner.back") and "backButton" at the
  // bottom, the picture "title" between them. The screen moves the map and
  // options 1000 units left and the case files 1000 right to put them out
  // of sight, so those sit on the sides they leave by.
  std::shared_ptr<VrimClip> menu() {
    ClipBuilder b;
    const Colour bar{0.22, 0.30, 0.42};
    const auto corner = [](double cx, double cy) {
      return std::pair{cx - kButtonW / 2.0, cy - kButtonH / 2.0};
    };
    auto put = [&](const std::string& name, const std::string& label, const std::string& small, double cx,
                   double cy) {
      const auto [x, y] = corner(cx, cy);
      b.button(ClipBuilder::kMain, 1, plateButton(b, label, small, bar), name, x, y);
    };
    auto at = [](const char* name) { return *menuButtonCentre(name); };
    if (place_.walkAndMap) put("map", "Map", "", at("map").x, at("map").y);
    put("caseFiles", "Case files", "", at("caseFiles").x, at("caseFiles").y);
    put("options", "Options", "", at("options").x, at("options").y);
    if (place_.backButton) put("backButton", "Back", "to the area", at("backButton").x, at("backButton").y);
    if (place_.walkAndMap) {
      const int inner = b.timeline(3);
      const auto [x, y] = corner(at("walk").x, at("walk").y);
      for (int f = 1; f <= 3; ++f) {
        b.image(inner, f,
                add(Layer::Menu, paintPlate(kButtonW, kButtonH, Colour{0.20, 0.45, 0.25}, "Walk", "", f - 1)),
                "back", x, y);
      }
      const int walk = b.timeline(2);
      const int ring = add(Layer::Menu, paintRing(kRingW, kRingH, Colour{1, 0.85, 0.3}, "choose a way"));
      b.child(walk, 1, inner, "inner");
      b.image(walk, 2, ring, "ring", kSideX - kRingW / 2.0, kBottomY + kButtonH / 2.0 + 10 - kRingH, false);
      b.child(walk, 2, inner, "inner");
      b.child(ClipBuilder::kMain, 1, walk, "walk");
    }
    const int title = add(Layer::Menu, paintPlate(kTitleW, kTitleH, Colour{0.15, 0.13, 0.12, 0.85},
                                                  place_.title, place_.area->name, 0));
    b.image(ClipBuilder::kMain, 1, title, "title", -kTitleW / 2.0, kTitleY - kTitleH / 2.0);
    return b.finish();
  }

  const Place& place_;
  const FigureColours& colours_;
  SceneLayout layout_;
  double hue_;
  std::map<std::string, AtlasBuilder> atlases_;
};

// ---- The record and the files ------------------------------------------------------

std::vector<std::uint8_t> encodeRecord(const std::array<std::shared_ptr<VrimClip>, 7>& clips) {
  VrimFormatter::registerClasses();
  AreaVrimData::registerClassAlias();
  AreaVrimData data;
  std::shared_ptr<VrimClip>* members[] = {&data.back, &data.anim, &data.char_, &data.game,
                                          &data.hint, &data.move, &data.menu};
  for (Layer l : kLayers) *members[static_cast<std::size_t>(l)] = clips[static_cast<std::size_t>(l)];
  return rt::amf::encodeRecord(data);
}

}  // namespace

AreaFiles buildArea(const Place& place, const FigureColours& colours) {
  AreaFiles files = AreaMaker(place, colours).make();
  files.vrim = encodeRecord(files.clips);
  AreaExamineData::registerClassAlias();
  files.exam = rt::amf::encodeRecord(examineGrid(layoutScene(place).hotspots, place.hotspots));
  return files;
}

}  // namespace standin
