/*
 * Maps asset ids to files below a root folder and reads them with a size cap. A read checks the id
 * with isContainedId, splits root and id into a folder and a path inside it with locate, and
 * leaves the reading to readBeneath; getByteArray turns a failure into a trace and an empty
 * result. The address functions are a separate textual view of the same files. All sources share
 * one install directory, looked up anew on each use, so changing it affects later reads of
 * existing sources that escape.
 */
#include "library/assets/sources/file_asset_source.h"

#include <system_error>
#include <vector>

#include "runtime/core/trace.h"

namespace {

constexpr std::string_view kInstallScheme = "app:/";

// Uses Linux's link to the running program, then the working directory, then ".". The error_code
// overloads report failure without throwing.
std::filesystem::path defaultInstallDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  auto cwd = std::filesystem::current_path(ec);
  return ec ? std::filesystem::path(".") : cwd;
}

// A function-local static is set up on first use, so it is ready even when called during the
// start-up of other static objects.
std::filesystem::path& installDirectorySlot() {
  static std::filesystem::path dir = defaultInstallDirectory();
  return dir;
}

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~' || c == '/';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

FileAssetSource::FileAssetSource(std::string root, bool escape)
    : root_(std::move(root)), escape_(escape) {}

void FileAssetSource::setInstallDirectory(std::filesystem::path dir) {
  installDirectorySlot() = std::move(dir);
}

const std::filesystem::path& FileAssetSource::installDirectory() { return installDirectorySlot(); }

std::string FileAssetSource::urlEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Without the cast a byte above 127 could be negative where char is signed, and the shift
    // would index outside kHex. A space, 0x20, gives digits 2 and 0: "%20".
    auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string FileAssetSource::urlUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Decoded output is not scanned again: "%2520" becomes "%20", not a space. A "%" with fewer
    // than two characters after it is copied as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hexValue(text[i + 1]);
      int lo = hexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// Compares whole segments, so "a/../b" is refused while "a..b/c" passes. The last segment ends at
// the end of the id, which then moves start past the size and ends the loop.
bool FileAssetSource::isContainedId(std::string_view id) {
  if (id.empty() || id.front() == '/' || id.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= id.size()) {
    std::size_t end = id.find('/', start);
    if (end == std::string_view::npos) end = id.size();
    if (id.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string FileAssetSource::addressFor(std::string_view id) const {
  std::string joined = root_ + std::string(id);
  return escape_ ? std::string(kInstallScheme) + urlEscape(joined) : joined;
}

std::filesystem::path FileAssetSource::fileFor(std::string_view address) {
  if (address.starts_with(kInstallScheme)) {
    return installDirectory() / urlUnescape(address.substr(kInstallScheme.size()));
  }
  return std::filesystem::path(std::string(address));
}

std::pair<std::filesystem::path, std::string> FileAssetSource::locate(std::string_view id) const {
  // The root's folder ends at its last "/"; what follows it is the start of
  // every file name. With escaping on, the address decodes back to exactly
  // root + id, so the file is the same one below the install directory.
  const auto slash = root_.rfind('/');
  // With root "assets/v2_" and id "menus/a.png" the folder is "assets/" and the inside path
  // "v2_menus/a.png". A root without a slash, such as "assets", is wholly a file name prefix.
  const std::string folder = slash == std::string::npos ? std::string() : root_.substr(0, slash + 1);
  std::string inside = root_.substr(folder.size()) + std::string(id);
  std::filesystem::path base =
      escape_ ? installDirectory() / folder : std::filesystem::path(folder.empty() ? "." : folder);
  return {std::move(base), std::move(inside)};
}

// This override must stay as long as getByteArray calls it: the base version calls getByteArray,
// so the two would call each other without end.
rt::files::Read FileAssetSource::readAsset(std::string_view id) {
  if (!isContainedId(id)) {
    // The message shows the id only up to its first NUL byte.
    return rt::files::Read::refused(rt::files::Fault::Outside,
                                    "\"" + std::string(id.substr(0, id.find('\0'))) + "\": outside the root");
  }
  const auto [base, inside] = locate(id);
  return rt::files::readBeneath(base, inside, rt::files::capFor(id));
}

std::optional<rt::ByteArray> FileAssetSource::getByteArray(std::string_view id) {
  if (!isContainedId(id)) {
    rt::trace("[FileAssetSource.getByteArray] refused, outside the root:", id);
    return std::nullopt;
  }
  rt::files::Read read = readAsset(id);
  using rt::files::Fault;
  switch (read.fault) {
    case Fault::None:
      return rt::ByteArray(std::move(read.bytes));
    case Fault::Missing:
    case Fault::NotRegular:
      rt::trace("[FileAssetSource.getByteArray] missing", read.error);
      break;
    case Fault::TooLarge:
    // The id itself passed the check above, so Outside from this class's readAsset comes from the
    // read below the folder.
    case Fault::Outside:
      rt::trace("[FileAssetSource.getByteArray] refused", read.error);
      break;
    case Fault::Unreadable:
      rt::trace("[FileAssetSource.getByteArray] unreadable", read.error);
      break;
  }
  return std::nullopt;
}
