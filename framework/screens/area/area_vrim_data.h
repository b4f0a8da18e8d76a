#pragma once
// AreaVrimData: the seven animation layers of one area, read from
// "img/areas/<name>/<name>Vrim.amf" (docs/area-screen.md). The file holds one
// AMF3 typed object under ALIAS whose members are clips or null, bottom layer
// first. Only the back clip is required.
#include <memory>
#include <string_view>

#include "library/vrim/data/vrim_clip.h"

class AreaVrimData {
 public:
  // The class alias the area files are stored under.
  static constexpr std::string_view ALIAS = "com.mirrowood.quorvell.screens.area.AreaVrimData";
  // Binds the alias to this record in the AMF3 registry. Calling it again
  // does nothing.
  static void registerClassAlias();

  // The record of an area file, read through AssetManager. None (with a
  // trace naming the file) when the file is missing, does not read as this
  // record, or has no back clip. The Vrim and area aliases must be
  // registered first.
  static std::shared_ptr<AreaVrimData> getFromAmfFile(std::string_view path);

  std::shared_ptr<VrimClip> back;
  std::shared_ptr<VrimClip> anim;
  // The characters ("char" in the file; the word is taken in C++).
  std::shared_ptr<VrimClip> char_;
  std::shared_ptr<VrimClip> game;
  std::shared_ptr<VrimClip> hint;
  std::shared_ptr<VrimClip> move;
  std::shared_ptr<VrimClip> menu;
};
