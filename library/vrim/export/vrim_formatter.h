#pragma once
// VrimFormatter: the class aliases of the Vrim records, reading clips from
// AMF3, path queries over a clip's library, renaming, and the packed export
// of a clip's timelines (docs/vrim.md).
//
//   VrimFormatter::registerClasses();                 // before any Vrim file is read
//   auto clip = VrimFormatter::getFromAmfFile("img/menus/title/title.amf");
//   if (!clip) return;                                 // traced
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/vrim/data/vrim_clip.h"
#include "library/vrim/data/vrim_image.h"
#include "runtime/amf/record.h"

class VrimFormatter {
 public:
  VrimFormatter() = delete;

  using ImageList = std::vector<std::shared_ptr<VrimImage>>;

  // Registers the six records, the matrix and the label dictionary with the
  // program's AMF3 registry (or the one given). Running it again changes nothing.
  static void registerClasses();
  static void registerClasses(rt::amf::Registry& registry);

  // One AMF3 value from the start of the bytes; null (traced) when it is not
  // a readable clip. `source` names the input in the trace and in `error`,
  // which gets the reason when given ("title.amf: byte 40: ...").
  static std::shared_ptr<VrimClip> getFromAmfBytes(std::span<const std::uint8_t> bytes,
                                                   std::string_view source = {},
                                                   std::string* error = nullptr);
  // The whole file through AssetManager::getByteArray; null for a missing or
  // unreadable file, with the reason, naming the file, in `error` as above.
  static std::shared_ptr<VrimClip> getFromAmfFile(std::string_view path, std::string* error = nullptr);
  // The AMF3 form of the clip.
  static std::vector<std::uint8_t> getAmfFile(const VrimClip& clip);
  // The packed export (docs/vrim.md). None, with the reason in `error` and
  // the trace, when an id, a count or a name does not fit its field, or the
  // library holds an empty timeline or layer.
  static std::optional<std::vector<std::uint8_t>> getVrimFile(const VrimClip& clip,
                                                              std::string* error = nullptr);
  // Names in the packed export: false, a u16 byte count; true, a count in
  // 7-bit groups. Either way the count is of the UTF-8 bytes that follow.
  inline static bool psmStrings = false;

  // The timeline a dotted instance path names, searching frame 1 of each
  // timeline for a timeline layer of each piece; "" and "." name the main
  // timeline. Null when a piece names nothing (or frame 1 is empty).
  static std::shared_ptr<VrimTimeline> getTimelineFromPath(std::string_view path, const VrimClip& clip);
  // The images used under the timeline at the path (imageLibrary is indexed
  // by image id), each once in first-seen order, less the excluded ones.
  static ImageList getSubImageLibrary(std::string_view path, const VrimClip& clip,
                                      const ImageList& imageLibrary,
                                      const ImageList* excludeImages = nullptr);
  // Every layer of every frame of every timeline named oldName gets newName;
  // the layers of buttons are left alone.
  static void replaceInstanceNames(VrimClip& clip, std::string_view oldName, std::string_view newName);

 protected:
  // The collector behind getSubImageLibrary: appends to imageList (or a new
  // list) and returns it. A timeline met again (a loop in the library) adds
  // nothing more.
  static ImageList getAllImagesInTimeline(const VrimTimeline& timeline, const VrimClip& clip,
                                          const ImageList& imageLibrary, const ImageList* imageList = nullptr,
                                          const ImageList* excludeImages = nullptr);
};
