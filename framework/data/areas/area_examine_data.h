#pragma once
// AreaExamineData: the examine grid of one area, read from
// "img/areas/<name>/<name>Exam.amf". The grid is a lookup of cells: column x
// is examineLookup[x], row y its byte y; the byte is an index into
// examineFrames, whose entry is the page list of that hotspot (empty, or
// null in the file: no hotspot). Cell 0 is centred on (examineOffsetX, examineOffsetY) of the back
// layer; a cell's side is examineFidelity back-layer units.
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/byte_array.h"

class AreaExamineData {
 public:
  // The class alias the grid files are stored under.
  static constexpr std::string_view ALIAS = "com.mirrowood.quorvell.screens.area.AreaExamineData";
  // Binds the alias to this record in the AMF3 registry; the entry class
  // calls it before the first grid is read. Calling it again does nothing.
  static void registerClassAlias();

  std::vector<rt::ByteArray> examineLookup;
  std::vector<std::vector<std::uint32_t>> examineFrames;
  double examineFidelity = 0;
  double examineOffsetX = 0;
  double examineOffsetY = 0;
};
