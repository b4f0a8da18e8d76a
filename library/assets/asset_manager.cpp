/*
 * Forwards asset requests to whichever source is currently mounted, so callers need not know where
 * assets are stored. The source sits in a single shared slot that setAssetSource fills, and it has
 * to be set before requests can succeed. Until then each request leaves a trace and yields an
 * empty result.
 */
#include "library/assets/asset_manager.h"

#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

namespace {

// A local static is built at first use, so the slot is ready even for calls made during static
// initialisation. The reference lets setAssetSource replace the content.
std::shared_ptr<AbstractAssetSource>& sourceSlot() {
  static std::shared_ptr<AbstractAssetSource> source;
  return source;
}

// The raw pointer does not keep the source alive; use it at once and do not store it across a
// change of source.
AbstractAssetSource* currentSource(std::string_view method, std::string_view id) {
  auto* source = sourceSlot().get();
  if (!source) rt::trace(method, "no asset source for", id);
  return source;
}

}  // namespace

std::string AssetManager::moviePath(std::string_view name) {
  std::string path(kMovieFolder);
  path += name;
  path += kMovieExtension;
  return path;
}

void AssetManager::setAssetSource(std::shared_ptr<AbstractAssetSource> source) {
  sourceSlot() = std::move(source);
}

std::optional<rt::ByteArray> AssetManager::getByteArray(std::string_view id) {
  auto* source = currentSource("[AssetManager.getByteArray]", id);
  return source ? source->getByteArray(id) : std::nullopt;
}

std::shared_ptr<rt::sound::Sound> AssetManager::loadSound(std::string_view id) {
  auto* source = currentSource("[AssetManager.loadSound]", id);
  return source ? source->loadSound(id) : nullptr;
}

void AssetManager::loadImage(std::string_view id, AbstractAssetSource::ImageCallback onComplete,
                             std::optional<std::string> name, bool assetMovie) {
  // Without a source the trace is the only outcome: onComplete is not called.
  if (auto* source = currentSource("[AssetManager.loadImage]", id))
    source->loadImage(id, std::move(onComplete), std::move(name), assetMovie);
}

void AssetManager::loadImageList(const AbstractAssetSource::IdMap& ids,
                                 AbstractAssetSource::ImageListCallback onComplete) {
  // Reads the slot directly, because currentSource would trace one id and here every id of the
  // list is named.
  auto* source = sourceSlot().get();
  if (source) {
    source->loadImageList(ids, std::move(onComplete));
    return;
  }
  for (const auto& [name, id] : ids) rt::trace("[AssetManager.loadImageList] no asset source for", id);
  // The empty result is delivered by a timer, so the callback runs after this call has returned
  // and not inside it.
  rt::setTimeout(0, [done = std::move(onComplete)] {
    if (done) done({});
  });
}

void AssetManager::unloadAssetMovie(std::string_view name) {
  if (auto* source = currentSource("[AssetManager.unloadAssetMovie]", name)) source->unloadAssetMovie(name);
}

rt::display::SymbolPtr AssetManager::getClassFromAssetMovie(std::string_view name,
                                                            std::string_view className) {
  auto* source = currentSource("[AssetManager.getClassFromAssetMovie]", name);
  return source ? source->getClassFromAssetMovie(name, className) : nullptr;
}

std::string AssetManager::getStringFromBytes(std::string_view id) {
  auto bytes = getByteArray(id);
  // A missing asset and an empty one both give an empty string; use getByteArray to tell them
  // apart.
  if (!bytes) return {};
  // Bytes are copied as they are, with no decoding and no stop at a zero byte.
  return std::string(bytes->bytes().begin(), bytes->bytes().end());
}
