#pragma once
// Audio: the four static tracks, the master volume and the fades.
//
// The entry class creates the tracks at start-up (effects with the effect
// table, music at factor 0.7, speech with no table, ambience at factor 0.4)
// and calls update() once per frame. Until then each track is a plain track
// with no table and factor 1, so early calls play nothing by id rather than
// fail.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/audio/audio_track.h"
#include "runtime/sound/sound.h"

class Audio {
 public:
  Audio() = delete;

  // The fixed fade step: every frame counts as 1/30 s whatever its real
  // length.
  static constexpr double FRAME_TIME = 1.0 / 30.0;

  static double masterVolume;
  static std::shared_ptr<AudioTrack> music;
  static std::shared_ptr<AudioTrack> speech;
  static std::shared_ptr<AudioTrack> ambient;
  static std::shared_ptr<AudioTrack> sfx;
  // Keep decoded sounds by path and reuse them.
  static bool cacheLoadedSounds;

  // Steps the fades of every track in the fading list, in order; tracks
  // whose fades have all ended leave the list in the same pass.
  static void update(double frameTime = FRAME_TIME);

  // Internal to the library: a track joins at most once.
  static void addFadingTrack(AudioTrack* track);
  static void removeFadingTrack(AudioTrack* track);
  static const std::vector<AudioTrack*>& fadingTracksList();

  // The sound of an asset path, through AssetManager. With the cache on, a
  // loaded sound is kept; a path whose load failed is tried again next time.
  static std::shared_ptr<rt::sound::Sound> loadSound(std::string_view path);
  static void clearLoadedSoundsCache();

  // Tests: plain tracks again, master volume 1, cache off and empty.
  static void reset();
};
