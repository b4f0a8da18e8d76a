#pragma once
// The local store in a scratch folder of its own for as long as the object
// lives: the player's own store is never touched, and the folder goes at
// the end.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/store/local_store.h"

namespace zmtest {

class ScratchStore {
 public:
  explicit ScratchStore(const std::string& name = "zm-store") {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    folder_ = ::mkdtemp(pattern.data());
    rt::store::setDataDirectory(folder_);
    rt::store::resetStores();
  }
  ~ScratchStore() {
    rt::store::setDataDirectory({});
    rt::store::resetStores();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace zmtest
