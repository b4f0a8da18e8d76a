#pragma once
// Movie files (docs/movie-format.md): JSON data describing a library of
// symbols and a main clip. Nothing in a movie file is ever run: unknown
// fields are ignored, labels and texts stay text.
//
//   auto loader = rt::display::Loader::create();
//   loader->onComplete.add(this, [this, l = loader.get()] { use(l->content()); });
//   loader->onError.add(this, [](const std::string& why) { ... });
//   loader->loadBytes(bytes, "talk/Harper.movie.json", rt::display::folderReader("assets/movies/talk"));
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/lifetime.h"
#include "runtime/core/signal.h"
#include "runtime/display/display_object.h"
#include "runtime/display/movie_clip.h"
#include "runtime/files/files.h"

namespace rt::display {

class BitmapData;

// Gives the bytes of a file a movie names, by its path relative to the
// movie's folder (already checked to stay inside it), or the reason there
// are none, naming the file.
using FileReader = std::function<files::Read(const std::string& path)>;
// Reads files below a directory on disk: regular files only, within the cap
// for their kind, never through a link that leads out of the directory
// (docs/files.md).
FileReader folderReader(std::string directory);
// Whether a path a movie names is relative and stays inside its folder.
bool isSafeRelativePath(std::string_view path);

class MovieLibrary {
 public:
  std::string file;
  std::map<std::string, SymbolPtr, std::less<>> symbols;
  std::shared_ptr<const ClipSymbol> main;

  SymbolPtr symbol(std::string_view name) const;
  // A fresh object of a symbol, or nullptr when there is none by that name
  // (or it is a sound).
  DisplayObjectPtr instantiate(std::string_view name) const;
};

struct MovieResult {
  std::shared_ptr<MovieLibrary> library;  // nullptr on failure
  std::string error;                      // "<file>: <where>: <what>"
};

// Reads a movie file's bytes; `file` names it in messages. Referenced files
// (PNG bitmaps, sounds) are read through `reader`.
MovieResult parseMovie(std::span<const std::uint8_t> bytes, const std::string& file,
                       const FileReader& reader);

// Loads a movie (or a PNG image) from bytes. The result arrives in a later
// frame: onComplete, or onError with a message naming the file and the fault.
class Loader : public std::enable_shared_from_this<Loader> {
 public:
  static std::shared_ptr<Loader> create();
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  void loadBytes(std::vector<std::uint8_t> bytes, std::string file, FileReader reader = {});
  Signal<> onComplete;
  Signal<const std::string&> onError;

  bool loaded() const { return loaded_; }
  bool loading() const { return loading_; }
  const std::string& error() const { return error_; }
  const std::string& file() const { return file_; }
  // The root: its first child is the main clip (or the image's bitmap).
  // Every load makes a fresh copy.
  const std::shared_ptr<Sprite>& content() const { return content_; }
  // The main clip, or nullptr (an image, or not loaded).
  std::shared_ptr<MovieClip> mainClip() const;
  const std::shared_ptr<MovieLibrary>& library() const { return library_; }
  // The pixels of a loaded image.
  const std::shared_ptr<BitmapData>& bitmapData() const { return bitmap_; }
  // Stops every clip and timeline sound in the content, empties it and
  // forgets the movie; a load under way is abandoned.
  void unloadAndStop();

 private:
  Loader();
  void finish(std::vector<std::uint8_t> bytes, FileReader reader);

  Lifetime pending_;
  bool loaded_ = false, loading_ = false;
  std::string error_, file_;
  std::shared_ptr<Sprite> content_;
  std::shared_ptr<MovieLibrary> library_;
  std::shared_ptr<BitmapData> bitmap_;
};

// The program's own movie, compiled in: DialogueBack, NewBackButton,
// VideoStartButton and ExamineTapAnimation.
const MovieLibrary& builtinMovie();
DisplayObjectPtr instantiateBuiltin(std::string_view name);
// Its JSON text (the tools check it like any movie).
std::string_view builtinMovieJson();

}  // namespace rt::display
