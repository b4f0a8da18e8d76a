#pragma once
// AbstractAssetSource: turns an asset id (a relative path with forward
// slashes, such as "audio/sfx/click 1.mp3") into the file's bytes, and builds
// sounds from those bytes. A concrete source supplies getByteArray; the rest
// is built on it. Everything runs on the frame thread; reads and sound
// decoding happen within the call.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/byte_array.h"
#include "runtime/sound/sound.h"

class AbstractAssetSource {
 public:
  using SoundPtr = std::shared_ptr<rt::sound::Sound>;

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

  // The whole file as a fresh byte array at read position 0, or none. The
  // base has no files.
  virtual std::optional<rt::ByteArray> getByteArray(std::string_view id);
};
