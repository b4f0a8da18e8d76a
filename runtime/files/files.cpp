/*
 * Opens and reads files as owned descriptors, refusing anything that is not a regular file within
 * a size cap. A path below a root goes through the kernel's confined lookup, or through a check of
 * the opened file's real path when that lookup is unavailable, while a plain path is opened
 * directly. Both routes end in the same admission step, and the read functions then load the
 * admitted file whole. Failures come back as a fault and a message that starts with the file's
 * path. One process-wide watcher, if set, hears about the opens made below a root, not about plain
 * ones.
 */
#include "runtime/files/files.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace rt::files {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kKiB = std::uint64_t{1} << 10;
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// Non-blocking, so that opening a FIFO (or a device) returns at once and the
// type check refuses it; no controlling terminal is ever taken.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Consulted at each open below a root; while false, those opens go straight to the real-path
// check.
std::atomic<bool> kernelResolve{true};

struct Ending {
  std::string_view ending;  // lower case
  Kind kind;
};
// ".wav" sounds are also any name ending in "wav", as the asset source reads them.
constexpr Ending kEndings[] = {
    {".png", Kind::Picture}, {".xml", Kind::XmlDescription}, {".amf", Kind::AmfData}, {".json", Kind::Movie},
    {".mp3", Kind::Sound},   {".ogg", Kind::Sound},          {".m4a", Kind::Sound},   {"wav", Kind::Sound},
    {".flv", Kind::Video},   {".mp4", Kind::Video},          {".m4v", Kind::Video},   {".mov", Kind::Video},
    {".webm", Kind::Video},
};

// Only the name is folded to lower case, so an ending with a capital in it would never match.
// "HARPER.PNG" matches ".png".
bool endsWithLower(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Used only for the refusal message, after the regular-file test has already failed, so that type
// has no branch here.
std::string typeOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

template <class Result>
Result failure(Fault fault, const fs::path& file, const std::string& why) {
  Result r;
  r.fault = fault;
  r.error = file.string() + ": " + why;
  return r;
}

// EXDEV is the code both lookups give for a path that leaves the root, which is why it alone
// becomes Outside. The root serves only that message.
Opened openFailure(int error, const fs::path& file, const fs::path& root) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return failure<Opened>(Fault::Missing, file, "no such file");
    case EXDEV:
      return failure<Opened>(Fault::Outside, file, "leads outside " + root.string());
    case ENXIO:  // a socket, or a device with nothing behind it
      return failure<Opened>(Fault::NotRegular, file, "not a regular file");
    case ELOOP:
      return failure<Opened>(Fault::Unreadable, file, "too many levels of symbolic links");
    default:
      return failure<Opened>(Fault::Unreadable, file,
                             std::string("cannot open (") + std::strerror(error) + ")");
  }
}

// A descriptor becomes an OpenFile only when it is a regular file within
// the cap; otherwise it is closed.
Opened admit(int fd, const fs::path& file, Cap cap) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, because close may overwrite errno before the message is built.
    const int e = errno;
    ::close(fd);
    return failure<Opened>(Fault::Unreadable, file,
                           std::string("cannot read its status (") + std::strerror(e) + ")");
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return failure<Opened>(Fault::NotRegular, file, "not a regular file (" + typeOf(st.st_mode) + ")");
  }
  // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
  // number. A file of exactly the cap's size is accepted.
  const auto size = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
  if (size > cap.bytes) {
    ::close(fd);
    return failure<Opened>(Fault::TooLarge, file,
                           std::to_string(size) + " bytes, over the " + sizeText(cap.bytes) + " cap for " +
                               std::string(cap.what));
  }
  // Non-blocking mode was wanted only for the open itself, so later reads get an ordinary
  // descriptor. If the flags can't be read, they are left as they are.
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  Opened o;
  o.file = OpenFile(fd, size);
  return o;
}

// Where an open descriptor really is, through /proc (empty when unknown).
fs::path realPathOf(int fd) {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  return ec ? fs::path() : p;
}

// The character after the prefix must be a slash, or a sibling folder would pass: with root
// "/data/movies", the path "/data/movies2/a" has '2' at index 12 and is refused. The root itself
// does not count as inside. "/" is handled apart because it already ends in the slash.
bool isInside(const fs::path& real, const fs::path& realRoot) {
  const std::string r = real.string(), root = realRoot.string();
  if (root == "/") return !r.empty() && r.front() == '/';
  return r.size() > root.size() && r.compare(0, root.size(), root) == 0 && r[root.size()] == '/';
}

// The real-path check: opens as a plain openat would (links followed), then
// asks where the file opened lies.
int openChecked(int dir, const std::string& relative, int& error) {
  const int fd = ::openat(dir, relative.c_str(), kOpenFlags);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  const fs::path realRoot = realPathOf(dir), real = realPathOf(fd);
  if (realRoot.empty() || real.empty() || !isInside(real, realRoot)) {
    ::close(fd);
    // Without /proc nothing tells where the file lies: refused, but not
    // called outside.
    error = realRoot.empty() || real.empty() ? ENOTSUP : EXDEV;
    return -1;
  }
  return fd;
}

// Returns a descriptor the caller must close, or -1 with the reason in error; error means nothing
// after a success.
int openResolvedBeneath(int dir, const std::string& relative, int& error) {
  if (kernelResolve.load()) {
    // Zeroed because openat2 rejects a call whose unused fields are not zero, such as a mode
    // without file creation.
    open_how how{};
    how.flags = static_cast<std::uint64_t>(kOpenFlags);
    // The kernel checks every step of the lookup, so a "..", an absolute path or a link that
    // leaves the folder fails instead of being followed.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, dir, relative.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    error = errno;
    // A kernel without openat2, or a sandbox that forbids it: check the real path instead.
    if (error != ENOSYS && error != EPERM) return -1;
  }
  return openChecked(dir, relative, error);
}

}  // namespace

// ---- Caps and kinds

Cap capFor(Kind kind) {
  switch (kind) {
    case Kind::Store:
      return {64 * kMiB, "a store file"};
    case Kind::InputScript:
      return {16 * kMiB, "an input script"};
    case Kind::Movie:
      return {64 * kMiB, "a movie"};
    case Kind::Picture:
      return {64 * kMiB, "a PNG picture"};
    case Kind::XmlDescription:
      return {32 * kMiB, "an XML description"};
    case Kind::AmfData:
      return {64 * kMiB, "AMF3 data"};
    case Kind::Sound:
      return {256 * kMiB, "a sound"};
    case Kind::Video:
      return {kGiB, "a video"};
    case Kind::Other:
      break;
  }
  return {64 * kMiB, "an asset"};
}

// The first match in the table wins, and a name with no listed ending gets Other, hence the
// general asset cap.
Kind kindFor(std::string_view name) {
  for (const Ending& e : kEndings)
    if (endsWithLower(name, e.ending)) return e.kind;
  return Kind::Other;
}

// Picks the largest unit that divides the size exactly, so nothing is rounded: 67108864 gives "64
// MiB", but 1536 stays "1536 bytes".
std::string sizeText(std::uint64_t bytes) {
  if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

void testing::setKernelResolve(bool on) { kernelResolve.store(on); }

// ---- OpenFile

OpenFile::OpenFile(OpenFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }

// The file held before is closed first; the self-assignment test keeps that from closing the
// descriptor about to be kept. The source is left with -1, so only one object closes it.
OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    size_ = other.size_;
    other.fd_ = -1;
  }
  return *this;
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Hands the descriptor over: the destructor will no longer close it, so the caller must.
int OpenFile::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

// ---- Opening and reading

namespace {

// Built on first use, so a watcher can be set even during static initialization.
OpenWatcher& openWatcher() {
  static OpenWatcher watcher;
  return watcher;
}

Opened openBeneathUnwatched(const fs::path& root, std::string_view relative, Cap cap) {
  const std::string rel(relative);
  // The message's path stops at the first NUL; a name without one is kept whole.
  const fs::path file = root / rel.substr(0, rel.find('\0'));
  // c_str() ends at a NUL for the system calls, so a name containing one would open a different,
  // shorter name.
  if (rel.empty() || rel.find('\0') != std::string::npos)
    return failure<Opened>(Fault::Missing, file, "not a file name");
  // O_PATH gives a handle that only marks a place for the lookup, without read access to the
  // folder.
  const int dir = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    const int e = errno;
    return failure<Opened>(e == ENOENT || e == ENOTDIR ? Fault::Missing : Fault::Unreadable, file,
                           "its folder " + root.string() + " cannot be opened (" + std::strerror(e) + ")");
  }
  int error = 0;
  const int fd = openResolvedBeneath(dir, rel, error);
  ::close(dir);
  if (fd < 0) return openFailure(error, file, root);
  return admit(fd, file, cap);
}

}  // namespace

void watchOpens(OpenWatcher watcher) { openWatcher() = std::move(watcher); }

Opened openBeneath(const fs::path& root, std::string_view relative, Cap cap) {
  Opened opened = openBeneathUnwatched(root, relative, cap);
  // The flag tells whether something was found, not whether it was usable: a file over its cap
  // reports true, a missing one false.
  if (openWatcher()) openWatcher()(root, relative, opened || opened.fault != Fault::Missing);
  return opened;
}

Opened openPath(const fs::path& path, Cap cap) {
  if (path.empty()) return failure<Opened>(Fault::Missing, path, "not a file name");
  const int fd = ::open(path.c_str(), kOpenFlags);
  if (fd < 0) return openFailure(errno, path, path.parent_path());
  return admit(fd, path, cap);
}

namespace {

// Reads the whole file, never more than one byte past the cap: a file that
// grew past it while being read is refused too.
Read readWhole(Opened opened, const fs::path& file, Cap cap) {
  Read r;
  if (!opened) {
    r.fault = opened.fault;
    r.error = std::move(opened.error);
    return r;
  }
  const int fd = opened.file.fd();
  // The extra byte tells a file that fills the cap exactly from one that exceeds it.
  const std::uint64_t limit = cap.bytes + 1;
  std::vector<std::uint8_t>& b = r.bytes;
  // One byte more than the size seen at opening lets a file that has not grown reach its end
  // without enlarging the buffer.
  b.resize(static_cast<std::size_t>(std::min(limit, opened.file.size() + 1)));
  std::size_t got = 0;
  for (;;) {
    if (got == b.size()) {
      if (b.size() >= limit) break;
      // Doubles up to the limit: with a cap of 100 and a 10-byte file that keeps growing, the
      // buffer goes 11, 22, 44, 88, 101. Once 101 bytes are filled the loop stops and the file is
      // refused.
      b.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, std::uint64_t{b.size()} * 2)));
    }
    const ssize_t n = ::read(fd, b.data() + got, b.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      return failure<Read>(Fault::Unreadable, file, std::string("cannot read (") + std::strerror(e) + ")");
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > cap.bytes)
    return failure<Read>(
        Fault::TooLarge, file,
        "grew past the " + sizeText(cap.bytes) + " cap for " + std::string(cap.what) + " while it was read");
  // Drops the unused tail, so a file that shrank after opening yields just the bytes read.
  b.resize(got);
  return r;
}

}  // namespace

Read readBeneath(const fs::path& root, std::string_view relative, Cap cap) {
  return readWhole(openBeneath(root, relative, cap), root / std::string(relative), cap);
}

Read readPath(const fs::path& path, Cap cap) { return readWhole(openPath(path, cap), path, cap); }

}  // namespace rt::files
