#include "library/assets/sources/file_asset_source.h"

#include <system_error>
#include <vector>

#include "runtime/core/trace.h"

namespace {

constexpr std::string_view kInstallScheme = "app:/";

std::filesystem::path defaultInstallDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  auto cwd = std::filesystem::current_path(ec);
  return ec ? std::filesystem::path(".") : cwd;
}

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

std::optional<rt::ByteArray> FileAssetSource::getByteArray(std::string_view id) {
  if (!isContainedId(id)) {
    rt::trace("[FileAssetSource.getByteArray] refused, outside the root:", id);
    return std::nullopt;
  }
  const std::string address = addressFor(id);
  const std::filesystem::path file = fileFor(address);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    rt::trace("[FileAssetSource.getByteArray] missing", address);
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    rt::trace("[FileAssetSource.getByteArray] unreadable", address);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  stream_.clear();
  stream_.open(file, std::ios::binary);
  if (stream_.is_open() && size > 0)
    stream_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  const bool ok = stream_.is_open() && (size == 0 || stream_.gcount() == static_cast<std::streamsize>(size));
  stream_.close();
  stream_.clear();
  if (!ok) {
    rt::trace("[FileAssetSource.getByteArray] unreadable", address);
    return std::nullopt;
  }
  return rt::ByteArray(std::move(bytes));
}
