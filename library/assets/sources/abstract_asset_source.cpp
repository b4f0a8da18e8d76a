#include "library/assets/sources/abstract_asset_source.h"

#include <vector>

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

std::optional<rt::ByteArray> AbstractAssetSource::getByteArray(std::string_view) {
  return std::nullopt;
}
