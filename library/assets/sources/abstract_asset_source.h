#pragma once
// AbstractAssetSource: turns an asset id (a relative path with forward
// slashes, such as "audio/sfx/click 1.mp3") into the file's bytes, and builds
// sounds, images and movies from those bytes. A concrete source supplies
// getByteArray; the rest is built on it. Everything runs on the frame thread.
// Reads and sound decoding happen within the call; images and movies are
// built in a later frame.
//
// Movies are data (docs/movie-format.md): nothing in an asset file is ever
// run, and the "classes" of a kept movie are its symbols.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/byte_array.h"
#include "runtime/core/lifetime.h"
#include "runtime/display/movie_file.h"
#include "runtime/files/files.h"
#include "runtime/sound/sound.h"

class AbstractAssetSource {
 public:
  using SoundPtr = std::shared_ptr<rt::sound::Sound>;
  using LoaderPtr = std::shared_ptr<rt::display::Loader>;
  using IdMap = std::map<std::string, std::string, std::less<>>;
  using LoaderMap = std::map<std::string, LoaderPtr, std::less<>>;
  // The loader once ready, and the name the load was given (none when none).
  using ImageCallback = std::function<void(const LoaderPtr& loader, const std::optional<std::string>& name)>;
  using ImageListCallback = std::function<void(LoaderMap loaded)>;

  AbstractAssetSource() = default;
  AbstractAssetSource(const AbstractAssetSource&) = delete;
  AbstractAssetSource& operator=(const AbstractAssetSource&) = delete;
  // Loads under way are abandoned: their completions never come.
  virtual ~AbstractAssetSource() = default;

  // The sound of a file, or null when the file is missing or cannot be
  // decoded. An id whose last three characters are "wav" is read as
  // headerless 32-bit float stereo samples at 44.1 kHz; anything else as
  // compressed audio (MP3).
  virtual SoundPtr loadSound(std::string_view id);

  // The same names mapped to their sounds, built within the call; a name
  // whose file is missing or undecodable maps to null.
  virtual std::map<std::string, SoundPtr, std::less<>> loadSoundList(
      const std::map<std::string, std::string, std::less<>>& ids);

  // Loads a PNG image or a movie from the file's bytes and, in a later
  // frame, calls onComplete with the loader (its content's first child is
  // the movie's main clip or the image's bitmap) and the name. With
  // `assetMovie` the loader is also kept under the name (the id when no name
  // is given) for getClassFromAssetMovie and unloadAssetMovie. A file that
  // is missing or damaged never calls back (traced).
  virtual void loadImage(std::string_view id, ImageCallback onComplete,
                         std::optional<std::string> name = std::nullopt, bool assetMovie = false);

  // Loads every entry at once; when the last is ready, onComplete is called
  // once with the names mapped to their loaders. It always comes, in a later
  // frame: a file that is missing or damaged leaves its name out of the map
  // (traced), so a screen that waits for its list never hangs on it; an
  // empty list completes with an empty map.
  virtual void loadImageList(const IdMap& ids, ImageListCallback onComplete);

  // The whole file as a fresh byte array at read position 0, or none. The
  // base has no files.
  virtual std::optional<rt::ByteArray> getByteArray(std::string_view id);
  // The same read with the reason when there is no file, naming it (a movie
  // reports it for the files it names). The base asks getByteArray.
  virtual rt::files::Read readAsset(std::string_view id);

  // Unloads a kept movie (stopping everything that plays in it) and forgets
  // it. An unknown name does nothing (traced).
  virtual void unloadAssetMovie(std::string_view name);
  // The symbol of that name in a kept movie, or null (traced) when the movie
  // or the symbol is not there. It is data: symbol->instantiate() makes one.
  virtual rt::display::SymbolPtr getClassFromAssetMovie(std::string_view name,
                                                        std::string_view className);

 protected:
  // Movies loaded with the keep flag, by name.
  LoaderMap _assetMovies;

 private:
  // Starts a load; false when the file is missing. Exactly one of the two
  // functions is called later, unless the source has gone.
  bool startLoad(std::string_view id, std::function<void(const LoaderPtr&)> loaded,
                 std::function<void()> failed);
  LoaderPtr takePending(const rt::display::Loader* loader);

  // Loads under way: the loader holds only a weak reference to itself.
  std::map<const rt::display::Loader*, LoaderPtr> pending_;
  rt::Lifetime life_;
};
