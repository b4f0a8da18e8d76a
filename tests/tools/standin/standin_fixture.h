#pragma once
// The stand-in pack the tests read, and the game's tables over it.
//
// The pack is written once per build of the test program, into
// build/test-assets/standin: the first test process to need it writes it
// under a lock, and later ones (ctest runs each test in a process of its
// own) find it newer than the program and read it as it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/zm_areas.h"
#include "game/zm_game_and.h"
#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "tests/support/test_support.h"
#include "tools/standin/pack.h"

namespace zmtest {

namespace fs = std::filesystem;

inline fs::path standinPack() {
  static const fs::path dir = [] {
    const fs::path root = fs::path(ZM_BINARY_DIR) / "test-assets";
    fs::create_directories(root);
    const fs::path pack = root / "standin";
    const fs::path manifest = pack / standin::Pack::kManifest;
    // Held (shared) for the whole process once the pack is there, so that
    // no newer program rewrites it under a test that reads it.
    const int lock = ::open((root / "standin.lock").c_str(), O_CREAT | O_RDWR, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) throw std::runtime_error("cannot lock the test pack");
    std::error_code ec;
    const auto program = fs::last_write_time("/proc/self/exe", ec);
    if (ec || !fs::exists(manifest) || fs::last_write_time(manifest) < program) {
      fs::remove_all(pack);
      standin::Pack p(pack);
      standin::runGenerators(p, {});
      p.finish();
    }
    ::flock(lock, LOCK_SH);
    return pack;
  }();
  return dir;
}

// Core services on the manual clock, the record aliases of the entry, the
// pack as the asset source and the area table built over it.
class StandinFixture : public CoreFixture {
 protected:
  StandinFixture() {
    ZMGameAnd::registerClassAliases();
    AssetManager::setAssetSource(std::make_shared<FileAssetSource>(standinPack().string() + "/", false));
  }
  ~StandinFixture() override { AssetManager::setAssetSource(nullptr); }

  static std::vector<std::uint8_t> bytesOf(const std::string& path) {
    auto a = AssetManager::getByteArray(path);
    return a ? a->bytes() : std::vector<std::uint8_t>{};
  }
};

}  // namespace zmtest
