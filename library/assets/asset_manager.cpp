#include "library/assets/asset_manager.h"

#include "runtime/core/trace.h"

namespace {

std::shared_ptr<AbstractAssetSource>& sourceSlot() {
  static std::shared_ptr<AbstractAssetSource> source;
  return source;
}

AbstractAssetSource* currentSource(std::string_view method, std::string_view id) {
  auto* source = sourceSlot().get();
  if (!source) rt::trace(method, "no asset source for", id);
  return source;
}

}  // namespace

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

std::string AssetManager::getStringFromBytes(std::string_view id) {
  auto bytes = getByteArray(id);
  if (!bytes) return {};
  return std::string(bytes->bytes().begin(), bytes->bytes().end());
}
