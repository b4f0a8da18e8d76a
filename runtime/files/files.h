#pragma once
// Reading files that come from outside the program (docs/files.md): a store,
// an input script, an asset, a movie and what it names, a video.
//
//   const std::string id = "img/areas/dock.png";
//   auto r = rt::files::readBeneath(assetRoot, id, rt::files::capFor(id));
//   if (!r) rt::trace("[MyReader.load]", r.error);  // ".../img/areas/dock.png: no such file"
//
// Every function here opens only a regular file (never a FIFO, a device, a
// socket or a folder, and without ever blocking on one), refuses a file
// larger than the cap it is given before reading a byte of it, and reads no
// more than the cap even from a file that grows meanwhile. The *Beneath forms
// also refuse a path that leads outside their root folder, through "..",
// an absolute path or a symbolic link: where the kernel offers it the path is
// resolved by the kernel beneath the root (openat2 with RESOLVE_BENEATH),
// otherwise the real path of the file opened is checked against the real
// root. The check is made on the file actually opened, so nothing can swap
// the file between the check and the read.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::files {

// The kinds of outside file, each with its own cap (docs/files.md).
enum class Kind { Store, InputScript, Movie, Picture, XmlDescription, AmfData, Sound, Video, Other };

struct Cap {
  std::uint64_t bytes = 0;
  std::string_view what;  // "a PNG picture": the refusal says "the cap for a PNG picture"
};

Cap capFor(Kind kind);
// The kind of an asset by the ending of its name (".png", ".mp3", ...),
// Other for an ending with no kind of its own.
Kind kindFor(std::string_view name);
inline Cap capFor(std::string_view name) { return capFor(kindFor(name)); }

enum class Fault {
  None,
  Missing,     // no such file (or a folder on the way is missing)
  NotRegular,  // a folder, a FIFO, a device or a socket
  TooLarge,    // over the cap
  Outside,     // the path or a link in it leads outside the root
  Unreadable,  // no permission, an I/O error, a loop of links, ...
};

// An open regular file; closed when it goes.
class OpenFile {
 public:
  OpenFile() = default;
  OpenFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  OpenFile(OpenFile&& other) noexcept;
  OpenFile& operator=(OpenFile&& other) noexcept;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();

  int fd() const { return fd_; }
  // The size when it was opened (at most the cap).
  std::uint64_t size() const { return size_; }
  // The descriptor, now the caller's to close.
  int release();

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

struct Opened {
  OpenFile file;
  Fault fault = Fault::None;
  std::string error;  // "<file>: <why>", empty when opened
  explicit operator bool() const { return fault == Fault::None; }
};

struct Read {
  std::vector<std::uint8_t> bytes;
  Fault fault = Fault::None;
  std::string error;  // "<file>: <why>", empty when read
  explicit operator bool() const { return fault == Fault::None; }
  // A read refused before the file was looked for (a name that is no name).
  static Read refused(Fault fault, std::string error) { return {{}, fault, std::move(error)}; }
};

// `relative` below the folder `root` (which itself may be reached through
// links: it is the caller's choice).
Opened openBeneath(const std::filesystem::path& root, std::string_view relative, Cap cap);
Read readBeneath(const std::filesystem::path& root, std::string_view relative, Cap cap);
// A file named by the person running the program (a command-line flag): any
// path, links followed, but only a regular file within the cap.
Opened openPath(const std::filesystem::path& path, Cap cap);
Read readPath(const std::filesystem::path& path, Cap cap);

// Every file asked for beneath a root, and whether it was there (a file
// refused for its size or kind was there; one that is not was missing), is
// told to the one watcher set here; none by default, {} stops it. A run that
// must ask for no file its asset tree lacks records them.
using OpenWatcher =
    std::function<void(const std::filesystem::path& root, std::string_view relative, bool found)>;
void watchOpens(OpenWatcher watcher);

// "64 MiB", "1 GiB", "300 bytes".
std::string sizeText(std::uint64_t bytes);

namespace testing {
// Off: resolve paths as on a kernel without openat2 (the real-path check),
// so that tests cover both ways. On by default.
void setKernelResolve(bool on);
}  // namespace testing

}  // namespace rt::files
