/*
 * Lets audio tests play tracks without real files or a real mixer and then look at what was
 * played. Audio and AssetManager hold static state, so the fixture resets Audio before and after
 * each test and installs its in-memory source only for that time. A test registers files in the
 * shared list, makes tracks bound to that list, advances them by update steps and reads the
 * recorded plays.
 */
#pragma once
// Tracks over a recording mixer and in-memory asset files.
#include <memory>
#include <string>

#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/audio/audio_list.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/recording_mixer.h"
#include "tests/support/test_support.h"

namespace zmtest {

// An id table the tests fill directly.
class TestAudioList : public AudioList {
 public:
  TestAudioList() { _assetPath = "audio/test/"; }
  using AudioList::addAudioClass;
  using AudioList::addAudioFile;
  using AudioList::getM4APath;
  using AudioList::getMP3Path;
  using AudioList::getOGGPath;
  using AudioList::getWAVPath;
};

class AudioFixture : public CoreFixture {
 protected:
  AudioFixture()
      : assets(std::make_shared<MemoryAssetSource>()), list(std::make_shared<TestAudioList>()) {
    Audio::reset();
    AssetManager::setAssetSource(assets);
  }
  ~AudioFixture() override {
    Audio::reset();
    AssetManager::setAssetSource(nullptr);
  }

  // An entry whose file exists and whose sound is named after its path.
  std::string addFile(unsigned id, const std::string& stem, double volume = 1) {
    // The list entry and the asset file must share this one path, or the track would find no data.
    std::string path = list->getMP3Path(stem);
    list->addAudioFile(id, path, volume);
    assets->add(path);
    return path;
  }
  std::shared_ptr<rt::sound::Sound> embedded(const std::string& name) {
    return std::make_shared<FakeSound>(name, rt::sound::Encoding::Mp3);
  }
  std::shared_ptr<AudioTrack> makeTrack(double volume = 1, double volumeMod = 1) {
    auto track = std::make_shared<AudioTrack>(list, volumeMod);
    track->setVolume(volume);
    return track;
  }
  static void steps(int n) {
    for (int i = 0; i < n; ++i) Audio::update();
  }
  static bool isFading(const AudioTrack& track) {
    for (auto* t : Audio::fadingTracksList())
      if (t == &track) return true;
    return false;
  }

  RecordingMixer& mixer() { return *sound.mixer; }
  // Plays are numbered from 0 in recorded order, and at() throws when there were fewer.
  FakeChannel& play(std::size_t i) { return *sound.mixer->plays.at(i); }
  std::size_t playCount() const { return sound.mixer->plays.size(); }

  FakeSoundService sound;
  std::shared_ptr<MemoryAssetSource> assets;
  std::shared_ptr<TestAudioList> list;
};

}  // namespace zmtest
