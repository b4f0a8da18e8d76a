#pragma once
// AreaExamineData: the examine grid of one area, read from
// "img/areas/<name>/<name>Exam.amf". The grid is a lookup of cells: column x
// is examineLookup[x], row y its byte y; the byte is an index into
// examineFrames, whose entry is the page list of that hotspot. Only a
// missing or null entry means no hotspot: an empty list is a hotspot with no
// pages (its tap opens and closes the box). Cell 0 is centred on (examineOffsetX,
// examineOffsetY) of the back layer; a cell's side is examineFidelity
// back-layer units.
#include <cstdint>
#include <optional>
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

  // The page list of the hotspot at a back-layer point: the cell is the
  // nearest whole number of cells from the origin on each axis, halves going
  // up, so a point half a cell left of a cell centre belongs to that cell.
  // Null outside the grid (a negative cell, past the last column or past the
  // end of its column), on a cell whose entry is missing or null, for a
  // coordinate that is not a finite number and on a grid whose cell side is
  // not positive.
  const std::vector<std::uint32_t>* getFrames(double x, double y) const;

  using Pages = std::vector<std::uint32_t>;
  std::vector<rt::ByteArray> examineLookup;
  // By byte value; none: no hotspot.
  std::vector<std::optional<Pages>> examineFrames;
  double examineFidelity = 0;
  double examineOffsetX = 0;
  double examineOffsetY = 0;
};
