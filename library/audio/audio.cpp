/*
 * Holds the shared state of the audio library: the four tracks, the list of tracks that are fading
 * and the cache of decoded sounds. Tracks enter the fading list through addFadingTrack, and update
 * steps them once per call until each reports that it has finished. The list holds plain pointers
 * and owns no track.
 */
#include "library/audio/audio.h"

#include <algorithm>

#include "library/assets/asset_manager.h"

namespace {
// Defined before the tracks so that it outlives them: a track leaves this
// list when it is destroyed.
std::vector<AudioTrack*> gFadingTracks;
std::map<std::string, std::shared_ptr<rt::sound::Sound>, std::less<>> gSoundCache;
}  // namespace

double Audio::masterVolume = 1;
std::shared_ptr<AudioTrack> Audio::music = std::make_shared<AudioTrack>();
std::shared_ptr<AudioTrack> Audio::speech = std::make_shared<AudioTrack>();
std::shared_ptr<AudioTrack> Audio::ambient = std::make_shared<AudioTrack>();
std::shared_ptr<AudioTrack> Audio::sfx = std::make_shared<AudioTrack>();
bool Audio::cacheLoadedSounds = false;

void Audio::update(double frameTime) {
  for (std::size_t i = 0; i < gFadingTracks.size();) {
    if (gFadingTracks[i]->fadeLongAudioUpdate(frameTime)) {
      // The index stays put after an erase: when A leaves [A, B, C], B moves to index 0 and is
      // stepped next, so no track misses a frame.
      gFadingTracks.erase(gFadingTracks.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void Audio::addFadingTrack(AudioTrack* track) {
  if (track && std::find(gFadingTracks.begin(), gFadingTracks.end(), track) == gFadingTracks.end())
    gFadingTracks.push_back(track);
}

void Audio::removeFadingTrack(AudioTrack* track) { std::erase(gFadingTracks, track); }

const std::vector<AudioTrack*>& Audio::fadingTracksList() { return gFadingTracks; }

// Switching the cache off bypasses its entries without dropping them; they are found again once it
// is back on.
std::shared_ptr<rt::sound::Sound> Audio::loadSound(std::string_view path) {
  if (cacheLoadedSounds) {
    if (auto it = gSoundCache.find(path); it != gSoundCache.end()) return it->second;
  }
  auto sound = AssetManager::loadSound(path);
  if (sound && cacheLoadedSounds) gSoundCache.emplace(std::string(path), sound);
  return sound;
}

void Audio::clearLoadedSoundsCache() { gSoundCache.clear(); }

void Audio::reset() {
  music = std::make_shared<AudioTrack>();
  speech = std::make_shared<AudioTrack>();
  ambient = std::make_shared<AudioTrack>();
  sfx = std::make_shared<AudioTrack>();
  // Replaced tracks may still be held elsewhere, so the list is emptied explicitly; such a track
  // gets no more fade steps until it is added again.
  gFadingTracks.clear();
  masterVolume = 1;
  cacheLoadedSounds = false;
  gSoundCache.clear();
}
