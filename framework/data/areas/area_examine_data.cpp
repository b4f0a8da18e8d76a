#include "framework/data/areas/area_examine_data.h"

#include <cmath>

#include "runtime/amf/record.h"

namespace {

// The cell of a coordinate, or -1 when it lies before the first cell or is
// no number. Limits the value before converting, so no coordinate is
// out of the integer range.
long long cellOf(double value, double offset, double fidelity) {
  const double cell = std::floor((value - offset) / fidelity + 0.5);
  if (!std::isfinite(cell) || cell < 0 || cell > 1e9) return -1;
  return static_cast<long long>(cell);
}

}  // namespace

void AreaExamineData::registerClassAlias() {
  rt::amf::registry().add<AreaExamineData>(
      ALIAS, {
                 {"examineLookup", &AreaExamineData::examineLookup},
                 {"examineFrames", &AreaExamineData::examineFrames, rt::amf::Wire::Array},
                 {"examineFidelity", &AreaExamineData::examineFidelity},
                 {"examineOffsetX", &AreaExamineData::examineOffsetX},
                 {"examineOffsetY", &AreaExamineData::examineOffsetY},
             });
}

const std::vector<std::uint32_t>* AreaExamineData::getFrames(double x, double y) const {
  if (!(examineFidelity > 0)) return nullptr;
  const long long column = cellOf(x, examineOffsetX, examineFidelity);
  const long long row = cellOf(y, examineOffsetY, examineFidelity);
  if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= examineLookup.size()) return nullptr;
  const auto& cells = examineLookup[static_cast<std::size_t>(column)].bytes();
  if (static_cast<std::size_t>(row) >= cells.size()) return nullptr;
  const std::size_t hotspot = cells[static_cast<std::size_t>(row)];
  if (hotspot >= examineFrames.size() || !examineFrames[hotspot]) return nullptr;
  return &*examineFrames[hotspot];
}
