#pragma once
// An asset source over files held in memory, counting its reads.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/assets/sources/abstract_asset_source.h"

namespace zmtest {

class MemoryAssetSource : public AbstractAssetSource {
 public:
  // A file whose content is its own id, so a sound made from it names it.
  void add(const std::string& id) { files[id] = id; }

  std::optional<rt::ByteArray> getByteArray(std::string_view id) override {
    ++reads;
    auto it = files.find(id);
    if (it == files.end()) return std::nullopt;
    return rt::ByteArray(std::vector<std::uint8_t>(it->second.begin(), it->second.end()));
  }

  std::map<std::string, std::string, std::less<>> files;
  int reads = 0;
};

}  // namespace zmtest
