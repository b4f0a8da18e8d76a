/*
 * Turns the specs for shapes, texts, clips, buttons and sounds into JSON objects and collects them
 * by name into one movie. Each adding method converts its spec at once and stores the result in
 * symbols_, so later changes to the spec have no effect, and adding a name again replaces the
 * earlier symbol. The helpers above the class methods do the conversion, mostly leaving out fields
 * that hold their default. Only json() turns the collection into text, and it can be called at any
 * point.
 */
#include "tools/standin/movie_writer.h"

#include <algorithm>

namespace standin {

namespace {

using Json = nlohmann::ordered_json;

// An empty fill drops its alpha too, and a line of zero or less drops its colour, so a shape with
// neither gets no paint fields.
void paintInto(Json& j, const Paint& p) {
  if (!p.fill.empty()) {
    j["fill"] = p.fill;
    if (p.fillAlpha != 1) j["fillAlpha"] = p.fillAlpha;
  }
  if (p.line > 0) {
    j["line"] = p.line;
    j["lineColor"] = p.lineColor;
  }
}

Json shapeJson(const ShapeItem& item) {
  Json j;
  std::visit(
      [&j](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, Rect>) {
          j = {{"kind", "rect"}, {"x", s.x}, {"y", s.y}, {"width", s.width}, {"height", s.height}};
          if (s.corner > 0) j["corner"] = s.corner;
        } else if constexpr (std::is_same_v<S, Circle>) {
          j = {{"kind", "circle"}, {"x", s.x}, {"y", s.y}, {"radius", s.radius}};
        } else if constexpr (std::is_same_v<S, Ellipse>) {
          j = {{"kind", "ellipse"}, {"x", s.x}, {"y", s.y}, {"width", s.width}, {"height", s.height}};
        } else {
          Json d = Json::array();
          // The first point becomes a move and the others become lines from it: (0,0), (10,0),
          // (10,5) give M, L, L, and a closed path adds Z.
          for (std::size_t i = 0; i < s.points.size(); ++i) {
            d.push_back({i == 0 ? "M" : "L", s.points[i].first, s.points[i].second});
          }
          if (s.closed) d.push_back({"Z"});
          j = {{"kind", "path"}, {"d", std::move(d)}};
        }
        // Paint has to come after the branches: each of them assigns j as a whole, which would
        // throw away fields set before.
        paintInto(j, s.paint);
      },
      item);
  return j;
}

Json keyJson(const Key& k) {
  Json j{{"frame", k.frame}};
  // Only an unset field is left out. A key that sets x to 0 still writes it, unlike a placement,
  // since here 0 is a movement target and not a default.
  auto put = [&j](const char* field, const std::optional<double>& v) {
    if (v) j[field] = *v;
  };
  put("x", k.x);
  put("y", k.y);
  put("scaleX", k.scaleX);
  put("scaleY", k.scaleY);
  put("rotation", k.rotation);
  put("alpha", k.alpha);
  if (k.tween) j["tween"] = true;
  return j;
}

// A missing field stands for the default in Placement, so the values compared here must stay equal
// to the initialisers in that struct. Changing one alone would silently drop a value that matters.
Json placementJson(const Placement& p) {
  Json j{{"symbol", p.symbol}};
  if (!p.name.empty()) j["name"] = p.name;
  if (p.depth != 0) j["depth"] = p.depth;
  if (p.from != 0) j["from"] = p.from;
  if (p.to != 0) j["to"] = p.to;
  if (p.x != 0) j["x"] = p.x;
  if (p.y != 0) j["y"] = p.y;
  if (p.scaleX != 1) j["scaleX"] = p.scaleX;
  if (p.scaleY != 1) j["scaleY"] = p.scaleY;
  if (p.rotation != 0) j["rotation"] = p.rotation;
  if (p.alpha != 1) j["alpha"] = p.alpha;
  if (!p.visible) j["visible"] = false;
  if (!p.keys.empty()) {
    Json keys = Json::array();
    for (const Key& k : p.keys) keys.push_back(keyJson(k));
    j["keys"] = std::move(keys);
  }
  return j;
}

Json looksJson(const std::vector<Placement>& list) {
  Json j = Json::array();
  for (const auto& p : list) j.push_back(placementJson(p));
  return j;
}

}  // namespace

// Replaces any stops set earlier and reads the frame count at the time of the call: 3 frames give
// 1, 2, 3. A later change to frames is not followed.
ClipSpec& ClipSpec::stopsEverywhere() {
  stops.clear();
  for (int f = 1; f <= frames; ++f) stops.push_back(f);
  return *this;
}

MovieWriter::MovieWriter(std::string mainSymbol) : main_(std::move(mainSymbol)) {}

MovieWriter& MovieWriter::shape(const std::string& name, const std::vector<ShapeItem>& items) {
  Json list = Json::array();
  for (const auto& item : items) list.push_back(shapeJson(item));
  symbols_[name] = {{"type", "shape"}, {"shapes", std::move(list)}};
  return *this;
}

MovieWriter& MovieWriter::text(const std::string& name, const TextSpec& spec) {
  Json j{{"type", "text"}, {"width", spec.width}, {"height", spec.height}};
  // Html wins when both are set, and with neither the symbol is an empty field that still has its
  // size and colour.
  if (!spec.html.empty()) {
    j["html"] = spec.html;
  } else if (!spec.text.empty()) {
    j["text"] = spec.text;
  }
  if (spec.wordWrap) j["wordWrap"] = true;
  j["size"] = spec.size;
  j["color"] = spec.color;
  if (spec.bold) j["bold"] = true;
  if (spec.italic) j["italic"] = true;
  if (spec.align != "left") j["align"] = spec.align;
  symbols_[name] = std::move(j);
  return *this;
}

MovieWriter& MovieWriter::clip(const std::string& name, const ClipSpec& spec) {
  Json j{{"type", "clip"}};
  if (spec.frames != 1) j["frames"] = spec.frames;
  if (!spec.labels.empty()) {
    Json labels = Json::array();
    for (const auto& [label, frame] : spec.labels) labels.push_back({{"name", label}, {"frame", frame}});
    j["labels"] = std::move(labels);
  }
  if (!spec.stops.empty()) j["stops"] = spec.stops;
  if (!spec.placements.empty()) j["placements"] = looksJson(spec.placements);
  // A cue without sync is a stream, and one without frames lasts as long as the sound.
  if (!spec.sounds.empty()) {
    Json cues = Json::array();
    for (const SoundCue& c : spec.sounds) {
      Json cue{{"sound", c.sound}, {"frame", c.frame}};
      if (c.sync != "stream") cue["sync"] = c.sync;
      if (c.frames > 0) cue["frames"] = c.frames;
      cues.push_back(std::move(cue));
    }
    j["sounds"] = std::move(cues);
  }
  symbols_[name] = std::move(j);
  return *this;
}

MovieWriter& MovieWriter::button(const std::string& name, const std::vector<Placement>& up,
                                 const std::vector<Placement>& over, const std::vector<Placement>& down) {
  // The up look is written even when its list is empty; over and down appear only when they have
  // placements.
  Json j{{"type", "button"}, {"up", looksJson(up)}};
  if (!over.empty()) j["over"] = looksJson(over);
  if (!down.empty()) j["down"] = looksJson(down);
  symbols_[name] = std::move(j);
  return *this;
}

MovieWriter& MovieWriter::sound(const std::string& name, const std::string& file) {
  symbols_[name] = {{"type", "sound"}, {"file", file}};
  return *this;
}

MovieWriter& MovieWriter::plateButton(const std::string& name, double width, double height,
                                      const std::string& colour, const std::string& label) {
  // Takes the names with Plate and Label added, so the caller must not use those for other
  // symbols. A plate of 200 by 60 gets corners of 10.
  shape(name + "Plate", {Rect(0, 0, width, height, colour).rounded(std::min(width, height) / 6)});
  const double size = 26;
  text(name + "Label",
       TextSpec(width, size * 1.5).plain(label).sized(size).coloured("#ffffff").boldFace().aligned("center"));
  // The label starts at (height - 33.8) / 2, which is 13.1 on a plate 60 high.
  clip(name, ClipSpec()
                 .place(Placement(name + "Plate"))
                 .place(Placement(name + "Label").onDepth(1).at(0, (height - size * 1.3) / 2)));
  return *this;
}

std::string MovieWriter::json() const {
  const Json movie{{"format", "zm-movie"}, {"version", 1}, {"main", main_}, {"symbols", symbols_}};
  // Indents by one space. The library's dump throws when a string is not valid UTF-8, so names and
  // texts must be UTF-8 already.
  return movie.dump(1) + "\n";
}

}  // namespace standin
