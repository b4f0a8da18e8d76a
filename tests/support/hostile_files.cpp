/*
 * Makes odd files inside a temporary folder that lives as long as its ScratchFolder, and arms the
 * process alarm for as long as a NoHang lives. A failed POSIX call is noted as a test failure and
 * the test goes on, while the std::filesystem calls that take no error code throw.
 */
#include "tests/support/hostile_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace zmtest {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  // mkdtemp writes the unique name over the X's, so it needs a writable string.
  std::string tmpl = (fs::temp_directory_path() / "zm-scratch-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) ADD_FAILURE() << "cannot make a scratch folder";
  path_ = tmpl;
}

ScratchFolder::~ScratchFolder() {
  // With an error code a failed removal does not throw out of the destructor; links are removed,
  // not followed.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path ScratchFolder::prepare(std::string_view rel) {
  const fs::path p = path_ / std::string(rel);
  fs::create_directories(p.parent_path());
  return p;
}

fs::path ScratchFolder::file(std::string_view rel, std::string_view content) {
  const fs::path p = prepare(rel);
  std::ofstream(p, std::ios::binary | std::ios::trunc) << content;
  return p;
}

fs::path ScratchFolder::fifo(std::string_view rel) {
  const fs::path p = prepare(rel);
  if (::mkfifo(p.c_str(), 0600) != 0) ADD_FAILURE() << "cannot make the FIFO " << p;
  return p;
}

fs::path ScratchFolder::sparse(std::string_view rel, std::uint64_t size) {
  // truncate needs an existing file.
  const fs::path p = file(rel);
  if (::truncate(p.c_str(), static_cast<off_t>(size)) != 0) ADD_FAILURE() << "cannot size " << p;
  return p;
}

fs::path ScratchFolder::link(std::string_view rel, const fs::path& target) {
  const fs::path p = prepare(rel);
  fs::create_symlink(target, p);
  return p;
}

fs::path ScratchFolder::folder(std::string_view rel) {
  const fs::path p = path_ / std::string(rel);
  fs::create_directories(p);
  return p;
}

NoHang::NoHang(unsigned seconds) { ::alarm(seconds); }
NoHang::~NoHang() { ::alarm(0); }

}  // namespace zmtest
