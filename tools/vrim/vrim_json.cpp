/*
 * Converts Vrim clips from and to their JSON description. Reading goes from fromJson() through
 * clipOf() to timelines, frames and layers; each step passes down a `where` path, so that the
 * DescriptionError that ends a bad read names its place. Once a clip's parts are built,
 * ImageCounter works out the `maxImages` that the description left open. Writing goes from
 * toJson() to printJson(). Null frames and layers stay null both ways, because their position in
 * the list carries meaning.
 */
#include "tools/vrim/vrim_json.h"

#include <algorithm>
#include <map>
#include <set>

#include "library/vrim/player/vrim_player.h"

namespace vrimtool {

namespace {

// Descriptions are read as plain JSON objects (looked up by key in
// logarithmic time: a timeline may hold 100 000 labels) and written in the
// order the description gives.
using In = nlohmann::json;
using Json = nlohmann::ordered_json;

// Never returns, so the readers can use it as a plain check and go on below it with a value known
// to be good.
[[noreturn]] void fault(const std::string& where, const std::string& what) {
  throw DescriptionError(where + ": " + what);
}

// Stops at a key it doesn't know, so that a misspelt optional key is reported and not silently
// replaced by a default. Callers make sure first that `j` is an object.
void onlyKeys(const In& j, const std::string& where, std::initializer_list<const char*> keys) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
      fault(where, "unknown key \"" + it.key() + "\"");
    }
  }
}

std::int32_t intOf(const In& j, const std::string& where) {
  // The range is tested in 64 bits before narrowing, so a number too large is refused and not cut
  // down. A number written with a fraction is refused too, even 3.0.
  if (!j.is_number_integer() || j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX) {
    fault(where, "needs a whole number of 32 bits");
  }
  return j.get<std::int32_t>();
}

double numberOf(const In& j, const std::string& where) {
  if (!j.is_number()) fault(where, "needs a number");
  return j.get<double>();
}

rt::Matrix matrixOf(const In& j, const std::string& where) {
  if (!j.is_array() || j.size() != 6) fault(where, "needs six numbers [a, b, c, d, tx, ty]");
  return {numberOf(j[0], where), numberOf(j[1], where), numberOf(j[2], where),
          numberOf(j[3], where), numberOf(j[4], where), numberOf(j[5], where)};
}

std::string textOf(const In& j, const std::string& where) {
  if (!j.is_string()) fault(where, "needs text");
  return j.get<std::string>();
}

// The JSON key for a layer type, used by both reader and writer. Null means a type without a key,
// which is then described by "type" and "id".
const char* kindKey(std::int32_t type) {
  switch (type) {
    case VrimLayer::IMAGE:
      return "image";
    case VrimLayer::TIMELINE:
      return "timeline";
    case VrimLayer::BUTTON:
      return "button";
    default:
      return nullptr;
  }
}

std::shared_ptr<VrimLayer> layerOf(const In& j, const std::string& where) {
  // A null layer is kept as an empty place, so the layers after it keep their index.
  if (j.is_null()) return nullptr;
  if (!j.is_object()) fault(where, "a layer is an object");
  onlyKeys(j, where, {"image", "timeline", "button", "type", "id", "name", "matrix", "pivot", "referencable"});
  auto l = std::make_shared<VrimLayer>();
  // Counts the ways the layer says what it shows; exactly one is allowed. "image" together with
  // "button", or with "type", makes two and is refused, where otherwise the later one would win
  // unnoticed.
  int kinds = 0;
  for (std::int32_t type : {VrimLayer::IMAGE, VrimLayer::TIMELINE, VrimLayer::BUTTON}) {
    if (j.contains(kindKey(type))) {
      l->type = type;
      l->libraryID = intOf(j[kindKey(type)], where + "." + kindKey(type));
      ++kinds;
    }
  }
  // The raw form takes any type number, which lets a layer of a type without a key survive a dump
  // and a pack. Without "id" the library id is 0.
  if (j.contains("type")) {
    l->type = intOf(j["type"], where + ".type");
    l->libraryID = j.contains("id") ? intOf(j["id"], where + ".id") : 0;
    ++kinds;
  }
  if (kinds != 1) fault(where, "give one of \"image\", \"timeline\", \"button\" (or \"type\" and \"id\")");
  if (j.contains("name")) l->instanceName = textOf(j["name"], where + ".name");
  if (j.contains("matrix")) l->matrix = matrixOf(j["matrix"], where + ".matrix");
  if (j.contains("pivot")) {
    const In& p = j["pivot"];
    if (!p.is_array() || p.size() != 2) fault(where + ".pivot", "needs two numbers [x, y]");
    l->pivotX = numberOf(p[0], where + ".pivot");
    l->pivotY = numberOf(p[1], where + ".pivot");
  }
  if (j.contains("referencable")) {
    if (!j["referencable"].is_boolean()) fault(where + ".referencable", "needs true or false");
    l->referencable = j["referencable"].get<bool>();
  }
  return l;
}

std::shared_ptr<VrimTimeline> timelineOf(const In& j, const std::string& where) {
  if (!j.is_object()) fault(where, "a timeline is an object");
  onlyKeys(j, where, {"frames", "framesNum", "maxImages", "labels"});
  auto t = std::make_shared<VrimTimeline>();
  t->frames.push_back(nullptr);  // slot 0 holds no frame
  if (j.contains("frames")) {
    const In& frames = j["frames"];
    if (!frames.is_array()) fault(where + ".frames", "needs a list of frames (frame 1 first)");
    for (std::size_t f = 0; f < frames.size(); ++f) {
      // The path uses the JSON index, one less than the frame number: a fault at frames[0] is
      // about frame 1.
      const std::string at = where + ".frames[" + std::to_string(f) + "]";
      const In& fj = frames[f];
      if (fj.is_null()) {
        // A null frame still takes its slot; dropping it would renumber the frames that follow and
        // leave labels pointing at the wrong ones.
        t->frames.push_back(nullptr);
        continue;
      }
      if (!fj.is_object()) fault(at, "a frame is an object or null");
      onlyKeys(fj, at, {"layers", "layersNum"});
      auto frame = std::make_shared<VrimFrame>();
      if (fj.contains("layers")) {
        const In& layers = fj["layers"];
        if (!layers.is_array()) fault(at + ".layers", "needs a list of layers");
        for (std::size_t l = 0; l < layers.size(); ++l) {
          frame->layers.push_back(layerOf(layers[l], at + ".layers[" + std::to_string(l) + "]"));
        }
      }
      // The count may be given apart from the list, so that a file whose two values differ can be
      // described. Otherwise it is the list's length.
      frame->layersNum = fj.contains("layersNum") ? intOf(fj["layersNum"], at + ".layersNum")
                                                  : static_cast<std::int32_t>(frame->layers.size());
      t->frames.push_back(frame);
    }
  }
  // Slot 0 is not counted: three described frames make a vector of four and a framesNum of 3.
  t->framesNum = j.contains("framesNum") ? intOf(j["framesNum"], where + ".framesNum")
                                         : static_cast<std::int32_t>(t->frames.size() - 1);
  // -1 stands for "not given". clipOf() replaces it with a computed count once all timelines have
  // been read, as a layer may place a timeline that comes later in the list.
  t->maxImages = j.contains("maxImages") ? intOf(j["maxImages"], where + ".maxImages") : -1;
  if (j.contains("labels")) {
    const In& labels = j["labels"];
    if (!labels.is_object()) fault(where + ".labels", "needs an object of label: frame number");
    for (auto it = labels.begin(); it != labels.end(); ++it) {
      t->frameLabels[it.key()] = intOf(it.value(), where + ".labels." + it.key());
    }
  }
  return t;
}

// The most images a timeline can draw in one frame: per frame, one for each
// image or button layer and the most of each nested timeline. Timelines nest
// at most as deep as the player draws them; counts stop growing past what
// a timeline may hold, so that nesting that doubles at each level cannot
// overflow.
class ImageCounter {
 public:
  static constexpr int kMaxLevels = VrimPlayer::kMaxDepth + 1;  // the player draws depths 0 to kMaxDepth
  // One past the largest count the field can hold. Adding two capped counts still fits easily in
  // 64 bits, so the sums below can be cut back to this value after the addition.
  static constexpr std::int64_t kTooMany = std::int64_t{INT32_MAX} + 1;

  explicit ImageCounter(const VrimClip& clip) : clip_(clip) {}

  // The count, or kTooMany for any count past INT32_MAX.
  std::int64_t count(std::size_t id) {
    // Remembered for the message when the walk goes too deep. Results in `done_` last from one
    // call to the next, so counting every timeline of a clip walks each of them once.
    root_ = id;
    return walk(id, 1).images;
  }

 private:
  struct Counted {
    std::int64_t images;
    int levels;  // of nesting, this timeline's own included
  };

  // Counts a timeline depth first, its nested timelines before itself. `level` is the depth on the
  // way down; the `levels` in the result is the depth found below.
  Counted walk(std::size_t id, int level) {
    const VrimTimeline& t = *clip_.timelineLibrary[id];
    // A given count is taken as it is and the timeline is not entered. That is why "maxImages"
    // lets a description pass the loop and depth checks: the walk ends here, with one level.
    if (t.maxImages >= 0) return {t.maxImages, 1};
    if (auto it = done_.find(id); it != done_.end()) return it->second;
    const std::string where = "timelines[" + std::to_string(id) + "]";
    // `walking_` holds the timelines between the root and this one, so meeting one again means a
    // loop. Placing the same timeline twice side by side is fine, because it is taken out again
    // when its count is done.
    if (!walking_.insert(id).second) fault(where, "places itself (give \"maxImages\" to allow it)");
    // Stops the recursion itself on a long chain that has no stored results yet.
    if (level > kMaxLevels) tooDeep(root_);
    Counted c{0, 1};
    for (const auto& frame : t.frames) {
      if (!frame) continue;
      std::int64_t n = 0;
      // Counts the layers in use: of five layers with a layersNum of 2, the first two. A negative
      // layersNum gives none, and one beyond the list stops at its end.
      const auto shown = std::min<std::size_t>(frame->layers.size(), static_cast<std::size_t>(std::max(frame->layersNum, 0)));
      for (std::size_t i = 0; i < shown; ++i) {
        const VrimLayer* l = frame->layers[i].get();
        if (!l) continue;
        // A layer naming a timeline that the library doesn't hold adds nothing to the count, and
        // is no fault.
        if (l->type == VrimLayer::TIMELINE && clip_.timelineAt(l->libraryID)) {
          const Counted inner = walk(static_cast<std::size_t>(l->libraryID), level + 1);
          n = std::min(n + inner.images, kTooMany);
          c.levels = std::max(c.levels, inner.levels + 1);
        } else if (l->type == VrimLayer::IMAGE || l->type == VrimLayer::BUTTON) {
          n = std::min(n + 1, kTooMany);
        }
      }
      // Frames are shown one at a time, so the largest counts, not the sum: frames of 3 and 5
      // images need 5.
      c.images = std::max(c.images, n);
    }
    // The check on the way down misses chains met through stored results. If each timeline places
    // the one before it and they are counted in order, `level` never passes 2, while `levels`
    // grows by one each time and is caught here.
    if (c.levels > kMaxLevels) tooDeep(id);
    walking_.erase(id);
    done_[id] = c;
    return c;
  }
  [[noreturn]] static void tooDeep(std::size_t id) {
    fault("timelines[" + std::to_string(id) + "]",
          "nests timelines more than " + std::to_string(kMaxLevels) +
              " levels deep, past what the player draws (give \"maxImages\" to allow it)");
  }

  // Held by reference, so the clip must outlive the counter. Its timelines must not change between
  // counts either, or the stored results go stale.
  const VrimClip& clip_;
  std::map<std::size_t, Counted> done_;
  std::set<std::size_t> walking_;
  std::size_t root_ = 0;  // where the walk began
};

// Null gives a null clip, which is how an area says that a member is empty. Everything else is a
// full clip or a fault.
std::shared_ptr<VrimClip> clipOf(const In& j, const std::string& where) {
  if (j.is_null()) return nullptr;
  if (!j.is_object()) fault(where, "a clip is an object");
  onlyKeys(j, where, {"main", "originalTransform", "trimImages", "timelines", "buttons"});
  auto clip = std::make_shared<VrimClip>();
  if (j.contains("main")) clip->mainTimelineLibraryID = intOf(j["main"], where + ".main");
  if (j.contains("originalTransform")) {
    clip->originalTransform = matrixOf(j["originalTransform"], where + ".originalTransform");
  }
  if (j.contains("trimImages")) {
    const In& names = j["trimImages"];
    if (!names.is_array()) fault(where + ".trimImages", "needs a list of text");
    for (std::size_t i = 0; i < names.size(); ++i) {
      clip->trimImages.push_back(textOf(names[i], where + ".trimImages[" + std::to_string(i) + "]"));
    }
  }
  if (!j.contains("timelines") || !j["timelines"].is_array() || j["timelines"].empty()) {
    fault(where + ".timelines", "needs a list of one timeline or more");
  }
  const In& timelines = j["timelines"];
  for (std::size_t t = 0; t < timelines.size(); ++t) {
    clip->timelineLibrary.push_back(timelineOf(timelines[t], where + ".timelines[" + std::to_string(t) + "]"));
  }
  if (j.contains("buttons")) {
    const In& buttons = j["buttons"];
    if (!buttons.is_array()) fault(where + ".buttons", "needs a list of buttons");
    for (std::size_t b = 0; b < buttons.size(); ++b) {
      const std::string at = where + ".buttons[" + std::to_string(b) + "]";
      if (!buttons[b].is_object()) fault(at, "a button is an object");
      onlyKeys(buttons[b], at, {"up", "over", "down"});
      auto button = std::make_shared<VrimButton>();
      // Reads one of the three looks. All are required, and each must be an image layer: a null, a
      // timeline or another button is refused.
      auto look = [&](const char* key) {
        if (!buttons[b].contains(key)) fault(at, std::string("needs \"") + key + "\"");
        auto l = layerOf(buttons[b][key], at + "." + key);
        if (!l || l->type != VrimLayer::IMAGE) fault(at + "." + key, "needs an image layer");
        return l;
      };
      button->upFrameLayer = look("up");
      button->overFrameLayer = look("over");
      button->downFrameLayer = look("down");
      clip->buttonLibrary.push_back(button);
    }
  }
  // Can be checked only now, since the main id is looked up in the timelines just read.
  if (!clip->mainTimeline()) fault(where + ".main", "names no timeline");
  ImageCounter counter(*clip);
  // Counts are collected here first and stored in the clip after the loop. Stored at once, a
  // computed count would look like a given one to walk(), which would then stop at that timeline
  // and report one level, so nesting too deep would slip through.
  std::vector<std::int32_t> counted;
  for (std::size_t t = 0; t < clip->timelineLibrary.size(); ++t) {
    const std::int64_t n = counter.count(t);
    // With kTooMany ruled out, the count fits the 32 bits it is cast to below.
    if (n >= ImageCounter::kTooMany)
      fault(where + ".timelines[" + std::to_string(t) + "]", "draws too many images");
    counted.push_back(static_cast<std::int32_t>(n));
  }
  for (std::size_t t = 0; t < counted.size(); ++t) clip->timelineLibrary[t]->maxImages = counted[t];
  return clip;
}

// Whole numbers print without a fraction.
Json num(double v) {
  // Up to 9e15, just under 2^53, a double holds whole numbers exactly, so the change of type loses
  // nothing: 2.0 becomes 2 and 2.5 stays. Larger values remain doubles.
  if (v == static_cast<double>(static_cast<std::int64_t>(v)) && v > -9e15 && v < 9e15) {
    return static_cast<std::int64_t>(v);
  }
  return v;
}

Json matrixJson(const rt::Matrix& m) { return {num(m.a), num(m.b), num(m.c), num(m.d), num(m.tx), num(m.ty)}; }

// Matrix, pivot and "referencable" are written only where they differ from a default matrix, a
// zero pivot and true, which keeps a dump short. The name is written even if it is empty.
Json layerToJson(const VrimLayer* l) {
  if (!l) return nullptr;
  Json j = Json::object();
  if (const char* key = kindKey(l->type)) {
    j[key] = l->libraryID;
  } else {
    j["type"] = l->type;
    j["id"] = l->libraryID;
  }
  j["name"] = l->instanceName;
  if (l->matrix != rt::Matrix{}) j["matrix"] = matrixJson(l->matrix);
  if (l->pivotX != 0 || l->pivotY != 0) j["pivot"] = {num(l->pivotX), num(l->pivotY)};
  if (!l->referencable) j["referencable"] = false;
  return j;
}

}  // namespace

Json clipToJson(const VrimClip& clip) {
  Json j = Json::object();
  j["main"] = clip.mainTimelineLibraryID;
  j["originalTransform"] = matrixJson(clip.originalTransform);
  if (!clip.trimImages.empty()) j["trimImages"] = clip.trimImages;
  Json timelines = Json::array();
  for (const auto& t : clip.timelineLibrary) {
    if (!t) {
      timelines.push_back(nullptr);
      continue;
    }
    Json tj = Json::object();
    // Written as stored, so packing a dump again keeps a count of 0 or more and does not work it
    // out anew.
    tj["maxImages"] = t->maxImages;
    tj["framesNum"] = t->framesNum;
    if (!t->frameLabels.empty()) {
      // The labels are unique and sorted already: taken whole, without the
      // ordered object's search for each key.
      tj["labels"] = Json::object_t(t->frameLabels.begin(), t->frameLabels.end());
    }
    Json frames = Json::array();
    // Starts at 1 to mirror timelineOf(), which puts the empty slot 0 back when reading.
    for (std::size_t f = 1; f < t->frames.size(); ++f) {
      const VrimFrame* frame = t->frames[f].get();
      if (!frame) {
        frames.push_back(nullptr);
        continue;
      }
      Json fj = Json::object();
      Json layers = Json::array();
      for (const auto& l : frame->layers) layers.push_back(layerToJson(l.get()));
      fj["layers"] = layers;
      // Written only when it disagrees with the list, as layer lists are otherwise read back with
      // their own length.
      if (frame->layersNum != static_cast<std::int32_t>(frame->layers.size())) fj["layersNum"] = frame->layersNum;
      frames.push_back(fj);
    }
    tj["frames"] = frames;
    timelines.push_back(tj);
  }
  j["timelines"] = timelines;
  if (!clip.buttonLibrary.empty()) {
    Json buttons = Json::array();
    for (const auto& b : clip.buttonLibrary) {
      if (!b) {
        buttons.push_back(nullptr);
        continue;
      }
      buttons.push_back({{"up", layerToJson(b->upFrameLayer.get())},
                         {"over", layerToJson(b->overFrameLayer.get())},
                         {"down", layerToJson(b->downFrameLayer.get())}});
    }
    j["buttons"] = buttons;
  }
  return j;
}

// The "area" key around the members is what tells the two kinds of description apart in
// fromJson(). A description that is no area must hold a clip, as it is dereferenced here.
Json toJson(const Description& d) {
  if (!d.isArea()) return clipToJson(*d.clip);
  Json members = Json::object();
  for (const auto& [name, clip] : d.area) members[name] = clip ? clipToJson(*clip) : Json(nullptr);
  return {{"area", members}};
}

namespace {
// Lays out nested data with one entry per line, but keeps a list of plain values, such as a
// matrix, on a single line. An empty object falls through to the last branch and prints as {}; an
// empty list prints as [].
void print(const Json& j, std::string& out, int indent) {
  // Bytes that are not valid UTF-8 are replaced. By default dump() throws on them, and one odd
  // name would then stop the whole dump.
  const auto text = [](const Json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  const std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      out += first ? "" : ",\n";
      first = false;
      out += pad + text(it.key()) + ": ";
      print(it.value(), out, indent + 2);
    }
    out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "}";
  } else if (j.is_array() && std::any_of(j.begin(), j.end(), [](const Json& e) { return e.is_structured(); })) {
    out += "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      out += (i ? ",\n" : "") + pad;
      print(j[i], out, indent + 2);
    }
    out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "]";
  } else if (j.is_array()) {
    out += "[";
    for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + text(j[i]);
    out += "]";
  } else {
    out += text(j);
  }
}
}  // namespace

std::string printJson(const Json& j) {
  std::string out;
  print(j, out, 0);
  return out + "\n";
}

// The presence of "area" decides the kind; without it the whole document is read as one clip.
Description fromJson(const In& j) {
  Description d;
  if (j.is_object() && j.contains("area")) {
    onlyKeys(j, "the file", {"area"});
    const In& area = j["area"];
    if (!area.is_object()) fault("area", "needs an object of member: clip");
    for (auto it = area.begin(); it != area.end(); ++it) {
      // Names are checked before any clip is read, so a misspelt member is reported and not just
      // left empty.
      const auto& names = areaMembers();
      if (std::find(names.begin(), names.end(), it.key()) == names.end()) {
        fault("area", "unknown member \"" + it.key() + "\"");
      }
    }
    // Goes by the list of members, not by the JSON, so `d.area` has one entry per member in a
    // fixed order, whatever order the file uses. A missing member becomes null.
    for (const auto& name : areaMembers()) {
      d.area.emplace_back(name, area.contains(name) ? clipOf(area[name], "area." + name) : nullptr);
    }
    // Relies on areaMembers() naming the back clip first; a change to that order has to be
    // followed here.
    if (!d.area.front().second) fault("area.back", "an area needs its back clip");
    return d;
  }
  d.clip = clipOf(j, "the clip");
  return d;
}

}  // namespace vrimtool
