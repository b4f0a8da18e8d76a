#pragma once
// AssetManager: the one static door to the asset files. It forwards to the
// current asset source, which the entry object sets once the asset tree is
// mounted. Before a source is set every read gives nothing (with a trace).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "library/assets/sources/abstract_asset_source.h"

class AssetManager {
 public:
  AssetManager() = delete;

  // Movie files (docs/movie-format.md) lie in this folder of the asset tree,
  // one subfolder a kind ("menus/", "talk/", ...), and end in this extension:
  // "movies/menus/OptionsGraphic.json".
  static constexpr std::string_view kMovieFolder = "movies/";
  static constexpr std::string_view kMovieExtension = ".json";
  // The path of a movie by its name under the movie folder, without the
  // extension: "menus/OptionsGraphic" -> "movies/menus/OptionsGraphic.json".
  static std::string moviePath(std::string_view name);

  // Sets the current source (null removes it).
  static void setAssetSource(std::shared_ptr<AbstractAssetSource> source);

  static std::optional<rt::ByteArray> getByteArray(std::string_view id);
  static std::shared_ptr<rt::sound::Sound> loadSound(std::string_view id);
  static void loadImage(std::string_view id, AbstractAssetSource::ImageCallback onComplete,
                        std::optional<std::string> name = std::nullopt, bool assetMovie = false);
  // Without a source the list still completes, in a later frame, with
  // nothing in it.
  static void loadImageList(const AbstractAssetSource::IdMap& ids,
                            AbstractAssetSource::ImageListCallback onComplete);
  static void unloadAssetMovie(std::string_view name);
  static rt::display::SymbolPtr getClassFromAssetMovie(std::string_view name,
                                                       std::string_view className);
  // The whole file as UTF-8 text, as it is; "" for a missing file.
  static std::string getStringFromBytes(std::string_view id);
};
