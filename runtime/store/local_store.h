#pragma once
// The local store: named stores of AMF3 data kept on the device.
//
//   auto store = rt::store::getLocal("ZandermoorSave");   // one object per name for the run
//   store->data().set("saveSlots", slots);                 // in memory only
//   if (!store->flush()) ...                                // written; failures are traced too
//
// Each store is one file under the data directory: a small header of our own
// and the AMF3 of `data` (docs/store-format.md). A write is atomic and keeps
// the previous good file as a backup; a damaged file is reported, set aside
// under a new name and never overwritten.
//
// The data directory is, in this order: the one set with setDataDirectory,
// $ZM_DATA_DIR, $XDG_DATA_HOME/<app folder>, ~/.local/share/<app folder>.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/amf/value.h"

namespace rt::store {

struct FlushStatus {
  bool ok = false;
  std::string error;  // empty on success
  explicit operator bool() const { return ok; }
};

class LocalStore {
 public:
  // Use getLocal.
  LocalStore(std::string name, std::filesystem::path file);
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  const std::string& name() const { return name_; }
  // The stored value: an anonymous dynamic object. Changes stay in memory
  // until flush().
  rt::amf::Object& data() { return *data_; }
  const std::shared_ptr<rt::amf::Object>& dataPtr() const { return data_; }
  // Writes `data` to the file. On failure the file on disk is unchanged (or
  // the backup holds the previous data) and the reason is returned and traced.
  FlushStatus flush();
  // The store's file (empty when no data directory could be found).
  const std::filesystem::path& file() const { return file_; }

 private:
  void load();
  bool loadFile(const std::filesystem::path& p, bool isBackup);
  void removeStaleTemporaries();
  void setAside(const std::filesystem::path& p, const std::string& reason);
  FlushStatus fail(std::string error);
  // Why a packed store file would not read back as an object, or none.
  static std::optional<std::string> readBackProblem(const std::vector<std::uint8_t>& file);

  std::string name_;
  std::filesystem::path file_;
  std::shared_ptr<rt::amf::Object> data_;
  // A file that could be neither read nor set aside is never replaced.
  std::string blocked_;
};

// The store of that name, read from its file on the first call of the run.
// A name is letters, digits, '_', '-' and '.', not starting with '.', at most
// 100 characters; another name throws std::invalid_argument.
std::shared_ptr<LocalStore> getLocal(std::string_view name);
// Forgets every store object (a test's new run): the next getLocal reads the
// file again.
void resetStores();

// Where stores live. An empty path returns to the environment's choice.
void setDataDirectory(std::filesystem::path dir);
// The folder under $XDG_DATA_HOME or ~/.local/share ("zandermoor" unless set).
void setAppFolder(std::string folder);
// Empty when nothing names a directory (no override, no $HOME).
std::filesystem::path dataDirectory();

// ---- The file container (docs/store-format.md).

inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::uint16_t kFormatVersion = 1;

// Header and payload.
std::vector<std::uint8_t> packFile(std::span<const std::uint8_t> payload);
// True when the bytes begin with the store file's magic.
bool looksLikeStoreFile(std::span<const std::uint8_t> file);
// The payload of a store file, or false and the reason.
bool unpackFile(std::span<const std::uint8_t> file, std::span<const std::uint8_t>& payload,
                std::string& error);
// CRC-32 (the IEEE polynomial, as zlib and PNG use).
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

namespace testing {
// Makes the next flushes stop at a point, as a crash there would: the
// temporary file is written, or the old file has also been moved to the
// backup, and nothing after happens.
enum class CrashPoint { None, AfterTemporaryWrite, AfterBackup };
void setCrashPoint(CrashPoint p);
}  // namespace testing

}  // namespace rt::store
