#pragma once
// The pack's videos where a test program plays them from.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "game/zm_game_and.h"

namespace zmtest {

// Videos play from the install directory, the test program's folder, and
// are read there only as files of that folder (a link leading out of it is
// refused): the pack's videos are copied there.
inline void installVideos(const std::filesystem::path& pack) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(ZMGameAnd::VIDEO_FOLDER).parent_path();  // without its "/"
  const fs::path installed = fs::read_symlink("/proc/self/exe").parent_path() / folder;
  std::error_code ec;
  if (fs::is_symlink(installed, ec)) fs::remove(installed, ec);
  fs::create_directories(installed);
  for (const auto& video : fs::directory_iterator(pack / folder)) {
    const fs::path to = installed / video.path().filename();
    if (fs::exists(to, ec) && fs::file_size(to, ec) == video.file_size() &&
        fs::last_write_time(to, ec) >= video.last_write_time())
      continue;
    // Another test process may copy it at the same time: each writes its
    // own copy and moves it into place.
    const fs::path part = to.string() + "." + std::to_string(::getpid());
    fs::copy_file(video.path(), part, fs::copy_options::overwrite_existing);
    fs::rename(part, to);
  }
}

}  // namespace zmtest
