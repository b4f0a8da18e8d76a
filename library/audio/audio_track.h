#pragma once
// AudioTrack: one of the four sound tracks. It plays
//   - fire-and-forget short sounds, by list id, by file path or as a sound
//     already decoded;
//   - one queued list of short sounds, with a callback when the list ends;
//   - one looping long piece that cross-fades to the next, can fade out and
//     stop, and remembers where each piece stopped;
//   - extra channels, each playing one sound on its own.
//
// Levels (docs/audio.md): v × L × V × M × G, where v is the call's volume,
// L the list volume of the id (plays by id only), V the user's track volume,
// M the track's fixed factor and G Audio::masterVolume. Levels above 1 go to
// the mixer as they are. A sound id or path that names nothing plays nothing
// and returns none.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "library/audio/audio_channel.h"
#include "library/audio/audio_list.h"
#include "runtime/sound/sound.h"

class AudioTrack {
 public:
  using SoundPtr = std::shared_ptr<rt::sound::Sound>;
  using ChannelPtr = std::shared_ptr<rt::sound::Channel>;
  // One item of a short-sound list: a list id, a decoded sound or a path.
  using ShortAudioItem = std::variant<unsigned, SoundPtr, std::string>;

  explicit AudioTrack(std::shared_ptr<AudioList> audioList = nullptr, double volumeMod = 1);
  ~AudioTrack();
  AudioTrack(const AudioTrack&) = delete;
  AudioTrack& operator=(const AudioTrack&) = delete;

  // The user's volume V. Setting it re-levels the long piece at once (a
  // running fade is re-aimed, a fade-out to stop is left alone); short
  // sounds already playing, the fading-out previous piece and extra
  // channels keep their levels.
  double volume() const { return _volume; }
  void setVolume(double value);
  const std::shared_ptr<AudioList>& audioList() const { return _audioList; }
  bool isPlayingLongAudio() const { return _isPlayingLongAudio; }
  // (left peak + right peak) × 0.5 / V of the last short sound started; 0
  // when V is 0 or no short sound was started.
  double currentShortAudioLevel() const;

  // Short sounds: played once from startTime (ms). None when nothing plays.
  ChannelPtr playShortAudioID(unsigned id, double volume = 1, double startTime = 0,
                              double pan = 0);
  ChannelPtr playShortAudioClass(const SoundPtr& sound, double volume = 1, double startTime = 0,
                                 double pan = 0);
  ChannelPtr playShortAudioFile(std::string_view path, double volume = 1, double startTime = 0,
                                double pan = 0);
  // Plays the items one after another, then calls the callback. A list
  // already playing is stopped and its callback dropped. An item that does
  // not start (or an empty list) ends the list and calls the callback at
  // once.
  void playShortAudioList(std::vector<ShortAudioItem> items, double volume = 1,
                          std::function<void()> callback = {});

  // The long piece. playLongAudioID does nothing when the id is the current
  // piece's. A start time is in ms; with rememberPosition a start by id
  // resumes from the position stored for that id instead.
  void playLongAudioID(int id, double volume = 1, double crossFadeTime = 0,
                       int loops = rt::sound::LOOP_FOREVER, bool rememberPosition = false,
                       double startTime = 0);
  void playLongAudioClass(const SoundPtr& sound, double volume = 1, double crossFadeTime = 0,
                          int loops = rt::sound::LOOP_FOREVER, bool rememberPosition = false,
                          double startTime = 0, int audioID = -1);
  void playLongAudioFile(std::string_view path, double volume = 1, double crossFadeTime = 0,
                         int loops = rt::sound::LOOP_FOREVER, bool rememberPosition = false,
                         double startTime = 0, int audioID = -1);
  void playLongAudioSound(const SoundPtr& sound, double volume = 1, double crossFadeTime = 0,
                          int loops = rt::sound::LOOP_FOREVER, bool rememberPosition = false,
                          double startTime = 0, int audioID = -1);
  void storeLongAudioPosition();
  unsigned getLongAudioPosition() const;
  void stopLongAudio(bool remove = true);
  void fadeOutAndStopLongAudio(double fadeTime = 0);
  // Fades the long piece to volume × V × M × G, times L of the current id.
  void fadeLongAudio(double volume = 1, double fadeTime = 0);

  // Extra channels. Ids start at 2. Operations on an id that names no
  // channel do nothing. Their fades step with the long piece's.
  unsigned createAudioChannel();
  void destroyAudioChannel(unsigned channelID);
  // The list entry must be a decoded sound; a path entry plays nothing.
  void playAudioChannelID(unsigned channelID, unsigned id, double volume = 1,
                          int loops = rt::sound::LOOP_FOREVER);
  void playAudioChannelClass(unsigned channelID, const SoundPtr& sound, double volume = 1,
                             int loops = rt::sound::LOOP_FOREVER);
  void stopAudioChannel(unsigned channelID);
  void setAudioChannelVolume(unsigned channelID, double volume);
  void fadeAudioChannelToVolume(unsigned channelID, double volume, double fadeTime);

  // Steps the fades by `step` seconds (Audio::update); true when none of
  // this track's fades is running any more. A long piece fading out to stop
  // is stopped once its fades have ended.
  bool fadeLongAudioUpdate(double step);

 private:
  double level(double v) const;
  double listVolume(int id) const;
  AudioChannel* extraChannel(unsigned channelID);
  double extraChannelLevel(const AudioChannel& channel, double v) const;
  ChannelPtr playShortAudioSound(const SoundPtr& sound, double level, double startTime,
                                 double pan);
  void startShortListItem();
  void onShortListItemComplete();
  void endShortList();
  void detachShortListHandler();

  double _volume = 1;
  double _volumeMod = 1;
  std::shared_ptr<AudioList> _audioList;
  ChannelPtr _currentShortAudio;
  bool _shortAudioListActive = false;
  std::deque<ShortAudioItem> _shortAudioList;
  ChannelPtr _shortAudioListChannel;  // the item now sounding
  double _shortAudioListVolume = 1;
  std::function<void()> _shortAudioListCallback;
  unsigned _audioChannelIDCounter = 1;
  int _currentLongAudioID = -1;
  AudioChannel _currentLongAudioChannel;
  AudioChannel _previousLongAudioChannel;
  bool _longAudioFadingAndStopping = false;
  bool _isPlayingLongAudio = false;
  std::map<unsigned, std::unique_ptr<AudioChannel>> _audioChannels;
  std::map<int, unsigned> _longAudioPositions;
};
