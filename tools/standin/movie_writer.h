#pragma once
// MovieWriter: one vector movie file (docs/movie-format.md) built symbol by
// symbol, for the screens that draw on the vector list (menus, boxes,
// conversations).
//
//   standin::MovieWriter movie("DialogueBox");
//   movie.shape("Backing", {standin::Rect(-800, -600, 1600, 1200, "#000000").alpha(0.5)});
//   movie.plateButton("YesButton", 200, 60, "#3a2e28", "YES");
//   movie.text("Message", standin::TextSpec(560, 190).wrapped().sized(26));
//   movie.clip("DialogueBox", standin::ClipSpec(2).stopsAt({1, 2})
//       .place(standin::Placement("Backing"))
//       .place(standin::Placement("Message").named("message").onDepth(1).at(-280, -140))
//       .place(standin::Placement("YesButton").named("yesButton").onDepth(2).onFrames(1, 1).at(-250, 70)));
//   pack.write("movies/menus/DialogueBoxGraphic.json", movie.json());
//
// Symbols are kept in the order they are added; a placement names a symbol
// added before or after it. Nothing is checked here: the pack's tests read
// every movie back with the game's own reader, which checks everything.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace standin {

// Shapes, in the units of the symbol.
struct Rect {
  Rect(double x_, double y_, double width_, double height_, std::string fill_)
      : x(x_), y(y_), width(width_), height(height_), fill(std::move(fill_)) {}
  Rect& alpha(double a) { return fillAlpha = a, *this; }
  Rect& rounded(double radius) { return corner = radius, *this; }
  Rect& outlined(double thickness, std::string colour) {
    line = thickness;
    lineColor = std::move(colour);
    return *this;
  }
  double x, y, width, height;
  std::string fill;
  double fillAlpha = 1;
  double corner = 0;
  double line = 0;  // 0: no outline
  std::string lineColor = "#000000";
};
struct Circle {
  Circle(double x_, double y_, double radius_, std::string fill_)
      : x(x_), y(y_), radius(radius_), fill(std::move(fill_)) {}
  Circle& outlined(double thickness, std::string colour) {
    line = thickness;
    lineColor = std::move(colour);
    return *this;
  }
  double x, y, radius;  // the centre
  std::string fill;
  double line = 0;
  std::string lineColor = "#000000";
};
using ShapeItem = std::variant<Rect, Circle>;

// A text field of w × h; plain text unless html is set.
struct TextSpec {
  TextSpec(double width_, double height_) : width(width_), height(height_) {}
  TextSpec& plain(std::string t) { return text = std::move(t), *this; }
  TextSpec& withHtml(std::string h) { return html = std::move(h), *this; }
  TextSpec& wrapped() { return wordWrap = true, *this; }
  TextSpec& sized(double px) { return size = px, *this; }
  TextSpec& coloured(std::string c) { return color = std::move(c), *this; }
  TextSpec& boldFace() { return bold = true, *this; }
  TextSpec& aligned(std::string a) { return align = std::move(a), *this; }
  double width, height;
  std::string html, text;
  bool wordWrap = false;
  double size = 12;
  std::string color = "#000000";
  bool bold = false;
  std::string align = "left";
};

// One child of a clip over its frames.
struct Placement {
  explicit Placement(std::string symbol_) : symbol(std::move(symbol_)) {}
  Placement& named(std::string n) { return name = std::move(n), *this; }
  Placement& onDepth(int d) { return depth = d, *this; }
  Placement& onFrames(int first, int last) {
    from = first;
    to = last;
    return *this;
  }
  Placement& at(double px, double py) {
    x = px;
    y = py;
    return *this;
  }
  Placement& scaled(double sx, double sy) {
    scaleX = sx;
    scaleY = sy;
    return *this;
  }
  Placement& withAlpha(double a) { return alpha = a, *this; }
  std::string symbol;
  std::string name;
  int depth = 0;
  int from = 0, to = 0;  // 0: the clip's first and last frame
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double alpha = 1;
};

struct ClipSpec {
  explicit ClipSpec(int frames_ = 1) : frames(frames_) {}
  ClipSpec& label(std::string name, int frame) { return labels.emplace_back(std::move(name), frame), *this; }
  ClipSpec& stopsAt(std::vector<int> frameNumbers) { return stops = std::move(frameNumbers), *this; }
  ClipSpec& place(Placement p) { return placements.push_back(std::move(p)), *this; }
  int frames;
  std::vector<std::pair<std::string, int>> labels;
  std::vector<int> stops;
  std::vector<Placement> placements;
};

class MovieWriter {
 public:
  explicit MovieWriter(std::string mainSymbol);

  MovieWriter& shape(const std::string& name, const std::vector<ShapeItem>& items);
  MovieWriter& text(const std::string& name, const TextSpec& spec);
  MovieWriter& clip(const std::string& name, const ClipSpec& spec);
  // A button of placements for its looks; no over or down keeps the up look.
  MovieWriter& button(const std::string& name, const std::vector<Placement>& up,
                      const std::vector<Placement>& over = {}, const std::vector<Placement>& down = {});

  // A clip of one frame: a rounded plate of w × h from its origin and a
  // label centred on it (white, 26 units high). The usual button of these
  // movies: a clip named in its parent, listened to for clicks.
  MovieWriter& plateButton(const std::string& name, double width, double height, const std::string& colour,
                           const std::string& label);

  const std::string& mainSymbol() const { return main_; }
  // The movie file, as UTF-8 JSON text.
  std::string json() const;

 private:
  static nlohmann::ordered_json placementJson(const Placement& p);
  static nlohmann::ordered_json shapeJson(const ShapeItem& item);

  std::string main_;
  nlohmann::ordered_json symbols_ = nlohmann::ordered_json::object();
};

}  // namespace standin
