/*
 * Reads a JSON movie into a library of symbols and loads such movies, or PNG pictures, for
 * display. parseMovie() checks the root and hands the symbols to a Parser, which makes each once,
 * reads those it places first, and stops at the first fault with a MovieError that becomes the
 * result's error text. Loader unloads what it had, parses in a later timer step, then builds a
 * root sprite and reports through onComplete or onError. The built-in movie goes through the same
 * parser, without a folder to read from.
 */
#include "runtime/display/movie_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "runtime/core/timers.h"
#include "runtime/core/trace.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/display/text_field.h"

namespace rt::display {
namespace {

using json = nlohmann::json;

// The error texts further down spell out 64 MiB, 100000 entries and 1 MiB by hand, so a change to
// these limits has to be made there too.
constexpr std::size_t MAX_MOVIE_BYTES = 64u << 20;
constexpr int MAX_FRAMES = 100000;
constexpr std::size_t MAX_ITEMS = 100000;
constexpr std::size_t MAX_TEXT = 1u << 20;
// Symbols placed inside symbols: the reader, the instances and their drawing
// recurse once a level.
constexpr std::size_t MAX_NESTING = 64;
// Display objects one instance of a symbol has at once, nested ones included
// (a clip that places another twice counts its objects twice), so that a
// small file of clips that each place the next ones cannot make billions.
constexpr std::size_t MAX_OBJECTS = 200000;

struct MovieError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Each message leads with the place of the fault, such as symbols.hero.placements[2].depth.
// parseMovie() catches the error and puts the file name in front.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw MovieError(where + ": " + what);
}

const char* typeName(const json& j) { return j.type_name(); }

// A missing key gives the default, which is not checked against the range. A key that is present
// must hold a number, so null is refused and not taken as missing.
double number(const json& obj, const std::string& where, const char* key, double def,
              double lo = -1e9, double hi = 1e9) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (!it->is_number()) fail(where + "." + key, std::string("a number is needed, not ") + typeName(*it));
  const double v = it->get<double>();
  if (!std::isfinite(v) || v < lo || v > hi)
    fail(where + "." + key, "the number " + numberToString(v) + " is outside " + numberToString(lo) +
                                " to " + numberToString(hi));
  return v;
}

int integer(const json& obj, const std::string& where, const char* key, int def, int lo, int hi) {
  // The range is checked while the value is still a double, so the cast below cannot overflow an
  // int. 3.0 is accepted as 3, while 3.5 is refused.
  const double v = number(obj, where, key, def, lo, hi);
  if (v != std::floor(v)) fail(where + "." + key, "a whole number is needed, not " + numberToString(v));
  return static_cast<int>(v);
}

// A required text may still be empty: only a missing key is refused. The size limit counts bytes,
// not characters.
std::string text(const json& obj, const std::string& where, const char* key, const std::string& def,
                 bool required = false) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) fail(where, std::string("\"") + key + "\" is missing");
    return def;
  }
  if (!it->is_string()) fail(where + "." + key, std::string("a text is needed, not ") + typeName(*it));
  const auto& s = it->get_ref<const std::string&>();
  if (s.size() > MAX_TEXT) fail(where + "." + key, "the text is longer than 1 MiB");
  return s;
}

bool flag(const json& obj, const std::string& where, const char* key, bool def) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (!it->is_boolean()) fail(where + "." + key, std::string("true or false is needed, not ") + typeName(*it));
  return it->get<bool>();
}

const json& array(const json& obj, const std::string& where, const char* key) {
  // A missing list is returned as a reference too, so the empty one has to outlive the call. Other
  // results point into obj and last as long as the document does.
  static const json empty = json::array();
  auto it = obj.find(key);
  if (it == obj.end()) return empty;
  if (!it->is_array()) fail(where + "." + key, std::string("a list is needed, not ") + typeName(*it));
  if (it->size() > MAX_ITEMS) fail(where + "." + key, "more than 100000 entries");
  return *it;
}

// "#ff8000" gives 0xff8000, or 16744448. Short forms such as "#f80" are refused, and with six hex
// digits ensured std::stoul cannot throw.
std::uint32_t color(const json& obj, const std::string& where, const char* key, std::uint32_t def) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    if (s.size() == 7 && s[0] == '#' &&
        std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
      return static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16));
  }
  fail(where + "." + key, "a colour \"#rrggbb\" is needed");
}

std::string at(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

// ---- shapes ----

void readShapes(const json& list, const std::string& where, Graphics& g) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& s = list[i];
    const std::string w = at(where, i);
    if (!s.is_object()) fail(w, "a shape is an object");
    const std::string kind = text(s, w, "kind", "", true);
    // Fill and line are set or cleared for each shape, so a shape without them does not take on
    // the style of the one before.
    if (s.contains("fill")) g.beginFill(color(s, w, "fill", 0), number(s, w, "fillAlpha", 1, 0, 1));
    else g.endFill();
    if (s.contains("line"))
      g.lineStyle(number(s, w, "line", 1, 0, 1000), color(s, w, "lineColor", 0), number(s, w, "lineAlpha", 1, 0, 1));
    else
      g.lineStyle(-1);
    const double x = number(s, w, "x", 0), y = number(s, w, "y", 0);
    if (kind == "rect") {
      const double width = number(s, w, "width", 0, 0), height = number(s, w, "height", 0, 0);
      const double corner = number(s, w, "corner", 0, 0);
      // The file's corner is doubled for drawRoundRect: a corner of 4 passes 8 for both sizes.
      // Without a corner a plain rectangle is drawn.
      if (corner > 0) g.drawRoundRect(x, y, width, height, corner * 2, corner * 2);
      else g.drawRect(x, y, width, height);
    } else if (kind == "ellipse") {
      g.drawEllipse(x, y, number(s, w, "width", 0, 0), number(s, w, "height", 0, 0));
    } else if (kind == "circle") {
      g.drawCircle(x, y, number(s, w, "radius", 0, 0));
    } else if (kind == "path") {
      const json& d = array(s, w, "d");
      for (std::size_t k = 0; k < d.size(); ++k) {
        const std::string wk = at(w + ".d", k);
        const json& c = d[k];
        if (!c.is_array() || c.empty() || !c[0].is_string()) fail(wk, "a step is [\"M\"|\"L\"|\"Q\"|\"C\"|\"Z\", numbers...]");
        const std::string op = c[0].get<std::string>();
        const std::size_t need = op == "M" || op == "L" ? 2 : op == "Q" ? 4 : op == "C" ? 6 : op == "Z" ? 0 : 99;
        // 99 marks an unknown letter and must be refused before the loop below, which writes as
        // many values as need says into an array of six. The size test then counts the letter
        // itself: a "Q" step has 5 entries.
        if (need == 99) fail(wk, "unknown step \"" + op + "\"");
        if (c.size() != need + 1) fail(wk, "\"" + op + "\" takes " + std::to_string(need) + " numbers");
        double v[6] = {};
        for (std::size_t n = 0; n < need; ++n) {
          if (!c[n + 1].is_number() || !std::isfinite(c[n + 1].get<double>())) fail(wk, "the steps take finite numbers");
          v[n] = c[n + 1].get<double>();
        }
        if (op == "M") g.moveTo(v[0], v[1]);
        else if (op == "L") g.lineTo(v[0], v[1]);
        else if (op == "Q") g.curveTo(v[0], v[1], v[2], v[3]);
        else if (op == "C") g.cubicCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        else g.closePath();
      }
    } else {
      fail(w + ".kind", "unknown shape \"" + kind + "\" (rect, ellipse, circle or path)");
    }
  }
  // Ends the last shape's fill and line, so nothing stays open in graphics that instances copy.
  g.endFill();
  g.lineStyle(-1);
}

// ---- transforms ----

Matrix readMatrix(const json& p, const std::string& w, const Matrix& base) {
  // A full matrix wins: x, y, scales and rotation beside it are not read.
  if (auto it = p.find("matrix"); it != p.end()) {
    if (!it->is_array() || it->size() != 6) fail(w + ".matrix", "a matrix is [a, b, c, d, tx, ty]");
    double v[6];
    for (std::size_t i = 0; i < 6; ++i) {
      if (!(*it)[i].is_number() || !std::isfinite((*it)[i].get<double>())) fail(w + ".matrix", "a matrix takes finite numbers");
      v[i] = (*it)[i].get<double>();
    }
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
  }
  const bool any = p.contains("x") || p.contains("y") || p.contains("scaleX") || p.contains("scaleY") ||
                   p.contains("rotation");
  // The base stands only when none of the five is given. Giving one starts from the defaults, not
  // from the base: a key with just x 50 has y 0 and scale 1, whatever the key before it had.
  if (!any) return base;
  const double sx = number(p, w, "scaleX", 1), sy = number(p, w, "scaleY", 1);
  const double r = number(p, w, "rotation", 0) * 3.14159265358979323846 / 180;
  // Scale is applied first, then rotation. scaleX 2, scaleY 1 and rotation 90 give, apart from
  // rounding, a 0, b 2, c -1 and d 0.
  return {sx * std::cos(r), sx * std::sin(r), -sy * std::sin(r), sy * std::cos(r), number(p, w, "x", 0),
          number(p, w, "y", 0)};
}

// A "color" object replaces all eight values, with those it leaves out becoming neutral. "alpha"
// is applied last, so it overrides the object's alphaMultiplier; on its own it changes that value
// and keeps the rest of the base.
ColorTransform readColor(const json& p, const std::string& w, const ColorTransform& base) {
  ColorTransform c = base;
  if (auto it = p.find("color"); it != p.end()) {
    if (!it->is_object()) fail(w + ".color", "a colour transform is an object");
    const std::string wc = w + ".color";
    c.redMultiplier = number(*it, wc, "redMultiplier", 1, -100, 100);
    c.greenMultiplier = number(*it, wc, "greenMultiplier", 1, -100, 100);
    c.blueMultiplier = number(*it, wc, "blueMultiplier", 1, -100, 100);
    c.alphaMultiplier = number(*it, wc, "alphaMultiplier", 1, -100, 100);
    c.redOffset = number(*it, wc, "redOffset", 0, -255, 255);
    c.greenOffset = number(*it, wc, "greenOffset", 0, -255, 255);
    c.blueOffset = number(*it, wc, "blueOffset", 0, -255, 255);
    c.alphaOffset = number(*it, wc, "alphaOffset", 0, -255, 255);
  }
  if (p.contains("alpha")) c.alphaMultiplier = number(p, w, "alpha", 1, 0, 1);
  return c;
}

// Makes symbols by name, depth first. get() and make() call each other through placement(), so a
// symbol's children are finished and measured before the symbol itself is. After a failure the
// parser is given up, which is why a half-made symbol needs no tidying.
struct Parser {
  std::string file;
  const FileReader* reader;
  // Points into the parsed document, which must outlive the parser, as must the reader.
  const json* symbolsJson = nullptr;
  std::map<std::string, SymbolPtr, std::less<>> done;
  std::vector<std::string> making;  // symbols being made, to catch cycles and bound nesting
  // What one instance of each clip or button makes: the display objects it
  // has at once, and the levels of nesting of it and its children.
  struct Extent {
    std::size_t objects = 1;
    std::size_t levels = 1;
  };
  std::map<const Symbol*, Extent> extents;

  // Shapes, texts and bitmaps are never recorded, so they count as one object on one level. Clips
  // and buttons were recorded by bound() before a parent could ask.
  Extent extentOf(const SymbolPtr& s) const {
    auto it = extents.find(s.get());
    return it == extents.end() ? Extent{} : it->second;
  }
  // Refuses a symbol nested too deep or whose instance would be too large.
  void bound(const std::string& name, const Symbol& s, Extent e, const std::string& w) {
    if (e.levels > MAX_NESTING)
      fail(w,
           "symbols nest more than " + std::to_string(MAX_NESTING) + " levels deep (from \"" + name + "\")");
    if (e.objects > MAX_OBJECTS)
      fail(w, "one instance would make more than " + std::to_string(MAX_OBJECTS) +
                  " display objects (a symbol placed twice counts twice)");
    // As recorded symbols stay within the limit, a parent's sum stays small as well: 100000
    // placements of 200000 objects make 20 billion, which fits 64 bits.
    extents.emplace(&s, e);
  }
  // A clip: the most objects its placements have on any one frame, plus the clip.
  Extent clipExtent(const ClipSymbol& c) const {
    // A running count over sorted changes finds the fullest frame. Three objects on frames 1 to 5
    // and four on 6 to 10 give +3, -3, +4, -4, so the count peaks at 4 and the extent is 5 with
    // the clip itself.
    Extent e;
    std::vector<std::pair<int, std::ptrdiff_t>> changes;  // (frame, objects that come or go)
    for (const Placement& p : c.placements) {
      const Extent child = extentOf(p.symbol);
      e.levels = std::max(e.levels, child.levels + 1);
      changes.emplace_back(p.firstFrame, static_cast<std::ptrdiff_t>(child.objects));
      changes.emplace_back(p.lastFrame + 1, -static_cast<std::ptrdiff_t>(child.objects));
    }
    std::sort(changes.begin(), changes.end());  // on one frame, those that go first
    std::ptrdiff_t live = 0, most = 0;
    for (const auto& [frame, n] : changes) most = std::max(most, live += n);
    e.objects = 1 + static_cast<std::size_t>(most);
    return e;
  }
  // A button: every look is built at once, each in a sprite of its own.
  Extent buttonExtent(const ButtonSymbol& b) const {
    // The looks add up here, unlike a clip's frames. An up look of two shapes and a hit look of
    // one give 6 objects: the button, two sprites and three shapes, on 3 levels.
    Extent e;
    for (const auto* look : {&b.up, &b.over, &b.down, &b.hit}) {
      if (!look->empty()) ++e.objects;
      for (const Placement& p : *look) {
        const Extent child = extentOf(p.symbol);
        e.objects += child.objects;
        e.levels = std::max(e.levels, child.levels + 2);  // the look's sprite is a level
      }
    }
    return e;
  }

  // Returns a finished symbol at once, so symbols placed in several parents are shared and read a
  // single time. The others are made now, wherever they stand in the file.
  SymbolPtr get(const std::string& name, const std::string& where) {
    if (auto it = done.find(name); it != done.end()) return it->second;
    // A name still being made means a cycle: if a places b and b places a, the message shows a > b
    // > a. Without this test the reader would recurse until the nesting limit.
    if (std::find(making.begin(), making.end(), name) != making.end()) {
      std::string chain;
      for (const auto& m : making) chain += m + " > ";
      fail(where, "symbol \"" + name + "\" contains itself (" + chain + name + ")");
    }
    auto it = symbolsJson->find(name);
    if (it == symbolsJson->end()) fail(where, "no symbol named \"" + name + "\"");
    // Bounds the reader's own recursion. It does not replace the check in bound(): symbols
    // finished earlier return from done at once, so deep nesting can be built up without making
    // growing long.
    if (making.size() >= MAX_NESTING)
      fail(where, "symbols nest more than " + std::to_string(MAX_NESTING) + " levels deep (from \"" +
                      making.front() + "\" to \"" + name + "\")");
    making.push_back(name);
    SymbolPtr s = make(name, *it, "symbols." + name);
    making.pop_back();
    // Stored after make() has returned, so done holds finished symbols and never one that failed.
    done.emplace(name, s);
    return s;
  }

  // The path is checked before the reader is called. An empty reader is allowed, and then any
  // symbol that needs a file fails with a message.
  std::vector<std::uint8_t> readFile(const json& sym, const std::string& w) {
    const std::string path = text(sym, w, "file", "", true);
    if (!isSafeRelativePath(path)) fail(w + ".file", "\"" + path + "\" must be a relative path inside the movie's folder");
    if (!reader || !*reader) fail(w + ".file", "\"" + path + "\" cannot be read (the movie has no folder)");
    files::Read read = (*reader)(path);
    if (!read) fail(w + ".file", "\"" + path + "\" cannot be read: " + read.error);
    return std::move(read.bytes);
  }

  Placement placement(const json& p, const std::string& w, int totalFrames) {
    if (!p.is_object()) fail(w, "a placement is an object");
    Placement out;
    out.symbol = get(text(p, w, "symbol", "", true), w + ".symbol");
    // A SoundSymbol instantiates to null, so a placement of one could show nothing.
    if (std::dynamic_pointer_cast<const SoundSymbol>(out.symbol)) fail(w + ".symbol", "a sound cannot be placed");
    out.name = text(p, w, "name", "");
    out.depth = integer(p, w, "depth", 0, -1000000, 1000000);
    out.firstFrame = integer(p, w, "from", 1, 1, totalFrames);
    // The lower bound is "from", so a range cannot be empty or reversed. With 10 frames, "from" 3
    // and no "to", the placement covers 3 to 10.
    out.lastFrame = integer(p, w, "to", totalFrames, out.firstFrame, totalFrames);
    out.matrix = readMatrix(p, w, {});
    out.color = readColor(p, w, {});
    out.visible = flag(p, w, "visible", true);
    const json& keys = array(p, w, "keys");
    // Frames start at 1, so the first key passes. The order must be strict, as transformAt()
    // searches the keys in order and divides by the distance between two of them.
    int last = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string wk = at(w + ".keys", i);
      if (!keys[i].is_object()) fail(wk, "a key is an object");
      PlacementKey k;
      // A key without a frame gets the placement's first frame, so only the first key can leave it
      // out.
      k.frame = integer(keys[i], wk, "frame", out.firstFrame, out.firstFrame, out.lastFrame);
      if (k.frame <= last) fail(wk + ".frame", "keys must be in frame order, one per frame");
      last = k.frame;
      // A key that names no transform keeps the one of the key before it, and the first key takes
      // the placement's own.
      k.matrix = readMatrix(keys[i], wk, i ? out.keys.back().matrix : out.matrix);
      k.color = readColor(keys[i], wk, i ? out.keys.back().color : out.color);
      k.tween = flag(keys[i], wk, "tween", false);
      out.keys.push_back(k);
    }
    return out;
  }

  SymbolPtr make(const std::string& name, const json& sym, const std::string& w) {
    if (!sym.is_object()) fail(w, "a symbol is an object");
    const std::string type = text(sym, w, "type", "", true);
    if (type == "shape") {
      auto s = std::make_shared<ShapeSymbol>();
      readShapes(array(sym, w, "shapes"), w + ".shapes", s->graphics);
      s->name = name;
      return s;
    }
    if (type == "clip") {
      auto c = std::make_shared<ClipSymbol>();
      c->name = name;
      c->totalFrames = integer(sym, w, "frames", 1, 1, MAX_FRAMES);
      const json& labels = array(sym, w, "labels");
      // Names are unique within a clip, so a go-to by label has a single target.
      std::set<std::string> seen;
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string wl = at(w + ".labels", i);
        if (!labels[i].is_object()) fail(wl, "a label is {\"name\": ..., \"frame\": ...}");
        FrameLabel l{text(labels[i], wl, "name", "", true), integer(labels[i], wl, "frame", 1, 1, c->totalFrames)};
        if (l.name.empty()) fail(wl + ".name", "a label needs a name");
        if (!seen.insert(l.name).second) fail(wl + ".name", "the label \"" + l.name + "\" is used twice");
        c->labels.push_back(std::move(l));
      }
      // The file may list labels in any order. Labels on the same frame keep their file order,
      // which decides what currentLabel() returns there.
      std::stable_sort(c->labels.begin(), c->labels.end(),
                       [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
      const json& stops = array(sym, w, "stops");
      for (std::size_t i = 0; i < stops.size(); ++i) {
        // The value is compared as long long before it is narrowed to int. Unlike integer(), this
        // refuses a whole number written with a fraction, such as 2.0.
        if (!stops[i].is_number_integer() || stops[i].get<long long>() < 1 || stops[i].get<long long>() > c->totalFrames)
          fail(at(w + ".stops", i), "a stop is a frame number from 1 to " + std::to_string(c->totalFrames));
        c->stopFrames.push_back(stops[i].get<int>());
      }
      const json& placements = array(sym, w, "placements");
      for (std::size_t i = 0; i < placements.size(); ++i)
        c->placements.push_back(placement(placements[i], at(w + ".placements", i), c->totalFrames));
      const json& sounds = array(sym, w, "sounds");
      for (std::size_t i = 0; i < sounds.size(); ++i) {
        const std::string ws = at(w + ".sounds", i);
        if (!sounds[i].is_object()) fail(ws, "a sound cue is an object");
        SoundCue cue;
        // The cast gives null for a symbol of another type, so a cue that names a clip is refused
        // below.
        auto snd = std::dynamic_pointer_cast<const SoundSymbol>(get(text(sounds[i], ws, "sound", "", true), ws + ".sound"));
        if (!snd) fail(ws + ".sound", "a sound cue names a sound symbol");
        cue.sound = snd;
        cue.frame = integer(sounds[i], ws, "frame", 1, 1, c->totalFrames);
        const std::string sync = text(sounds[i], ws, "sync", "stream");
        if (sync != "stream" && sync != "event") fail(ws + ".sync", "\"stream\" or \"event\"");
        cue.stream = sync == "stream";
        cue.frames = integer(sounds[i], ws, "frames", 0, 0, MAX_FRAMES);
        cue.loops = integer(sounds[i], ws, "loops", 1, 1, 1000000);
        c->sounds.push_back(cue);
      }
      // Comes after the placements are read, since their symbols must already be measured.
      bound(name, *c, clipExtent(*c), w + ".placements");
      return c;
    }
    if (type == "button") {
      auto b = std::make_shared<ButtonSymbol>();
      b->name = name;
      // A state is read as a one-frame timeline, so "from" and "to" can only be 1.
      auto state = [&](const char* key, std::vector<Placement>& out) {
        const json& list = array(sym, w, key);
        for (std::size_t i = 0; i < list.size(); ++i)
          out.push_back(placement(list[i], at(w + "." + key, i), 1));
      };
      state("up", b->up);
      state("over", b->over);
      state("down", b->down);
      state("hit", b->hit);
      // The button falls back to the up look when over, down or hit is missing, so this is the one
      // it cannot do without.
      if (b->up.empty()) fail(w + ".up", "a button needs an up look");
      bound(name, *b, buttonExtent(*b), w);
      return b;
    }
    if (type == "text") {
      auto t = std::make_shared<TextSymbol>();
      t->name = name;
      t->width = number(sym, w, "width", 100, 0, 100000);
      t->height = number(sym, w, "height", 20, 0, 100000);
      t->wordWrap = flag(sym, w, "wordWrap", false);
      // When both "html" and "text" are given, "html" is used and "text" is not read.
      t->html = sym.contains("html");
      t->text = t->html ? text(sym, w, "html", "") : text(sym, w, "text", "");
      TextFormat& f = *t->format;
      // Only the keys present are written, so the rest of the format keeps the values TextFormat
      // starts with. The defaults passed in these calls therefore never take effect.
      if (sym.contains("font")) f.font = text(sym, w, "font", "");
      if (sym.contains("size")) f.size = number(sym, w, "size", 12, 1, 1000);
      if (sym.contains("color")) f.color = color(sym, w, "color", 0);
      if (sym.contains("bold")) f.bold = flag(sym, w, "bold", false);
      if (sym.contains("italic")) f.italic = flag(sym, w, "italic", false);
      if (sym.contains("letterSpacing")) f.letterSpacing = number(sym, w, "letterSpacing", 0, -100, 100);
      if (sym.contains("leading")) f.leading = number(sym, w, "leading", 0, -100, 1000);
      if (sym.contains("align")) {
        const std::string a = text(sym, w, "align", "left");
        if (a == "left") f.align = TextAlign::Left;
        else if (a == "center") f.align = TextAlign::Center;
        else if (a == "right") f.align = TextAlign::Right;
        else if (a == "justify") f.align = TextAlign::Justify;
        else fail(w + ".align", "left, center, right or justify");
      }
      return t;
    }
    if (type == "bitmap") {
      auto b = std::make_shared<BitmapSymbol>();
      b->name = name;
      b->smoothing = flag(sym, w, "smoothing", true);
      const std::vector<std::uint8_t> bytes = readFile(sym, w);
      std::string why;
      // Pictures are decoded while the movie is read, so a broken PNG fails the whole file here.
      // The instances then share the decoded data.
      b->data = BitmapData::fromPng(bytes, &why);
      if (!b->data) fail(w + ".file", "\"" + text(sym, w, "file", "") + "\": " + why);
      return b;
    }
    if (type == "sound") {
      auto s = std::make_shared<SoundSymbol>();
      s->name = name;
      const std::string enc = text(sym, w, "encoding", "mp3");
      if (enc == "mp3") s->encoding = sound::Encoding::Mp3;
      else if (enc == "pcm") s->encoding = sound::Encoding::PcmFloatStereo;
      else fail(w + ".encoding", "\"mp3\" or \"pcm\"");
      // Sound bytes are only stored here. They go to makeSound() on first use, so a sound that
      // cannot be played does not stop the movie from loading.
      s->bytes = readFile(sym, w);
      return s;
    }
    fail(w + ".type", "unknown symbol type \"" + type + "\" (shape, clip, button, text, bitmap or sound)");
  }
};

}  // namespace

// Judges the text of the path alone and does not look at the disk. "img/a.png" passes; "/a.png",
// "img//a.png", "img/../a.png" and a path with a backslash, a colon or a zero byte do not.
bool isSafeRelativePath(std::string_view path) {
  if (path.empty() || path.size() > 1024) return false;
  if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The test is <= so that a trailing slash is noticed: after "img/" the start equals the size,
  // and the empty last part is refused. For "img" the start moves past the size and the loop ends.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

FileReader folderReader(std::string directory) {
  return [dir = std::move(directory)](const std::string& path) -> files::Read {
    // Checked here as well, because the reader may be called by code that has not looked at the
    // path.
    if (!isSafeRelativePath(path))
      return files::Read::refused(files::Fault::Outside,
                                  "\"" + path + "\": not a relative path inside " + dir);
    return files::readBeneath(dir, path, files::capFor(path));
  };
}

SymbolPtr MovieLibrary::symbol(std::string_view name) const {
  auto it = symbols.find(name);
  return it == symbols.end() ? nullptr : it->second;
}

// Gives null for an unknown name, and also for a sound symbol, which has nothing to display.
DisplayObjectPtr MovieLibrary::instantiate(std::string_view name) const {
  const SymbolPtr s = symbol(name);
  return s ? s->instantiate() : nullptr;
}

// Returns either a library or an error text. Standard exceptions thrown while reading are caught
// here, so callers test the result and need no handler for them.
MovieResult parseMovie(std::span<const std::uint8_t> bytes, const std::string& file,
                       const FileReader& reader) {
  MovieResult r;
  try {
    if (bytes.empty()) fail("movie", "the file is empty");
    if (bytes.size() > MAX_MOVIE_BYTES) fail("movie", "the file is larger than 64 MiB");
    json root;
    try {
      root = json::parse(bytes.begin(), bytes.end());
    } catch (const json::parse_error& e) {
      // The parser's own message is replaced by the byte position, and as a MovieError it takes
      // the same way out as the other faults.
      fail("movie", "not valid JSON (near byte " + std::to_string(e.byte) + ")");
    }
    if (!root.is_object()) fail("movie", "the file holds no movie object");
    if (text(root, "movie", "format", "") != "zm-movie") fail("format", "this is not a movie file (format \"zm-movie\" expected)");
    const int version = integer(root, "movie", "version", 1, 0, 1000000);
    if (version != 1) fail("version", "version " + std::to_string(version) + " is not known (1 is)");
    auto syms = root.find("symbols");
    if (syms == root.end() || !syms->is_object()) fail("symbols", "a \"symbols\" object is needed");
    // The parser keeps pointers to reader and into root; both live until it is done.
    Parser p{file, &reader, &*syms, {}, {}};
    auto lib = std::make_shared<MovieLibrary>();
    lib->file = file;
    // Symbols that the main clip never places are read too, so a fault in one of them fails the
    // file.
    for (auto it = syms->begin(); it != syms->end(); ++it) p.get(it.key(), "symbols");
    lib->symbols = p.done;
    const std::string mainName = text(root, "movie", "main", "", true);
    lib->main = std::dynamic_pointer_cast<const ClipSymbol>(lib->symbol(mainName));
    // An unknown name and a symbol of another type both arrive here as null and share the message.
    if (!lib->main) fail("main", "\"" + mainName + "\" is not a clip of this movie");
    r.library = std::move(lib);
  } catch (const MovieError& e) {
    r.error = file + ": " + e.what();
  } catch (const std::exception& e) {
    r.error = file + ": cannot be read (" + e.what() + ")";
  }
  return r;
}

// ---- Loader ----

Loader::Loader() = default;

std::shared_ptr<Loader> Loader::create() { return std::shared_ptr<Loader>(new Loader()); }

void Loader::loadBytes(std::vector<std::uint8_t> bytes, std::string file, FileReader reader) {
  // Comes first because it renews pending_, to which the new callback is bound below. The previous
  // content is gone from here on, even if the new bytes turn out to be unusable.
  unloadAndStop();
  file_ = std::move(file);
  loading_ = true;
  error_.clear();
  // Held weakly, so a waiting load does not keep the loader alive. If the loader is gone by then,
  // the callback does nothing.
  std::weak_ptr<Loader> weak = weak_from_this();
  // Later: the timer step of the next frame.
  setTimeout(0, pending_.bind([weak, b = std::move(bytes), r = std::move(reader)]() mutable {
    if (auto self = weak.lock()) self->finish(std::move(b), std::move(r));
  }));
}

void Loader::finish(std::vector<std::uint8_t> bytes, FileReader reader) {
  loading_ = false;
  static const std::uint8_t pngSig[4] = {0x89, 'P', 'N', 'G'};
  // The first bytes decide, not the file's name. Anything else goes to parseMovie(), and so does
  // input shorter than four bytes, which the size test keeps std::equal from reading past.
  const bool png = bytes.size() >= 4 && std::equal(pngSig, pngSig + 4, bytes.begin());
  if (png) {
    std::string why;
    bitmap_ = BitmapData::fromPng(bytes, &why);
    if (!bitmap_) error_ = file_ + ": " + why;
  } else {
    MovieResult r = parseMovie(bytes, file_, reader);
    library_ = std::move(r.library);
    error_ = std::move(r.error);
  }
  if (!error_.empty()) {
    trace("[Loader.load]", error_);
    // A handler may drop the last reference to the loader, so one is held until the dispatch is
    // over.
    auto keep = shared_from_this();
    onError.dispatch(error_);
    return;
  }
  content_ = Sprite::create();
  content_->setName("root");
  if (bitmap_)
    content_->addChild(Bitmap::create(bitmap_, true));
  else
    content_->addChild(library_->main->instantiate());
  // Set before the dispatch, so handlers find the loader already in its loaded state with the
  // content in place.
  loaded_ = true;
  auto keep = shared_from_this();
  onComplete.dispatch();
}

// Gives null before loading is done and also for a picture, whose first child is a Bitmap and not
// a clip.
std::shared_ptr<MovieClip> Loader::mainClip() const {
  if (!content_) return nullptr;
  return std::dynamic_pointer_cast<MovieClip>(content_->getChildAt(0));
}

namespace {
void stopEverything(DisplayObject& o) {
  if (o.kind() == DisplayObject::Kind::MovieClip) {
    auto& c = static_cast<MovieClip&>(o);
    // stop() ends the stream of a playing clip; stopSounds() then also ends event sounds, which do
    // not depend on the playhead.
    c.stop();
    c.stopSounds();
  }
  // These kinds have no children, and the cast below is valid only for containers. A new kind
  // without children has to be added here.
  if (o.kind() == DisplayObject::Kind::Shape || o.kind() == DisplayObject::Kind::Bitmap ||
      o.kind() == DisplayObject::Kind::Text)
    return;
  for (const auto& c : static_cast<DisplayObjectContainer&>(o).children()) stopEverything(*c);
}
}  // namespace

// Leaves the loader empty, and can be called when nothing was loaded. error_ and file_ are kept;
// loadBytes() resets them.
void Loader::unloadAndStop() {
  pending_.renew();
  loading_ = false;
  if (content_) {
    // Must come before removeChildren(), since the walk reaches the clips through the children.
    stopEverything(*content_);
    content_->removeChildren();
    if (auto p = content_->parentShared()) p->removeChild(content_);
  }
  content_.reset();
  library_.reset();
  bitmap_.reset();
  loaded_ = false;
}

// ---- the built-in movie ----

const MovieLibrary& builtinMovie() {
  // Built on the first call and kept until the program ends. If it cannot be parsed, the error is
  // traced once and an empty library stands in, so lookups give null.
  static const std::shared_ptr<MovieLibrary> lib = [] {
    const std::string_view j = builtinMovieJson();
    // The reader is empty, so a bitmap or sound symbol, which needs a file, would make the
    // built-in movie fail to parse.
    MovieResult r = parseMovie({reinterpret_cast<const std::uint8_t*>(j.data()), j.size()}, "built-in movie", {});
    if (!r.library) {
      trace("[builtinMovie]", r.error);
      return std::make_shared<MovieLibrary>();
    }
    return r.library;
  }();
  return *lib;
}

DisplayObjectPtr instantiateBuiltin(std::string_view name) {
  auto o = builtinMovie().instantiate(name);
  if (!o) trace("[instantiateBuiltin] no built-in symbol", name);
  return o;
}

}  // namespace rt::display
