#pragma once
// FileAssetSource: reads asset files from a folder on disk.
//
// With escaping off, an id is read from root + id exactly as written (spaces
// included). With escaping on, the id's address is "app:/" followed by
// root + id, URL-escaped together, and the file read is the one that address
// names: the install directory joined with the address, unescaped once. So
// both forms name the file root + id, under the install directory when
// escaping is on; percent signs in an id are part of the file name and are
// never decoded a second time.
//
// Ids are relative paths. An id that is absolute, holds a ".." segment or a
// NUL byte would reach outside the root; it is refused with a trace and
// gives no data. The root is the folder `root` names (the install directory
// joined with it when escaping is on), and nothing below it is read through
// a link that leads out of it. Only regular files are read, each within the
// cap for its kind (docs/files.md).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "library/assets/sources/abstract_asset_source.h"

class FileAssetSource : public AbstractAssetSource {
 public:
  explicit FileAssetSource(std::string root = "", bool escape = true);

  std::optional<rt::ByteArray> getByteArray(std::string_view id) override;
  rt::files::Read readAsset(std::string_view id) override;

  // The address of an id: "app:/" + escaped(root + id) with escaping on,
  // root + id otherwise.
  std::string addressFor(std::string_view id) const;
  // The file an address names.
  static std::filesystem::path fileFor(std::string_view address);

  // The application's install directory, which "app:/" addresses. It starts
  // as the folder of the running program; tests point it elsewhere.
  static void setInstallDirectory(std::filesystem::path dir);
  static const std::filesystem::path& installDirectory();

  // Escapes every byte except ASCII letters, digits, "-", "_", ".", "~" and
  // "/" as %XX (upper-case hex). unescape reverses it exactly; a "%" not
  // followed by two hex digits stays as it is.
  static std::string urlEscape(std::string_view text);
  static std::string urlUnescape(std::string_view text);

  // True when an id stays inside the root: relative, no ".." segment, no NUL.
  static bool isContainedId(std::string_view id);

 private:
  // The folder reads stay below, and the id's path inside it.
  std::pair<std::filesystem::path, std::string> locate(std::string_view id) const;

  std::string root_;
  bool escape_;
};
