/*
 * Turns readable text into AMF3 bytes, unpacks decoded values and supplies plain record types for
 * the codec to fill. hx makes bytes from one text and cat joins several, so a long stream can be
 * written in commented pieces. The accessors check what a decoded value holds and throw on a
 * mismatch, so a test does not go on with the wrong kind. registerRecords ties the structs to
 * their class names and has to run on a registry before that registry can map those names to these
 * types.
 */
#pragma once
// Hand assembly of AMF3 bytes and a few records shaped like the game's.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/amf/amf.h"
#include "runtime/core/geom.h"

namespace amftest {

// Bytes from text: hex pairs, 'raw ASCII', and "a string body" (a one-byte
// U29 length, len << 1 | 1, then the bytes; up to 63 bytes).
//   hx("0A 13 \"A\" \"x\" 04 01")  ->  0A 13 03 41 03 78 04 01
inline std::vector<std::uint8_t> hx(std::string_view text) {
  std::vector<std::uint8_t> out;
  // Accepts both letter cases and throws on anything else, so a typing error in a test's bytes
  // does not turn into wrong data.
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("not hex");
  };
  // The step differs by token, so each branch advances i itself: 1 for a blank, 2 for a hex pair,
  // and past the closing quote for a string.
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ' ' || c == '\n') {
      ++i;
    } else if (c == '\'' || c == '"') {
      const std::size_t end = text.find(c, i + 1);
      const std::string_view body = text.substr(i + 1, end - i - 1);
      if (c == '"') {
        // 63 << 1 | 1 is 127, the largest U29 that fits one byte. A length of 64 would give 129
        // and need two.
        if (body.size() > 63) throw std::invalid_argument("string too long for hx");
        out.push_back(static_cast<std::uint8_t>(body.size() << 1 | 1));
      }
      out.insert(out.end(), body.begin(), body.end());
      i = end + 1;
    } else {
      // The two digits of a pair must stand together; a blank between them reaches nibble and
      // throws.
      out.push_back(static_cast<std::uint8_t>(nibble(c) << 4 | nibble(text[i + 1])));
      i += 2;
    }
  }
  return out;
}

// The object, array or record a value holds; throws (failing the test) when it
// holds another kind.
inline rt::amf::Object& objectOf(const rt::amf::Value& v) {
  auto* p = std::get_if<std::shared_ptr<rt::amf::Object>>(&v.payload());
  if (!p) throw std::runtime_error(std::string("not an object: ") + rt::amf::typeName(v.type()));
  // The reference points into the object that the value shares, so it must not outlive the last
  // owner.
  return **p;
}
inline rt::amf::Array& arrayOf(const rt::amf::Value& v) {
  auto* p = std::get_if<std::shared_ptr<rt::amf::Array>>(&v.payload());
  if (!p) throw std::runtime_error(std::string("not an array: ") + rt::amf::typeName(v.type()));
  return **p;
}
// The static_cast checks nothing itself, so the type key has to be compared first. A null record,
// meaning the value holds none, takes the same error path.
template <class T>
T& recordOf(const rt::amf::Value& v) {
  auto* r = v.asRecord();
  if (!r || r->type != rt::amf::typeKey<T>()) throw std::runtime_error("not the record expected");
  return *static_cast<T*>(r->ptr.get());
}
// std::get throws std::bad_variant_access when the value holds another alternative. An integer
// stored as a double therefore fails in intOf and is not converted.
inline const std::string& stringOf(const rt::amf::Value& v) { return std::get<std::string>(v.payload()); }
inline std::int32_t intOf(const rt::amf::Value& v) { return std::get<std::int32_t>(v.payload()); }

inline std::vector<std::uint8_t> cat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Records shaped like the animation and save records.
struct Layer {
  int libraryID = 0;
  int type = 0;
  std::string instanceName;
  // The one flag here that starts as true, so a test for a stored false cannot pass on the
  // default.
  bool referencable = true;
  rt::Matrix matrix;
  double pivotX = 0;
  double pivotY = 0;
};
// Layers are held by shared_ptr, so one layer can stand in several places and keep its identity.
// layersNum is stored separately and nothing here keeps it equal to layers.size().
struct Frame {
  std::vector<std::shared_ptr<Layer>> layers;
  int layersNum = 0;
};
struct Timeline {
  std::vector<std::shared_ptr<Frame>> frames;
  int framesNum = 0;
  std::map<std::string, int> frameLabels;
  int maxImages = 0;
};
struct Button {
  // Starts as three null pointers; the looks may also share one layer.
  std::shared_ptr<Layer> upFrameLayer, overFrameLayer, downFrameLayer;
};
struct Clip {
  std::vector<std::shared_ptr<Timeline>> timelineLibrary;
  std::vector<std::shared_ptr<Button>> buttonLibrary;
  int mainTimelineLibraryID = 0;
  rt::Matrix originalTransform;
  std::vector<std::string> trimImages;
};
struct Area {
  // The underscore is needed because char is a keyword. The name on the wire is still "char", as
  // set in registerRecords.
  std::shared_ptr<Clip> back, anim, char_;
};
struct Examine {
  std::vector<std::shared_ptr<rt::ByteArray>> examineLookup;
  // Kept as a raw Value, so this member is not tied to one C++ type.
  rt::amf::Value examineFrames;
  double examineFidelity = 0;
};
struct Save {
  // Unsigned here and signed in the next field, so the record exercises both integer types.
  std::uint32_t percentage = 0;
  std::int32_t storyChapter = 0;
  std::map<std::string, bool> clueCatagoriesFound;
  std::vector<std::shared_ptr<rt::amf::Object>> areaData;
  double musicVol = 1;
  bool hintsOn = true;
  std::shared_ptr<rt::amf::Array> shownTut;
};

// These names are matched against the class names in the byte streams, so a changed letter breaks
// the link to the type.
inline constexpr const char* kLayer = "com.ashgrove.vrim.data.VrimLayer";
inline constexpr const char* kFrame = "com.ashgrove.vrim.data.VrimFrame";
inline constexpr const char* kTimeline = "com.ashgrove.vrim.data.VrimTimeline";
inline constexpr const char* kButton = "com.ashgrove.vrim.data.VrimButton";
inline constexpr const char* kClip = "com.ashgrove.vrim.data.VrimClip";
inline constexpr const char* kMatrix = "vector.geom.Matrix";
inline constexpr const char* kArea = "com.mirrowood.quorvell.screens.area.AreaVrimData";
inline constexpr const char* kExamine = "com.mirrowood.quorvell.screens.area.AreaExamineData";
inline constexpr const char* kSave = "com.mirrowood.quorvell.data.save.SaveData";

// Each entry pairs a wire name with a member pointer, so a C++ member can be renamed freely while
// its string has to stay.
inline void registerRecords(rt::amf::Registry& r) {
  using rt::Matrix;
  r.add<Matrix>(kMatrix, {{"a", &Matrix::a}, {"b", &Matrix::b}, {"c", &Matrix::c},
                          {"d", &Matrix::d}, {"tx", &Matrix::tx}, {"ty", &Matrix::ty}});
  r.add<Layer>(kLayer, {{"libraryID", &Layer::libraryID},
                        {"type", &Layer::type},
                        {"instanceName", &Layer::instanceName},
                        {"referencable", &Layer::referencable},
                        {"matrix", &Layer::matrix},
                        {"pivotX", &Layer::pivotX},
                        {"pivotY", &Layer::pivotY}});
  r.add<Frame>(kFrame, {{"layers", &Frame::layers}, {"layersNum", &Frame::layersNum}});
  r.add<Timeline>(kTimeline, {{"frames", &Timeline::frames},
                              {"framesNum", &Timeline::framesNum},
                              {"frameLabels", &Timeline::frameLabels},
                              {"maxImages", &Timeline::maxImages}});
  r.add<Button>(kButton, {{"upFrameLayer", &Button::upFrameLayer},
                          {"overFrameLayer", &Button::overFrameLayer},
                          {"downFrameLayer", &Button::downFrameLayer}});
  r.add<Clip>(kClip, {{"timelineLibrary", &Clip::timelineLibrary},
                      {"buttonLibrary", &Clip::buttonLibrary},
                      {"mainTimelineLibraryID", &Clip::mainTimelineLibraryID},
                      {"originalTransform", &Clip::originalTransform},
                      {"trimImages", &Clip::trimImages}});
  r.add<Area>(kArea, {{"back", &Area::back}, {"anim", &Area::anim}, {"char", &Area::char_}});
  // Registers a name without a member list, unlike the records around it.
  r.addTypeName<rt::ByteArray>("vector.utils.ByteArray");
  r.add<Examine>(kExamine, {{"examineLookup", &Examine::examineLookup},
                            {"examineFrames", &Examine::examineFrames},
                            {"examineFidelity", &Examine::examineFidelity}});
  // Two members state their wire form: the map goes out as an object and the vector as an array.
  // Timeline::frameLabels and the other vectors above give none and take the default for their
  // type.
  r.add<Save>(kSave, {{"percentage", &Save::percentage},
                      {"storyChapter", &Save::storyChapter},
                      {"clueCatagoriesFound", &Save::clueCatagoriesFound, rt::amf::Wire::Object},
                      {"areaData", &Save::areaData, rt::amf::Wire::Array},
                      {"musicVol", &Save::musicVol},
                      {"hintsOn", &Save::hintsOn},
                      {"shownTut", &Save::shownTut}});
}

}  // namespace amftest
