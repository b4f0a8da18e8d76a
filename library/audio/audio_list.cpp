/*
 * Keeps entries, volumes and names in three separate maps that add fills together, so lookups by
 * id or name need no link between them. Missing keys get a neutral answer instead of an error.
 */
#include "library/audio/audio_list.h"

// The pointer leads into the map itself and stays valid while other ids are added; adding the same
// id again changes what it points to.
const AudioList::Entry* AudioList::entry(unsigned id) const {
  auto it = audio_.find(id);
  return it == audio_.end() ? nullptr : &it->second;
}

double AudioList::volume(unsigned id) const {
  auto it = volumes_.find(id);
  return it == volumes_.end() ? 1.0 : it->second;
}

unsigned AudioList::idOf(std::string_view name) const {
  auto it = audioNames_.find(name);
  return it == audioNames_.end() ? 0u : it->second;
}

void AudioList::add(unsigned id, Entry entry, double volume, std::string_view name) {
  audio_[id] = std::move(entry);
  volumes_[id] = volume;
  // A name used again moves to the newer id.
  if (!name.empty()) audioNames_[std::string(name)] = id;
}

void AudioList::addAudioFile(unsigned id, std::string path, double volume, std::string_view name) {
  add(id, std::move(path), volume, name);
}

void AudioList::addAudioClass(unsigned id, std::shared_ptr<rt::sound::Sound> sound, double volume,
                              std::string_view name) {
  add(id, std::move(sound), volume, name);
}

// Joined without a separator: "audio/sfx/" and "click 1" give "audio/sfx/click 1.mp3". The
// subclass must therefore set _assetPath before it builds any paths.
std::string AudioList::getMP3Path(std::string_view name) const {
  return _assetPath + std::string(name) + ".mp3";
}
std::string AudioList::getOGGPath(std::string_view name) const {
  return _assetPath + std::string(name) + ".ogg";
}
std::string AudioList::getM4APath(std::string_view name) const {
  return _assetPath + std::string(name) + ".m4a";
}
std::string AudioList::getWAVPath(std::string_view name) const {
  return _assetPath + std::string(name) + ".wav";
}
