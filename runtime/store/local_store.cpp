/*
 * Keeps named objects as checksummed files and shares one LocalStore per name. getLocal checks the
 * name, takes the path from the settings and builds the store, which loads at once: leftover
 * temporaries are removed, then the main file is tried, then the backup. Bytes go through
 * unpackFile to the AMF decoder; flush goes the other way and reads its own output back before
 * touching the disk. It then syncs a temporary file, renames the old file to the backup and the
 * new one into place. The settings and the table of stores are one process-wide object without a
 * lock.
 */
#include "runtime/store/local_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"
#include "runtime/files/files.h"

namespace rt::store {

namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kMagic[4] = {'Z', 'M', 'S', 'T'};

// The transparent std::less<> lets getLocal look up a string_view without building a string first.
struct Settings {
  fs::path directory;
  std::string appFolder = "zandermoor";
  testing::CrashPoint crash = testing::CrashPoint::None;
  std::map<std::string, std::shared_ptr<LocalStore>, std::less<>> stores;
};

Settings& settings() {
  static Settings s;
  return s;
}

// Reads errno, so it must run before any other call that can change it; flush builds its texts
// ahead of close and unlink for that reason.
std::string errnoText(const char* what, const fs::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

// Header numbers are big-endian on every machine: 0x0102 is stored as 01 02.
void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}
// Needs four readable bytes at p. Each byte is widened before its shift, since a byte of 0x80 or
// more shifted by 24 would not fit a signed int.
std::uint32_t getU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// write may take only part of the bytes, so the loop goes on from `done`. An interrupted call is
// retried; a result of zero counts as failure, which keeps the loop from spinning.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A rename is a change to the folder, so it is the folder that must be synced for the new names to
// survive a power loss.
bool syncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// The name becomes part of a file name: without '/' and without a leading '.', it cannot lead to
// another folder or make a hidden file.
bool validName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Appends to the last component, where operator/ would add a new one: "a.zmstore" with ".bak"
// gives "a.zmstore.bak".
fs::path withSuffix(const fs::path& p, std::string_view suffix) {
  fs::path r = p;
  r += std::string(suffix);
  return r;
}

}  // namespace

// ---- Container

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  // Built once, on the first call: entry i is the remainder of byte i, worked out bit by bit with
  // the reflected polynomial.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones makes leading zero bytes count. With no input the two inversions cancel
  // and the result is 0.
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Layout by offset: magic 0, version 4, flags 6, payload length 8, CRC of the payload 12, payload
// 16. A 5-byte payload gives a 21-byte file whose length field is 00 00 00 05. unpackFile reads
// these same offsets, so the two must change together.
std::vector<std::uint8_t> packFile(std::span<const std::uint8_t> payload) {
  if (payload.size() > 0xFFFFFFFFu) throw std::length_error("a store payload above 4 GiB");
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + payload.size());
  out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
  putU16(out, kFormatVersion);
  putU16(out, 0);  // flags
  putU32(out, static_cast<std::uint32_t>(payload.size()));
  putU32(out, crc32(payload));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

bool looksLikeStoreFile(std::span<const std::uint8_t> file) {
  return file.size() >= 4 && std::memcmp(file.data(), kMagic, 4) == 0;
}

// On success `payload` is a view into `file`, not a copy, so the file's bytes must outlive it. Use
// it only after a true result: a checksum failure leaves it set.
bool unpackFile(std::span<const std::uint8_t> file, std::span<const std::uint8_t>& payload,
                std::string& error) {
  if (!looksLikeStoreFile(file)) {
    error = "not a store file (the magic \"ZMST\" is missing)";
    return false;
  }
  // The magic check proves only four bytes; this one makes the reads up to offset 15 valid and
  // keeps the size subtraction below from wrapping.
  if (file.size() < kHeaderSize) {
    error = "the file ends inside its header (" + std::to_string(file.size()) + " bytes)";
    return false;
  }
  const std::uint16_t version = static_cast<std::uint16_t>(file[4] << 8 | file[5]);
  const std::uint16_t flags = static_cast<std::uint16_t>(file[6] << 8 | file[7]);
  if (version != kFormatVersion) {
    error = "format version " + std::to_string(version) + " is not one this program reads";
    return false;
  }
  if (flags != 0) {
    error = "unknown header flags " + std::to_string(flags);
    return false;
  }
  // The length must match exactly, so a cut file and one with extra bytes are both refused: with a
  // length of 5, only 21 bytes pass.
  const std::uint32_t length = getU32(file.data() + 8);
  if (length != file.size() - kHeaderSize) {
    error = "the header gives " + std::to_string(length) + " payload bytes, the file holds " +
            std::to_string(file.size() - kHeaderSize);
    return false;
  }
  payload = file.subspan(kHeaderSize);
  if (crc32(payload) != getU32(file.data() + 12)) {
    error = "the checksum does not match the payload";
    return false;
  }
  return true;
}

// ---- Settings

void setDataDirectory(fs::path dir) { settings().directory = std::move(dir); }
void setAppFolder(std::string folder) { settings().appFolder = std::move(folder); }

// Variables set to an empty string count as unset, and a relative XDG_DATA_HOME is skipped. The
// app folder is added only to the last two choices: HOME=/home/u gives
// /home/u/.local/share/zandermoor by default. Stores already open keep the path they were built
// with.
fs::path dataDirectory() {
  const Settings& s = settings();
  if (!s.directory.empty()) return s.directory;
  if (const char* d = std::getenv("ZM_DATA_DIR"); d && *d) return fs::path(d);
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && fs::path(x).is_absolute()) {
    return fs::path(x) / s.appFolder;
  }
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / s.appFolder;
  return {};
}

// Stays in force for every later flush until it is set back to None.
void testing::setCrashPoint(CrashPoint p) { settings().crash = p; }

std::shared_ptr<LocalStore> getLocal(std::string_view name) {
  if (!validName(name)) {
    throw std::invalid_argument("a store name is letters, digits, '_', '-' and '.': \"" + std::string(name) +
                                "\"");
  }
  auto& stores = settings().stores;
  auto it = stores.find(name);
  if (it != stores.end()) return it->second;
  const fs::path dir = dataDirectory();
  fs::path file = dir.empty() ? fs::path() : dir / (std::string(name) + ".zmstore");
  // The constructor reads the file, and the store enters the table only afterwards, so a throw
  // here leaves no entry behind.
  auto store = std::make_shared<LocalStore>(std::string(name), std::move(file));
  stores.emplace(std::string(name), store);
  return store;
}

// A caller still holding a store keeps it alive; the next getLocal builds a second object with its
// own data on the same file.
void resetStores() { settings().stores.clear(); }

// ---- LocalStore

LocalStore::LocalStore(std::string name, fs::path file)
    : name_(std::move(name)), file_(std::move(file)), data_(rt::amf::Object::anonymous()) {
  load();
}

void LocalStore::load() {
  if (file_.empty()) {
    rt::trace("[LocalStore.getLocal]", name_ + ":", "no data directory; the store stays in memory");
    return;
  }
  removeStaleTemporaries();
  // The backup is tried whether the main file was missing, unreadable or damaged. If neither
  // loads, data_ stays the empty object from the constructor.
  if (loadFile(file_, false)) return;
  loadFile(withSuffix(file_, ".bak"), true);
}

// Temporary files of flushes that a crash cut short. Unlinking never
// follows a link, so one planted here takes nothing else with it.
void LocalStore::removeStaleTemporaries() {
  const std::string prefix = file_.filename().string() + ".tmp";
  std::error_code ec;
  // The error code forms are used so that a folder that does not exist yet, as on a first run,
  // just ends the loop instead of throwing.
  for (fs::directory_iterator it(file_.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(prefix) && ::unlink(it->path().c_str()) == 0)
      rt::trace("[LocalStore.getLocal]", name_ + ":",
                "removed the temporary file of a flush cut short:", it->path().string());
  }
}

// Reads one file into data_. False when it is missing or was not good. The
// store's folder is its root: neither the file nor a link in its place may
// lead out of it, and only a regular file within the cap is read.
bool LocalStore::loadFile(const fs::path& p, bool isBackup) {
  const rt::files::Read read = rt::files::readBeneath(p.parent_path(), p.filename().string(),
                                                      rt::files::capFor(rt::files::Kind::Store));
  // No trace here: a missing file is normal before the first flush.
  if (read.fault == rt::files::Fault::Missing) return false;
  if (!read) {
    const std::string error = "cannot read " + read.error;
    if (isBackup) {
      rt::trace("[LocalStore.getLocal]", name_ + ":", error);
    } else {
      // Whatever the backup holds, the file that cannot be read may hold
      // newer data: it is never saved over, and the log says so.
      rt::trace("[LocalStore.getLocal]", name_ + ":", error + ";",
                "it is left as it is and this store will not be saved until it can be read");
      blocked_ = error;
    }
    return false;
  }
  std::span<const std::uint8_t> payload;
  std::string error;
  if (!unpackFile(read.bytes, payload, error)) {
    setAside(p, error);
    return false;
  }
  const std::string source = p.string();
  auto v = rt::amf::decode(payload, {.source = source, .trace = false});
  if (!v) {
    setAside(p, "its AMF3 payload is damaged at payload " + v.error().text());
    return false;
  }
  auto root = v->asObject();
  if (!root) {
    setAside(p, "it holds " + rt::amf::typePhrase(v->type()) + ", not an object");
    return false;
  }
  // Assigned only after every check has passed, so a refused main file leaves nothing half read
  // when the backup is tried.
  data_ = std::move(root);
  if (isBackup) rt::trace("[LocalStore.getLocal]", name_ + ":", "read the backup", p.string());
  return true;
}

void LocalStore::setAside(const fs::path& p, const std::string& reason) {
  fs::path aside = withSuffix(p, ".damaged");
  // Picks the first free name: ".damaged", then ".damaged-2", ".damaged-3". exists() follows links
  // and is false for a dangling one, hence the second test; rename would replace such a link.
  for (int n = 2; fs::exists(aside) || fs::is_symlink(aside); ++n) {
    aside = withSuffix(p, ".damaged-" + std::to_string(n));
  }
  if (::rename(p.c_str(), aside.c_str()) == 0) {
    rt::trace("[LocalStore.getLocal]", name_ + ":", p.string(), "is damaged (" + reason + "); kept as",
              aside.string());
    syncDirectory(p.parent_path());
    return;
  }
  const std::string why = errnoText("cannot set aside", p);
  rt::trace("[LocalStore.getLocal]", name_ + ":", p.string(), "is damaged (" + reason + ");", why);
  // Only the main file blocks saving; for a damaged backup, p is the ".bak" path.
  if (p == file_) blocked_ = p.string() + " is damaged and could not be set aside";
}

// Repeats the unpack, decode and object checks of loadFile. A check added there belongs here too,
// or flush could write a file the next load refuses.
std::optional<std::string> LocalStore::readBackProblem(const std::vector<std::uint8_t>& file) {
  std::span<const std::uint8_t> payload;
  std::string error;
  if (!unpackFile(file, payload, error)) return "the written file would not unpack (" + error + ")";
  auto v = rt::amf::decode(payload, {.source = "the data to be written", .trace = false});
  if (!v) return "the data would not read back: " + v.error().text();
  if (!v->asObject())
    return "the data would read back as " + rt::amf::typePhrase(v->type()) + ", not an object";
  return std::nullopt;
}

FlushStatus LocalStore::fail(std::string error) {
  rt::trace("[LocalStore.flush]", name_ + ":", error);
  return {false, std::move(error)};
}

FlushStatus LocalStore::flush() {
  if (file_.empty()) return fail("no data directory (set ZM_DATA_DIR or HOME)");
  if (!blocked_.empty()) return fail("not replacing the stored file: " + blocked_);
  std::vector<std::uint8_t> bytes;
  try {
    // Encoding and packing can both throw; the caller gets a failed status instead, with the disk
    // untouched.
    bytes = packFile(rt::amf::encode(rt::amf::Value(data_)));
  } catch (const std::exception& e) {
    return fail(std::string("the data cannot be written: ") + e.what());
  }
  const auto cap = rt::files::capFor(rt::files::Kind::Store);
  // This is the cap loadFile reads with, so a larger file could not be loaded again.
  if (bytes.size() > cap.bytes)
    return fail("the data takes " + std::to_string(bytes.size()) + " bytes, over the " +
                rt::files::sizeText(cap.bytes) + " cap for " + std::string(cap.what) +
                "; nothing was written");
  // What replaces the stored file must read back as the next start will
  // read it: a store the reader refuses would be set aside with its backup,
  // every slot lost. A store is a few kilobytes, so it is read here once.
  if (auto why = readBackProblem(bytes)) return fail(*why + "; the stored file is kept as it was");
  const fs::path dir = file_.parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("cannot make the folder " + dir.string() + ": " + ec.message());

  // A fresh name each time, created exclusively: the temporary file can never
  // be a file or a link that was already there.
  std::string tempName = withSuffix(file_, ".tmp-XXXXXX").string();
  // mkostemp replaces the X's in the buffer itself, so `temp` is taken from it only afterwards.
  // The file lies in the store's own folder, because rename cannot cross file systems.
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  const fs::path temp = tempName;
  const fs::path backup = withSuffix(file_, ".bak");
  if (fd < 0) return fail(errnoText("cannot create", temp));
  // The contents are synced before any rename, so that the final name does not come to stand for
  // data that never reached the disk.
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  const std::string writeError = written ? "" : errnoText("cannot write", temp);
  ::close(fd);
  if (!written) {
    ::unlink(temp.c_str());
    return fail(writeError);
  }
  const auto crash = settings().crash;
  // Returns without cleaning up, as a real crash would; the next load removes the temporary file.
  if (crash == testing::CrashPoint::AfterTemporaryWrite) return {false, "crashed (test)"};

  // The old file becomes the backup; a crash from here to the next rename
  // leaves the backup, which the next run reads.
  const bool hadFile = fs::exists(file_, ec);
  // Without a main file the existing backup is left alone. After a damaged main file was set
  // aside, the backup that was loaded therefore survives this flush.
  if (hadFile && ::rename(file_.c_str(), backup.c_str()) != 0) {
    const std::string e = errnoText("cannot move to the backup", file_);
    ::unlink(temp.c_str());
    return fail(e);
  }
  if (crash == testing::CrashPoint::AfterBackup) return {false, "crashed (test)"};
  if (::rename(temp.c_str(), file_.c_str()) != 0) {
    const std::string e = errnoText("cannot rename into place", temp);
    // Undone only if this flush moved the old file; otherwise the backup is an earlier one and
    // stays where it is.
    if (hadFile) ::rename(backup.c_str(), file_.c_str());
    ::unlink(temp.c_str());
    return fail(e);
  }
  // The new file is already in place here; a failure means the renames may not outlast a power
  // loss.
  if (!syncDirectory(dir)) return fail(errnoText("cannot sync the folder", dir));
  return {true, {}};
}

}  // namespace rt::store
