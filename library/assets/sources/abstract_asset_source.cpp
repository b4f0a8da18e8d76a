/*
 * Builds sounds, images and kept movies from the bytes that the virtual getByteArray supplies.
 * Sounds are decoded within the call. Images and movies go through startLoad, which parks the
 * loader in pending_ until one of its two events fires; takePending then hands it over, and
 * loadImage or loadImageList passes it to the caller. Loaders that loadImage is told to keep stay
 * in _assetMovies, where getClassFromAssetMovie looks up symbols until unloadAssetMovie takes them
 * out.
 */
#include "library/assets/sources/abstract_asset_source.h"

#include <vector>

#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

namespace {

rt::sound::Encoding encodingFor(std::string_view id) {
  return id.ends_with("wav") ? rt::sound::Encoding::PcmFloatStereo : rt::sound::Encoding::Mp3;
}

}  // namespace

AbstractAssetSource::SoundPtr AbstractAssetSource::loadSound(std::string_view id) {
  auto bytes = getByteArray(id);
  if (!bytes) return nullptr;
  auto sound = rt::sound::makeSound(std::vector<std::uint8_t>(bytes->bytes()), encodingFor(id));
  if (!sound) rt::trace("[AbstractAssetSource.loadSound] cannot decode", id);
  return sound;
}

std::map<std::string, AbstractAssetSource::SoundPtr, std::less<>> AbstractAssetSource::loadSoundList(
    const std::map<std::string, std::string, std::less<>>& ids) {
  std::map<std::string, SoundPtr, std::less<>> sounds;
  for (const auto& [name, id] : ids) sounds[name] = loadSound(id);
  return sounds;
}

std::optional<rt::ByteArray> AbstractAssetSource::getByteArray(std::string_view) { return std::nullopt; }

rt::files::Read AbstractAssetSource::readAsset(std::string_view id) {
  if (auto bytes = getByteArray(id)) return {bytes->bytes(), rt::files::Fault::None, {}};
  return rt::files::Read::refused(rt::files::Fault::Missing, std::string(id) + ": no such asset");
}

namespace {

// The folder of an id, with its trailing "/" ("" for a file at the root).
std::string folderOf(std::string_view id) {
  // For "movies/menus/Options.json" the last slash is at index 12, so the first 13 characters,
  // "movies/menus/", are returned.
  const auto slash = id.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(id.substr(0, slash + 1));
}

}  // namespace

bool AbstractAssetSource::startLoad(std::string_view id, std::function<void(const LoaderPtr&)> loaded,
                                    std::function<void()> failed) {
  auto bytes = getByteArray(id);
  if (!bytes) return false;
  auto loader = rt::display::Loader::create();
  const rt::display::Loader* key = loader.get();
  // This entry keeps the loader alive until an event comes. The handlers capture only the raw key,
  // because a shared pointer stored in the loader's own handlers would make the loader own itself.
  pending_[key] = loader;
  loader->onComplete.add(this, [this, key, loaded = std::move(loaded)] {
    // A null result means this load was already settled, so the callback cannot run a second time
    // for it.
    if (auto l = takePending(key); l && loaded) loaded(l);
  });
  loader->onError.add(this, [this, key, failed = std::move(failed)](const std::string&) {
    if (takePending(key) && failed) failed();
  });
  // Files a movie names lie in its folder or below it, in the same tree.
  rt::display::FileReader reader = [this, folder = folderOf(id),
                                    alive = life_.token()](const std::string& path) -> rt::files::Read {
    // The reader may outlive the source, so the token is tested before anything is reached through
    // this.
    if (!alive.expired()) return readAsset(folder + path);
    return rt::files::Read::refused(rt::files::Fault::Missing, folder + path + ": the asset source is gone");
  };
  loader->loadBytes(std::vector<std::uint8_t>(bytes->bytes()), std::string(id), std::move(reader));
  return true;
}

// Settles a load: whichever event comes first removes the entry and both handlers, so the other
// event finds nothing to do. The caller gets the owning pointer, which keeps the loader alive
// while its callback runs.
AbstractAssetSource::LoaderPtr AbstractAssetSource::takePending(const rt::display::Loader* loader) {
  auto it = pending_.find(loader);
  if (it == pending_.end()) return nullptr;
  LoaderPtr l = std::move(it->second);
  pending_.erase(it);
  l->onComplete.remove(this);
  l->onError.remove(this);
  return l;
}

void AbstractAssetSource::loadImage(std::string_view id, ImageCallback onComplete,
                                    std::optional<std::string> name, bool assetMovie) {
  // Must be worked out before name is moved into the callback below.
  std::string keepAs = name.value_or(std::string(id));
  startLoad(
      id,
      [this, onComplete = std::move(onComplete), name = std::move(name), keepAs = std::move(keepAs),
       assetMovie](const LoaderPtr& loader) {
        // Stored before onComplete runs, so that the callback can already look up symbols under
        // this name.
        if (assetMovie) _assetMovies[keepAs] = loader;
        if (onComplete) onComplete(loader, name);
      },
      nullptr);
}

void AbstractAssetSource::loadImageList(const IdMap& ids, ImageListCallback onComplete) {
  struct ListLoad {
    std::size_t remaining;
    LoaderMap loaded;
    ImageListCallback done;
  };
  // Shared by the callbacks of all entries, so the count and the map outlive this call. With two
  // entries, one of them missing, remaining goes 2, 1, 0 and done receives a map holding one name.
  auto list = std::make_shared<ListLoad>(ListLoad{ids.size(), {}, std::move(onComplete)});
  auto countDown = [list] {
    if (list->remaining > 0) --list->remaining;
    if (list->remaining == 0 && list->done) {
      // Moved out and cleared before the call, so completion is reported once even if countDown is
      // entered again from inside it.
      auto done = std::move(list->done);
      list->done = nullptr;
      done(std::move(list->loaded));
    }
  };
  if (ids.empty()) {
    rt::setTimeout(0, countDown, life_.token());
    return;
  }
  for (const auto& [name, id] : ids) {
    auto leftOut = [countDown, name = name, id = id] {
      rt::trace("[AbstractAssetSource.loadImageList] not loaded, left out:", name, id);
      countDown();
    };
    // The callbacks hold their own copies of name and id, since the caller's map may be gone when
    // they run.
    const bool started = startLoad(
        id,
        [list, countDown, name = name](const LoaderPtr& loader) {
          list->loaded[name] = loader;
          countDown();
        },
        leftOut);
    // A missing file still completes its entry, in a later frame like the others.
    if (!started) rt::setTimeout(0, leftOut, life_.token());
  }
}

void AbstractAssetSource::unloadAssetMovie(std::string_view name) {
  auto it = _assetMovies.find(name);
  if (it == _assetMovies.end()) {
    rt::trace("[AbstractAssetSource.unloadAssetMovie] no kept movie", name);
    return;
  }
  // Taken out of the map before unloading, so the name is already free while the movie is being
  // stopped.
  LoaderPtr loader = std::move(it->second);
  _assetMovies.erase(it);
  loader->unloadAndStop();
}

rt::display::SymbolPtr AbstractAssetSource::getClassFromAssetMovie(std::string_view name,
                                                                   std::string_view className) {
  auto it = _assetMovies.find(name);
  // A kept loader that has no symbol library is answered like an unknown name.
  if (it == _assetMovies.end() || !it->second->library()) {
    rt::trace("[AbstractAssetSource.getClassFromAssetMovie] no kept movie", name);
    return nullptr;
  }
  auto symbol = it->second->library()->symbol(className);
  if (!symbol) rt::trace("[AbstractAssetSource.getClassFromAssetMovie] no symbol", className, "in", name);
  return symbol;
}
