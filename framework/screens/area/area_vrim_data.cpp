/*
 * Turns an area file's bytes into a record through three checks in a row, each ending in its own
 * trace and a null result. Decoding relies on the alias binding made here, so registration has to
 * come before the first read.
 */
#include "framework/screens/area/area_vrim_data.h"

#include "library/assets/asset_manager.h"
#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"

// The quoted names are the keys used in stored files, so renaming a C++ member must leave its
// string alone, as char_ under "char" shows.
void AreaVrimData::registerClassAlias() {
  // The members in the stored order; each is a Vrim clip record or null.
  rt::amf::registry().add<AreaVrimData>(ALIAS, {
                                                   {"back", &AreaVrimData::back},
                                                   {"anim", &AreaVrimData::anim},
                                                   {"char", &AreaVrimData::char_},
                                                   {"game", &AreaVrimData::game},
                                                   {"hint", &AreaVrimData::hint},
                                                   {"move", &AreaVrimData::move},
                                                   {"menu", &AreaVrimData::menu},
                                               });
}

std::shared_ptr<AreaVrimData> AreaVrimData::getFromAmfFile(std::string_view path) {
  auto bytes = AssetManager::getByteArray(path);
  if (!bytes) {
    rt::trace("[AreaVrimData.getFromAmfFile] no file", path);
    return nullptr;
  }
  // The decoder's own trace is switched off because the branch below reports the failure with the
  // path and error text.
  auto record = rt::amf::decodeAs<AreaVrimData>(bytes->span(), {.source = path, .trace = false});
  if (!record) {
    rt::trace("[AreaVrimData.getFromAmfFile] damaged file", std::string(path) + ":", record.error().text());
    return nullptr;
  }
  // A null member is valid to the decoder, so a missing back clip has to be caught here; the other
  // six may still be null in the returned record.
  if (!(*record)->back) {
    rt::trace("[AreaVrimData.getFromAmfFile] damaged file", std::string(path) + ":", "it has no back clip");
    return nullptr;
  }
  return *record;
}
