#pragma once
// MovieWriter: one vector movie file (docs/movie-format.md) built symbol by
// symbol, for the screens that draw on the vector list (menus, boxes,
// conversations): shapes, texts, clips with their labels, stops,
// placements, movement keys and sound cues, buttons, sounds.
//
//   standin::MovieWriter movie("Box");
//   movie.shape("Plate", {standin::Rect(-400, 80, 800, 240, "#fffaf0").rounded(18)});
//   movie.text("Page1", standin::TextSpec(760, 60).plain("Area A Dock, page 1").sized(24));
//   movie.sound("Line1", "voices/sally/20.mp3");
//   movie.clip("Box", standin::ClipSpec(2).stopsAt({1, 2})
//       .place(standin::Placement("Plate"))
//       .place(standin::Placement("Page1").named("text").onDepth(1).onFrames(1, 1).at(-380, 100))
//       .cue(standin::SoundCue("Line1").atFrame(1).lasting(60)));
//   pack.write("movies/centralboxes/CentralBoxAreaA.json", movie.json());
//
// Symbols keep the order they are added in; a placement may name a symbol
// added before or after it. Nothing is checked here: the pack's tests read
// every movie back with the game's own reader, which checks everything.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace standin {

// How a shape is painted: a fill unless `fill` is empty, a line when
// `line` > 0.
struct Paint {
  std::string fill;
  double fillAlpha = 1;
  double line = 0;
  std::string lineColor = "#000000";
};

template <typename Self>
struct Painted {
  Paint paint;
  Self& alpha(double a) { return paint.fillAlpha = a, self(); }
  Self& outlined(double thickness, std::string colour) {
    paint.line = thickness;
    paint.lineColor = std::move(colour);
    return self();
  }
  Self& unfilled() { return paint.fill.clear(), self(); }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// Shapes, in the units of the symbol that holds them.
struct Rect : Painted<Rect> {
  Rect(double x_, double y_, double width_, double height_, std::string fill_)
      : x(x_), y(y_), width(width_), height(height_) {
    paint.fill = std::move(fill_);
  }
  Rect& rounded(double radius) { return corner = radius, *this; }
  double x, y, width, height;
  double corner = 0;
};
struct Circle : Painted<Circle> {
  Circle(double x_, double y_, double radius_, std::string fill_) : x(x_), y(y_), radius(radius_) {
    paint.fill = std::move(fill_);
  }
  double x, y, radius;  // the centre
};
struct Ellipse : Painted<Ellipse> {
  Ellipse(double x_, double y_, double width_, double height_, std::string fill_)
      : x(x_), y(y_), width(width_), height(height_) {
    paint.fill = std::move(fill_);
  }
  double x, y, width, height;  // the bounding box
};
// A polygon or an open line through points (closed unless open()).
struct Path : Painted<Path> {
  Path(std::vector<std::pair<double, double>> points_, std::string fill_) : points(std::move(points_)) {
    paint.fill = std::move(fill_);
  }
  Path& open() { return closed = false, *this; }
  std::vector<std::pair<double, double>> points;
  bool closed = true;
};
using ShapeItem = std::variant<Rect, Circle, Ellipse, Path>;

// A text field of w × h; plain text unless html is set.
struct TextSpec {
  TextSpec(double width_, double height_) : width(width_), height(height_) {}
  TextSpec& plain(std::string t) { return text = std::move(t), *this; }
  TextSpec& withHtml(std::string h) { return html = std::move(h), *this; }
  TextSpec& wrapped() { return wordWrap = true, *this; }
  TextSpec& sized(double px) { return size = px, *this; }
  TextSpec& coloured(std::string c) { return color = std::move(c), *this; }
  TextSpec& boldFace() { return bold = true, *this; }
  TextSpec& italicFace() { return italic = true, *this; }
  TextSpec& aligned(std::string a) { return align = std::move(a), *this; }
  double width, height;
  std::string html, text;
  bool wordWrap = false;
  double size = 12;
  std::string color = "#000000";
  bool bold = false, italic = false;
  std::string align = "left";
};

// A movement key of a placement: the fields it sets, from its frame on.
struct Key {
  explicit Key(int frame_) : frame(frame_) {}
  Key& at(double px, double py) {
    x = px;
    y = py;
    return *this;
  }
  Key& scaled(double s) {
    scaleX = scaleY = s;
    return *this;
  }
  Key& turned(double degrees) { return rotation = degrees, *this; }
  Key& withAlpha(double a) { return alpha = a, *this; }
  Key& tweened() { return tween = true, *this; }
  int frame;
  std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
  bool tween = false;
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
  Placement& turned(double degrees) { return rotation = degrees, *this; }
  Placement& withAlpha(double a) { return alpha = a, *this; }
  Placement& hidden() { return visible = false, *this; }
  Placement& keyed(Key k) { return keys.push_back(std::move(k)), *this; }
  std::string symbol;
  std::string name;
  int depth = 0;
  int from = 0, to = 0;  // 0: the clip's first and last frame
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;
  double alpha = 1;
  bool visible = true;
  std::vector<Key> keys;
};

// A sound of the clip's timeline: a stream follows the playhead from its
// frame for `frames` frames (0: the sound's length).
struct SoundCue {
  explicit SoundCue(std::string sound_) : sound(std::move(sound_)) {}
  SoundCue& atFrame(int f) { return frame = f, *this; }
  SoundCue& lasting(int n) { return frames = n, *this; }
  SoundCue& asEvent() { return sync = "event", *this; }
  std::string sound;
  int frame = 1;
  int frames = 0;
  std::string sync = "stream";
};

struct ClipSpec {
  explicit ClipSpec(int frames_ = 1) : frames(frames_) {}
  ClipSpec& label(std::string name, int frame) { return labels.emplace_back(std::move(name), frame), *this; }
  ClipSpec& stopsAt(std::vector<int> frameNumbers) { return stops = std::move(frameNumbers), *this; }
  // A stop on every frame: a clip that shows one frame per state.
  ClipSpec& stopsEverywhere();
  ClipSpec& place(Placement p) { return placements.push_back(std::move(p)), *this; }
  ClipSpec& cue(SoundCue c) { return sounds.push_back(std::move(c)), *this; }
  int frames;
  std::vector<std::pair<std::string, int>> labels;
  std::vector<int> stops;
  std::vector<Placement> placements;
  std::vector<SoundCue> sounds;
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
  // An MP3 file, by its path from the movie's folder.
  MovieWriter& sound(const std::string& name, const std::string& file);

  // A clip of one frame: a rounded plate of w × h from its origin and a
  // label centred on it (white, 26 units high). The usual button of these
  // movies: a clip named in its parent, listened to for clicks.
  MovieWriter& plateButton(const std::string& name, double width, double height, const std::string& colour,
                           const std::string& label);

  bool has(const std::string& name) const { return symbols_.contains(name); }
  const std::string& mainSymbol() const { return main_; }
  // The movie file, as UTF-8 JSON text.
  std::string json() const;

 private:
  std::string main_;
  nlohmann::ordered_json symbols_ = nlohmann::ordered_json::object();
};

}  // namespace standin
