#include "framework/data/areas/area_examine_data.h"

#include "runtime/amf/record.h"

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
