#pragma once
// Hostile files built at test time in a fresh temporary folder: FIFOs, sparse
// files past a cap (they cost no disk), links that lead out of the folder,
// folders where files belong. And a watchdog, so that a read which blocks
// (on a FIFO, say) ends the test program as a failure instead of hanging it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zmtest {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view rel) const { return path_ / std::string(rel); }

  // Each makes the folders on the way and returns the full path.
  std::filesystem::path file(std::string_view rel, std::string_view content = "");
  std::filesystem::path fifo(std::string_view rel);
  // A file of `size` bytes that takes no disk (truncate).
  std::filesystem::path sparse(std::string_view rel, std::uint64_t size);
  std::filesystem::path link(std::string_view rel, const std::filesystem::path& target);
  std::filesystem::path folder(std::string_view rel);

 private:
  std::filesystem::path prepare(std::string_view rel);
  std::filesystem::path path_;
};

// Ends the program with SIGALRM unless destroyed within `seconds`.
class NoHang {
 public:
  explicit NoHang(unsigned seconds = 30);
  ~NoHang();
  NoHang(const NoHang&) = delete;
  NoHang& operator=(const NoHang&) = delete;
};

}  // namespace zmtest
