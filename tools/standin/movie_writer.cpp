#include "tools/standin/movie_writer.h"

#include <algorithm>

namespace standin {

using Json = nlohmann::ordered_json;

MovieWriter::MovieWriter(std::string mainSymbol) : main_(std::move(mainSymbol)) {}

Json MovieWriter::shapeJson(const ShapeItem& item) {
  Json j;
  auto paint = [&j](const std::string& fill, double fillAlpha, double line, const std::string& lineColor) {
    j["fill"] = fill;
    if (fillAlpha != 1) j["fillAlpha"] = fillAlpha;
    if (line > 0) {
      j["line"] = line;
      j["lineColor"] = lineColor;
    }
  };
  if (const auto* r = std::get_if<Rect>(&item)) {
    j = {{"kind", "rect"}, {"x", r->x}, {"y", r->y}, {"width", r->width}, {"height", r->height}};
    if (r->corner > 0) j["corner"] = r->corner;
    paint(r->fill, r->fillAlpha, r->line, r->lineColor);
  } else if (const auto* c = std::get_if<Circle>(&item)) {
    j = {{"kind", "circle"}, {"x", c->x}, {"y", c->y}, {"radius", c->radius}};
    paint(c->fill, 1, c->line, c->lineColor);
  }
  return j;
}

Json MovieWriter::placementJson(const Placement& p) {
  Json j{{"symbol", p.symbol}};
  if (!p.name.empty()) j["name"] = p.name;
  if (p.depth != 0) j["depth"] = p.depth;
  if (p.from != 0) j["from"] = p.from;
  if (p.to != 0) j["to"] = p.to;
  if (p.x != 0) j["x"] = p.x;
  if (p.y != 0) j["y"] = p.y;
  if (p.scaleX != 1) j["scaleX"] = p.scaleX;
  if (p.scaleY != 1) j["scaleY"] = p.scaleY;
  if (p.alpha != 1) j["alpha"] = p.alpha;
  return j;
}

MovieWriter& MovieWriter::shape(const std::string& name, const std::vector<ShapeItem>& items) {
  Json list = Json::array();
  for (const auto& item : items) list.push_back(shapeJson(item));
  symbols_[name] = {{"type", "shape"}, {"shapes", std::move(list)}};
  return *this;
}

MovieWriter& MovieWriter::text(const std::string& name, const TextSpec& spec) {
  Json j{{"type", "text"}, {"width", spec.width}, {"height", spec.height}};
  if (!spec.html.empty()) {
    j["html"] = spec.html;
  } else if (!spec.text.empty()) {
    j["text"] = spec.text;
  }
  if (spec.wordWrap) j["wordWrap"] = true;
  j["size"] = spec.size;
  j["color"] = spec.color;
  if (spec.bold) j["bold"] = true;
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
  if (!spec.placements.empty()) {
    Json list = Json::array();
    for (const auto& p : spec.placements) list.push_back(placementJson(p));
    j["placements"] = std::move(list);
  }
  symbols_[name] = std::move(j);
  return *this;
}

MovieWriter& MovieWriter::button(const std::string& name, const std::vector<Placement>& up,
                                 const std::vector<Placement>& over, const std::vector<Placement>& down) {
  auto looks = [](const std::vector<Placement>& list) {
    Json j = Json::array();
    for (const auto& p : list) j.push_back(placementJson(p));
    return j;
  };
  Json j{{"type", "button"}, {"up", looks(up)}};
  if (!over.empty()) j["over"] = looks(over);
  if (!down.empty()) j["down"] = looks(down);
  symbols_[name] = std::move(j);
  return *this;
}

MovieWriter& MovieWriter::plateButton(const std::string& name, double width, double height,
                                      const std::string& colour, const std::string& label) {
  shape(name + "Plate", {Rect(0, 0, width, height, colour).rounded(std::min(width, height) / 6)});
  const double size = 26;
  text(name + "Label",
       TextSpec(width, size * 1.5).plain(label).sized(size).coloured("#ffffff").boldFace().aligned("center"));
  clip(name, ClipSpec()
                 .place(Placement(name + "Plate"))
                 .place(Placement(name + "Label").onDepth(1).at(0, (height - size * 1.3) / 2)));
  return *this;
}

std::string MovieWriter::json() const {
  const Json movie{{"format", "zm-movie"}, {"version", 1}, {"main", main_}, {"symbols", symbols_}};
  return movie.dump(1) + "\n";
}

}  // namespace standin
