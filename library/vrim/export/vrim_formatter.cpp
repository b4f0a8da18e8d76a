/*
 * Moves clips between the in-memory records and two byte forms, and searches a clip's library. The
 * AMF form is read and written through the class registry, so those entry points register the
 * classes before they decode or encode. The packed form is only written: getVrimFile drives a
 * PackedWriter through the timelines and gives up at the first value that does not fit. The
 * searches resolve a dotted instance path to a timeline, gather images through a Collector, and
 * rename instances in place.
 */
#include "library/vrim/export/vrim_formatter.h"

#include <cmath>
#include <cstring>
#include <unordered_set>

#include "library/assets/asset_manager.h"
#include "library/vrim/data/vrim_button.h"
#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"

namespace {

// These names tie each record to its AMF class; changing one changes what is written and which
// stored objects are recognised when read.
constexpr const char* kButton = "com.ashgrove.vrim.data.VrimButton";
constexpr const char* kClip = "com.ashgrove.vrim.data.VrimClip";
constexpr const char* kLayer = "com.ashgrove.vrim.data.VrimLayer";
constexpr const char* kFrame = "com.ashgrove.vrim.data.VrimFrame";
constexpr const char* kImage = "com.ashgrove.vrim.data.VrimImage";
constexpr const char* kTimeline = "com.ashgrove.vrim.data.VrimTimeline";
constexpr const char* kMatrix = "vector.geom.Matrix";
constexpr const char* kDictionary = "vector.utils.Dictionary";

// ---- The packed export.

class PackedWriter {
 public:
  // psm decides only how the length before a name is written: 7-bit groups when true, a fixed
  // 16-bit count when false.
  explicit PackedWriter(bool psm) : psm_(psm) {}

  void u8(std::uint8_t v) { out_.push_back(v); }
  // Low byte first: 0x1234 goes out as 34 12.
  void u16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  // Narrows to a 32-bit float, then shifts its bit pattern out lowest byte first, so the output
  // does not depend on the host's byte order. 1.0 has the bits 0x3F800000 and is written 00 00 80
  // 3F.
  void f32(double v) {
    const float f = static_cast<float>(v);
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  // A field of 16 bits; false (with the reason) when the value does not fit.
  bool u16Field(std::int64_t v, const std::string& where, const char* what) {
    // Tested at 64 bits before the narrowing cast; without it 65536 would be written as 0.
    if (v < 0 || v > 0xFFFF)
      return fail(where + ": " + what + " " + std::to_string(v) + " does not fit 16 bits");
    u16(static_cast<std::uint16_t>(v));
    return true;
  }
  bool name(const std::string& s, const std::string& where) {
    if (psm_) {
      // The byte count in 7-bit groups, lowest first; bit 7 marks "more".
      std::uint64_t n = s.size();
      if (n > 0xFFFFFFFFu) return fail(where + ": the instance name is too long");
      // A length of 300 gives the group 0x2C with 2 left over, so the bytes are AC 02. The test
      // comes after the body so that an empty name still writes its one zero byte.
      do {
        const auto group = static_cast<std::uint8_t>(n & 0x7F);
        n >>= 7;
        u8(n ? static_cast<std::uint8_t>(group | 0x80) : group);
      } while (n);
    } else if (s.size() > 0xFFFF) {
      return fail(where + ": the instance name of " + std::to_string(s.size()) +
                  " bytes does not fit 16 bits");
    } else {
      u16(static_cast<std::uint16_t>(s.size()));
    }
    out_.insert(out_.end(), s.begin(), s.end());
    return true;
  }
  // Returns false so that a caller can record the reason and leave in one statement. Bytes already
  // appended stay in the buffer, which getVrimFile drops on failure.
  bool fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  std::vector<std::uint8_t>& bytes() { return out_; }
  const std::string& error() const { return error_; }

 private:
  bool psm_;
  std::vector<std::uint8_t> out_;
  std::string error_;
};

// One layer record is a 16-bit id, an 8-bit kind, the name and six floats, so an unnamed layer
// takes 28 bytes with psm and 29 without. The pivot and the referencable flag are not part of it.
bool writeLayer(PackedWriter& w, const VrimLayer& layer, const std::string& where) {
  if (!w.u16Field(layer.libraryID, where, "library id")) return false;
  if (layer.type < 0 || layer.type > 0xFF) {
    return w.fail(where + ": kind " + std::to_string(layer.type) + " does not fit 8 bits");
  }
  w.u8(static_cast<std::uint8_t>(layer.type));
  if (!w.name(layer.instanceName, where)) return false;
  const rt::Matrix& m = layer.matrix;
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) w.f32(v);
  return true;
}

// Counts are taken from the vectors, not from framesNum or layersNum, so each count agrees with
// the records that follow it. Frame labels are not written.
bool writeTimeline(PackedWriter& w, const VrimTimeline& t, const std::string& where) {
  if (!w.u16Field(t.maxImages, where, "image count")) return false;
  if (!w.u16Field(static_cast<std::int64_t>(t.frames.size()), where, "frame slot count")) return false;
  for (std::size_t f = 0; f < t.frames.size(); ++f) {
    const std::string frameAt = where + " frame " + std::to_string(f);
    const VrimFrame* frame = t.frames[f].get();
    // An empty slot is written as a frame of no layers, because a frame's number is its position
    // and skipping the slot would shift the later ones.
    if (!frame) {
      w.u16(0);
      continue;
    }
    if (!w.u16Field(static_cast<std::int64_t>(frame->layers.size()), frameAt, "layer count")) return false;
    for (std::size_t l = 0; l < frame->layers.size(); ++l) {
      const std::string layerAt = frameAt + " layer " + std::to_string(l);
      // The layer count is already in the output, so a null layer cannot be passed over without
      // putting the count out of step.
      if (!frame->layers[l]) return w.fail(layerAt + ": the layer is empty");
      if (!writeLayer(w, *frame->layers[l], layerAt)) return false;
    }
  }
  return true;
}

// ---- Image collection.

struct Collector {
  // All three are borrowed from the caller for the length of the walk; list is appended to in
  // place.
  const VrimClip& clip;
  const VrimFormatter::ImageList& library;
  VrimFormatter::ImageList& list;
  std::unordered_set<const VrimImage*> seen;  // listed or excluded
  // A timeline is entered once only. That ends the walk when timelines contain each other, and a
  // second placement could add no new image anyway.
  std::unordered_set<const VrimTimeline*> walked;

  void image(std::int32_t id) {
    if (id < 0 || static_cast<std::size_t>(id) >= library.size()) return;
    const auto& img = library[static_cast<std::size_t>(id)];
    // The insert both tests and marks. Images are told apart by address, so two library slots
    // sharing one object list it once.
    if (!img || !seen.insert(img.get()).second) return;
    list.push_back(img);
  }
  void layer(const VrimLayer* l) {
    if (l) image(l->libraryID);
  }
  // Depth first, in the order of frames and layers, on a stack of its own:
  // a library may nest its timelines thousands deep.
  void timeline(const VrimTimeline& root) {
    // frame and layer name the next place to visit, so a parent resumes just after the child it
    // entered. Layers of image 5, timeline 2, image 7 list 5, then the new images of timeline 2,
    // then 7.
    struct Step {
      const VrimTimeline* t;
      std::size_t frame = 0, layer = 0;
    };
    std::vector<Step> stack;
    auto enter = [&](const VrimTimeline& t) {
      if (walked.insert(&t).second) stack.push_back({&t});
    };
    enter(root);
    while (!stack.empty()) {
      Step& s = stack.back();
      if (s.frame >= s.t->frames.size()) {
        stack.pop_back();
        continue;
      }
      const VrimFrame* frame = s.t->frames[s.frame].get();
      if (!frame || s.layer >= frame->layers.size()) {
        ++s.frame;
        s.layer = 0;
        continue;
      }
      // The index moves on before the layer is handled: entering a child may reallocate the stack
      // and leave s dangling, so s must not be used after that.
      const VrimLayer* l = frame->layers[s.layer++].get();
      if (!l) continue;
      switch (l->type) {
        case VrimLayer::IMAGE:
          image(l->libraryID);
          break;
        case VrimLayer::TIMELINE:
          if (const VrimTimeline* child = clip.timelineAt(l->libraryID)) enter(*child);  // s moves
          break;
        case VrimLayer::BUTTON:
          if (const VrimButton* b = clip.buttonAt(l->libraryID)) {
            layer(b->upFrameLayer.get());
            layer(b->overFrameLayer.get());
            layer(b->downFrameLayer.get());
          }
          break;
        default:
          break;
      }
    }
  }
};

}  // namespace

void VrimFormatter::registerClasses() { registerClasses(rt::amf::registry()); }

// Each pair gives a member the name it is stored under. The AMF calls repeat this registration on
// the shared registry every time.
void VrimFormatter::registerClasses(rt::amf::Registry& r) {
  using rt::Matrix;
  r.add<Matrix>(kMatrix, {{"a", &Matrix::a},
                          {"b", &Matrix::b},
                          {"c", &Matrix::c},
                          {"d", &Matrix::d},
                          {"tx", &Matrix::tx},
                          {"ty", &Matrix::ty}});
  // The label map is a plain std::map with no record of its own, so only its type name is
  // registered.
  r.addTypeName<decltype(VrimTimeline::frameLabels)>(kDictionary);
  r.add<VrimLayer>(kLayer, {{"libraryID", &VrimLayer::libraryID},
                            {"type", &VrimLayer::type},
                            {"instanceName", &VrimLayer::instanceName},
                            {"referencable", &VrimLayer::referencable},
                            {"matrix", &VrimLayer::matrix},
                            {"pivotX", &VrimLayer::pivotX},
                            {"pivotY", &VrimLayer::pivotY}});
  r.add<VrimFrame>(kFrame, {{"layers", &VrimFrame::layers}, {"layersNum", &VrimFrame::layersNum}});
  r.add<VrimTimeline>(kTimeline, {{"frames", &VrimTimeline::frames},
                                  {"framesNum", &VrimTimeline::framesNum},
                                  {"frameLabels", &VrimTimeline::frameLabels},
                                  {"maxImages", &VrimTimeline::maxImages}});
  r.add<VrimButton>(kButton, {{"upFrameLayer", &VrimButton::upFrameLayer},
                              {"overFrameLayer", &VrimButton::overFrameLayer},
                              {"downFrameLayer", &VrimButton::downFrameLayer}});
  r.add<VrimImage>(kImage, {{"libraryID", &VrimImage::libraryID},
                            {"raw", &VrimImage::raw},
                            {"image", &VrimImage::image},
                            {"pivot", &VrimImage::pivot},
                            {"quality", &VrimImage::quality},
                            {"maxScaleX", &VrimImage::maxScaleX},
                            {"maxScaleY", &VrimImage::maxScaleY}});
  r.add<VrimClip>(kClip, {{"timelineLibrary", &VrimClip::timelineLibrary},
                          {"buttonLibrary", &VrimClip::buttonLibrary},
                          {"mainTimelineLibraryID", &VrimClip::mainTimelineLibraryID},
                          {"originalTransform", &VrimClip::originalTransform},
                          {"trimImages", &VrimClip::trimImages}});
}

std::shared_ptr<VrimClip> VrimFormatter::getFromAmfBytes(std::span<const std::uint8_t> bytes,
                                                         std::string_view source, std::string* error) {
  registerClasses();
  auto clip = rt::amf::decodeAs<VrimClip>(bytes, {.source = source});
  if (!clip) {  // the decoder traced why
    if (error) *error = (source.empty() ? std::string() : std::string(source) + ": ") + clip.error().text();
    return nullptr;
  }
  return std::move(*clip);
}

// The path is passed on as the source, so a decoding error names the file too.
std::shared_ptr<VrimClip> VrimFormatter::getFromAmfFile(std::string_view path, std::string* error) {
  auto bytes = AssetManager::getByteArray(path);
  if (!bytes) {
    rt::trace("[VrimFormatter.getFromAmfFile] no file", path);
    if (error) *error = std::string(path) + ": missing or unreadable";
    return nullptr;
  }
  return getFromAmfBytes(bytes->span(), path, error);
}

std::vector<std::uint8_t> VrimFormatter::getAmfFile(const VrimClip& clip) {
  registerClasses();
  return rt::amf::encodeRecord(clip);
}

// The output is the main timeline id, the timeline count, then every timeline in library order, a
// timeline's position serving as its id. Buttons, the original transform and the trim images are
// left out.
std::optional<std::vector<std::uint8_t>> VrimFormatter::getVrimFile(const VrimClip& clip,
                                                                    std::string* error) {
  PackedWriter w(psmStrings);
  bool ok = w.u16Field(clip.mainTimelineLibraryID, "the clip", "main timeline id") &&
            w.u16Field(static_cast<std::int64_t>(clip.timelineLibrary.size()), "the clip", "timeline count");
  for (std::size_t t = 0; ok && t < clip.timelineLibrary.size(); ++t) {
    const std::string where = "timeline " + std::to_string(t);
    // A missing timeline fails the export, since leaving it out would renumber all those after it.
    ok = clip.timelineLibrary[t] ? writeTimeline(w, *clip.timelineLibrary[t], where)
                                 : w.fail(where + ": the timeline is empty");
  }
  if (!ok) {
    rt::trace("[VrimFormatter.getVrimFile]", w.error());
    if (error) *error = w.error();
    return std::nullopt;
  }
  // bytes() returns a reference, so the move is what avoids copying the whole buffer; w is not
  // used again.
  return std::move(w.bytes());
}

std::shared_ptr<VrimTimeline> VrimFormatter::getTimelineFromPath(std::string_view path,
                                                                 const VrimClip& clip) {
  // One leading dot is optional: ".menu.door" and "menu.door" lead to the same timeline, and "."
  // alone means the main one, as an empty path does.
  if (!path.empty() && path.front() == '.') path.remove_prefix(1);
  const auto& lib = clip.timelineLibrary;
  const std::int32_t mainId = clip.mainTimelineLibraryID;
  // A non-null main timeline also proves that mainId is a valid index for the next line.
  if (!clip.mainTimeline()) return nullptr;
  std::shared_ptr<VrimTimeline> current = lib[static_cast<std::size_t>(mainId)];
  // Tracked apart from path, because a trailing dot leaves path empty with one piece still to
  // match: "a." looks inside "a" for a timeline layer with an empty name.
  bool more = !path.empty();
  while (more) {
    const std::size_t dot = path.find('.');
    const std::string_view piece = path.substr(0, dot);
    more = dot != std::string_view::npos;
    if (more) path.remove_prefix(dot + 1);
    // Names are looked up in frame 1 only; an instance that first appears in a later frame is not
    // found.
    const VrimFrame* first = current->frameAt(1);
    if (!first) return nullptr;
    const VrimLayer* found = nullptr;
    for (const auto& l : first->layers) {
      // Only a timeline layer leads on: an image's or a button's id names
      // no timeline.
      if (l && l->type == VrimLayer::TIMELINE && l->instanceName == piece) {
        found = l.get();
        break;
      }
    }
    // The first match decides: if its id names no timeline, the lookup fails without trying a
    // later layer of the same name.
    if (!found || !clip.timelineAt(found->libraryID)) return nullptr;
    current = lib[static_cast<std::size_t>(found->libraryID)];
  }
  return current;
}

VrimFormatter::ImageList VrimFormatter::getAllImagesInTimeline(const VrimTimeline& timeline,
                                                               const VrimClip& clip,
                                                               const ImageList& imageLibrary,
                                                               const ImageList* imageList,
                                                               const ImageList* excludeImages) {
  // The result starts as a copy of imageList, and marking those entries as seen keeps them from
  // being added twice. Exclusion only stops additions, so an image in both lists stays in the
  // result.
  ImageList list = imageList ? *imageList : ImageList{};
  Collector c{clip, imageLibrary, list, {}, {}};
  for (const auto& img : list) c.seen.insert(img.get());
  if (excludeImages) {
    for (const auto& img : *excludeImages) c.seen.insert(img.get());
  }
  c.timeline(timeline);
  return list;
}

VrimFormatter::ImageList VrimFormatter::getSubImageLibrary(std::string_view path, const VrimClip& clip,
                                                           const ImageList& imageLibrary,
                                                           const ImageList* excludeImages) {
  auto t = getTimelineFromPath(path, clip);
  // An unresolved path gives an empty list, the same answer as a timeline without new images.
  if (!t) return {};
  return getAllImagesInTimeline(*t, clip, imageLibrary, nullptr, excludeImages);
}

// Going through the library reaches nested timelines without following them. Matching is exact and
// case-sensitive, an empty oldName matches every unnamed layer, and the layers of buttons keep
// their names.
void VrimFormatter::replaceInstanceNames(VrimClip& clip, std::string_view oldName, std::string_view newName) {
  for (const auto& t : clip.timelineLibrary) {
    if (!t) continue;
    for (const auto& f : t->frames) {
      if (!f) continue;
      for (const auto& l : f->layers) {
        if (l && l->instanceName == oldName) l->instanceName = newName;
      }
    }
  }
}
