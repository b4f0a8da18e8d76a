/*
 * Plays sounds for one track, scaling each by the track's volume factors before it reaches the
 * mixer or an AudioChannel. Short sounds end in playShortAudioSound, and the queued list feeds
 * them in one at a time, moved on by a completion handler. The long piece goes through
 * playLongAudioSound, which uses a current and a previous channel so that one can fade out while
 * the other fades in. Starting a fade registers the track with Audio; fadeLongAudioUpdate must
 * then be called repeatedly to step the fades, and its result tells when they are over.
 */
#include "library/audio/audio_track.h"

#include <cmath>

#include "library/audio/audio.h"
#include "runtime/core/trace.h"

namespace {
// Inherits the call operator of each lambda it is built from, so std::visit can pick the right one
// by the type held in the variant.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;
}  // namespace

AudioTrack::AudioTrack(std::shared_ptr<AudioList> audioList, double volumeMod)
    : _volumeMod(volumeMod), _audioList(std::move(audioList)) {}

// The completion handler captures this and the channel is shared, so it may outlive the track. The
// handler and the fading registration must both go before the members do.
AudioTrack::~AudioTrack() {
  detachShortListHandler();
  Audio::removeFadingTrack(this);
}

double AudioTrack::level(double v) const {
  return v * _volume * _volumeMod * Audio::masterVolume;
}

// Returns the neutral factor 1 for a negative id or when there is no list, so callers can multiply
// by it without checking first.
double AudioTrack::listVolume(int id) const {
  if (id < 0 || !_audioList) return 1;
  return _audioList->volume(static_cast<unsigned>(id));
}

void AudioTrack::setVolume(double value) {
  _volume = value;
  // A piece fading out to stop keeps fading to silence.
  if (_longAudioFadingAndStopping) return;
  // The volume given when the piece started is not stored, so the new level is worked out from 1.
  _currentLongAudioChannel.setVolume(level(1) * listVolume(_currentLongAudioID));
}

double AudioTrack::currentShortAudioLevel() const {
  // The zero test also guards the division below. With peaks 0.3 and 0.5 and a track volume of 0.5
  // the result is 0.4 / 0.5 = 0.8.
  if (_volume == 0 || !_currentShortAudio) return 0;
  return (_currentShortAudio->leftPeak() + _currentShortAudio->rightPeak()) * 0.5 / _volume;
}

// --- short sounds -----------------------------------------------------------

AudioTrack::ChannelPtr AudioTrack::playShortAudioSound(const SoundPtr& sound, double lvl,
                                                       double startTime, double pan) {
  // lvl is the final level: callers have already applied level(), so no factor may be added here.
  if (!sound) return nullptr;
  auto channel = rt::sound::mixer().play(sound, startTime, 1, lvl, pan);
  // A sound that fails to start leaves the earlier channel in place for currentShortAudioLevel.
  if (channel) _currentShortAudio = channel;
  return channel;
}

AudioTrack::ChannelPtr AudioTrack::playShortAudioID(unsigned id, double volume, double startTime,
                                                    double pan) {
  const AudioList::Entry* entry = _audioList ? _audioList->entry(id) : nullptr;
  if (!entry) return nullptr;
  // Only the list volume is multiplied in here; the functions below apply level() themselves, and
  // doing it here too would count the track's factors twice. A call volume of 0.5 and a list
  // volume of 0.8 pass on 0.4.
  const double v = volume * _audioList->volume(id);
  return std::visit(Overloaded{
                        [&](const std::string& path) { return playShortAudioFile(path, v, startTime, pan); },
                        [&](const SoundPtr& sound) { return playShortAudioClass(sound, v, startTime, pan); },
                    },
                    *entry);
}

AudioTrack::ChannelPtr AudioTrack::playShortAudioClass(const SoundPtr& sound, double volume,
                                                       double startTime, double pan) {
  return playShortAudioSound(sound, level(volume), startTime, pan);
}

AudioTrack::ChannelPtr AudioTrack::playShortAudioFile(std::string_view path, double volume,
                                                      double startTime, double pan) {
  if (path.empty()) return nullptr;
  return playShortAudioSound(Audio::loadSound(path), level(volume), startTime, pan);
}

// --- the short-sound list ---------------------------------------------------

void AudioTrack::detachShortListHandler() {
  // The handler was added with this as its key, so removing by the same key takes off only this
  // track's handler and leaves other listeners on the channel.
  if (_shortAudioListChannel) _shortAudioListChannel->onComplete.remove(this);
}

void AudioTrack::playShortAudioList(std::vector<ShortAudioItem> items, double volume,
                                    std::function<void()> callback) {
  if (_shortAudioListActive && _shortAudioListChannel) {
    // Detach before stopping, so that a completion signalled by stop() cannot reach
    // onShortListItemComplete and advance the old list.
    detachShortListHandler();
    _shortAudioListChannel->stop();
  }
  _shortAudioListChannel = nullptr;
  _shortAudioList.assign(std::make_move_iterator(items.begin()),
                         std::make_move_iterator(items.end()));
  _shortAudioListVolume = volume;
  _shortAudioListCallback = std::move(callback);
  // All list state must be in place before the first item starts, because an empty list or a
  // failed start runs endShortList, and with it the callback, inside this call.
  _shortAudioListActive = true;
  startShortListItem();
}

// Starts the front item but leaves it in the queue while it sounds; onShortListItemComplete pops
// it. With two items, the first plays, completes and is popped, the second does the same, and the
// third call finds the queue empty and ends the list.
void AudioTrack::startShortListItem() {
  if (_shortAudioList.empty()) {
    endShortList();
    return;
  }
  const double v = _shortAudioListVolume;
  ChannelPtr channel = std::visit(Overloaded{
                                      [&](unsigned id) { return playShortAudioID(id, v); },
                                      [&](const SoundPtr& sound) { return playShortAudioClass(sound, v); },
                                      [&](const std::string& path) { return playShortAudioFile(path, v); },
                                  },
                                  _shortAudioList.front());
  if (!channel) {
    // Items still waiting behind the one that failed are discarded, not tried.
    endShortList();
    return;
  }
  _shortAudioListChannel = std::move(channel);
  _shortAudioListChannel->onComplete.add(this, [this] { onShortListItemComplete(); });
}

void AudioTrack::onShortListItemComplete() {
  detachShortListHandler();
  _shortAudioListChannel = nullptr;
  if (!_shortAudioList.empty()) _shortAudioList.pop_front();
  startShortListItem();
}

void AudioTrack::endShortList() {
  // The callback is moved out and called last, after the state is reset, so it may start a new
  // list through playShortAudioList without that list being wiped here.
  auto callback = std::move(_shortAudioListCallback);
  _shortAudioListCallback = nullptr;
  _shortAudioList.clear();
  _shortAudioListChannel = nullptr;
  _shortAudioListActive = false;
  if (callback) callback();
}

// --- the long piece ---------------------------------------------------------

void AudioTrack::playLongAudioID(int id, double volume, double crossFadeTime, int loops,
                                 bool rememberPosition, double startTime) {
  // Repeating the current id is ignored so that the piece is not restarted. Stopping or fading out
  // to stop resets the current id to -1, after which the same id can start again.
  if (id == _currentLongAudioID || id < 0 || !_audioList) return;
  const AudioList::Entry* entry = _audioList->entry(static_cast<unsigned>(id));
  if (!entry) return;
  // Unlike playShortAudioID, the volume is passed on without the list factor; the id goes along
  // and playLongAudioSound applies the factor from it.
  std::visit(Overloaded{
                 [&](const std::string& path) {
                   playLongAudioFile(path, volume, crossFadeTime, loops, rememberPosition, startTime, id);
                 },
                 [&](const SoundPtr& sound) {
                   playLongAudioClass(sound, volume, crossFadeTime, loops, rememberPosition, startTime, id);
                 },
             },
             *entry);
}

void AudioTrack::playLongAudioClass(const SoundPtr& sound, double volume, double crossFadeTime,
                                    int loops, bool rememberPosition, double startTime,
                                    int audioID) {
  playLongAudioSound(sound, volume, crossFadeTime, loops, rememberPosition, startTime, audioID);
}

void AudioTrack::playLongAudioFile(std::string_view path, double volume, double crossFadeTime,
                                   int loops, bool rememberPosition, double startTime,
                                   int audioID) {
  SoundPtr sound = path.empty() ? nullptr : Audio::loadSound(path);
  playLongAudioSound(sound, volume, crossFadeTime, loops, rememberPosition, startTime, audioID);
}

void AudioTrack::playLongAudioSound(const SoundPtr& sound, double volume, double crossFadeTime,
                                    int loops, bool rememberPosition, double startTime,
                                    int audioID) {
  // Returns before touching any state, so a sound that could not be loaded leaves the current
  // piece playing.
  if (!sound) return;
  double lvl = level(volume);
  if (audioID != -1) {
    lvl *= listVolume(audioID);
    if (rememberPosition) {
      auto it = _longAudioPositions.find(audioID);
      // With rememberPosition the startTime argument is replaced even when nothing is stored for
      // the id; the piece then starts at 0.
      startTime = it == _longAudioPositions.end() ? 0 : it->second;
    }
    _currentLongAudioID = audioID;
  }
  // A pending fade-out-and-stop belonged to the old piece. Left set, it would make
  // fadeLongAudioUpdate stop the new piece once its fade-in ended.
  _longAudioFadingAndStopping = false;
  // Only one outgoing piece is kept. If B is still cross-fading in over A when C starts, A is cut
  // here, B moves to the previous channel and fades out, and C fades in.
  _previousLongAudioChannel.stop();
  if (crossFadeTime > 0) {
    if (_currentLongAudioChannel.channel()) {
      // The sound must move out before play() reuses the current channel for the new piece.
      _previousLongAudioChannel.transferSoundFrom(_currentLongAudioChannel);
      _previousLongAudioChannel.fadeToVolume(0, crossFadeTime);
    }
    // Starts silent, then climbs to lvl as the fade is stepped.
    _currentLongAudioChannel.play(sound, 0, loops, startTime);
    _currentLongAudioChannel.fadeToVolume(lvl, crossFadeTime);
    Audio::addFadingTrack(this);
  } else {
    _currentLongAudioChannel.stop();
    _currentLongAudioChannel.play(sound, lvl, loops, startTime);
  }
  _isPlayingLongAudio = true;
}

void AudioTrack::storeLongAudioPosition() {
  // Positions are stored only on this call, so call it while the piece is still current:
  // stopLongAudio and fadeOutAndStopLongAudio both clear the id.
  if (_currentLongAudioID == -1) return;  // nothing by id to remember
  _longAudioPositions[_currentLongAudioID] = getLongAudioPosition();
}

unsigned AudioTrack::getLongAudioPosition() const {
  const double ms = _currentLongAudioChannel.position();
  // Zero or negative positions give 0, which keeps the conversion to unsigned in range; 1234.9 ms
  // gives 1234.
  return ms > 0 ? static_cast<unsigned>(std::floor(ms)) : 0u;
}

void AudioTrack::stopLongAudio(bool remove) {
  _previousLongAudioChannel.stop();
  _currentLongAudioChannel.stop();
  _currentLongAudioID = -1;
  _longAudioFadingAndStopping = false;
  _isPlayingLongAudio = false;
  if (remove) Audio::removeFadingTrack(this);
}

void AudioTrack::fadeOutAndStopLongAudio(double fadeTime) {
  // This must come first: fadeLongAudio reads the current id for its list volume and clears the
  // stopping flag, so the id is reset and the flag set only afterwards.
  fadeLongAudio(0, fadeTime);
  _currentLongAudioID = -1;
  _longAudioFadingAndStopping = true;
}

void AudioTrack::fadeLongAudio(double volume, double fadeTime) {
  _currentLongAudioChannel.fadeToVolume(level(volume) * listVolume(_currentLongAudioID), fadeTime);
  _longAudioFadingAndStopping = false;
  Audio::addFadingTrack(this);
}

bool AudioTrack::fadeLongAudioUpdate(double step) {
  bool longStepped = _previousLongAudioChannel.fadeUpdate(step);
  // fadeUpdate stands on the left of || so that it runs even when the other channel has already
  // stepped; swapped round, short-circuiting would skip it. The loop over the extra channels
  // relies on the same order.
  longStepped = _currentLongAudioChannel.fadeUpdate(step) || longStepped;
  // Passing false leaves the registration with Audio alone during the update; the return value
  // reports that the fades are done.
  if (!longStepped && _longAudioFadingAndStopping) stopLongAudio(false);
  bool extraStepped = false;
  for (auto& [id, channel] : _audioChannels) extraStepped = channel->fadeUpdate(step) || extraStepped;
  return !longStepped && !extraStepped;
}

// --- extra channels ---------------------------------------------------------

AudioChannel* AudioTrack::extraChannel(unsigned channelID) {
  auto it = _audioChannels.find(channelID);
  return it == _audioChannels.end() ? nullptr : it->second.get();
}

double AudioTrack::extraChannelLevel(const AudioChannel& channel, double v) const {
  const unsigned id = channel.currentAudioID;
  // An id of 0 counts as no list id, so the list factor is 1.
  return level(v) * (id != 0 && _audioList ? _audioList->volume(id) : 1.0);
}

unsigned AudioTrack::createAudioChannel() {
  // The counter only rises, so the id of a destroyed channel is not handed out again until the
  // counter wraps.
  const unsigned id = ++_audioChannelIDCounter;
  _audioChannels[id] = std::make_unique<AudioChannel>();
  return id;
}

void AudioTrack::destroyAudioChannel(unsigned channelID) {
  _audioChannels.erase(channelID);  // the channel stops as it goes
}

void AudioTrack::playAudioChannelID(unsigned channelID, unsigned id, double volume, int loops) {
  AudioChannel* channel = extraChannel(channelID);
  const AudioList::Entry* entry = _audioList ? _audioList->entry(id) : nullptr;
  if (!channel || !entry) return;
  const auto* sound = std::get_if<SoundPtr>(entry);
  if (!sound) {
    rt::trace("[AudioTrack.playAudioChannelID] not a decoded sound:", id);
    return;
  }
  playAudioChannelClass(channelID, *sound, volume * _audioList->volume(id), loops);
  // Must follow playAudioChannelClass, which sets the id to 0. With the id stored, later volume
  // changes and fades apply the list volume again.
  channel->currentAudioID = id;
}

void AudioTrack::playAudioChannelClass(unsigned channelID, const SoundPtr& sound, double volume,
                                       int loops) {
  AudioChannel* channel = extraChannel(channelID);
  if (!channel) return;
  channel->stop();
  channel->play(sound, level(volume), loops, 0);
  channel->currentAudioID = 0;
}

void AudioTrack::stopAudioChannel(unsigned channelID) {
  if (AudioChannel* channel = extraChannel(channelID)) channel->stop();
}

void AudioTrack::setAudioChannelVolume(unsigned channelID, double volume) {
  if (AudioChannel* channel = extraChannel(channelID))
    channel->setVolume(extraChannelLevel(*channel, volume));
}

void AudioTrack::fadeAudioChannelToVolume(unsigned channelID, double volume, double fadeTime) {
  AudioChannel* channel = extraChannel(channelID);
  if (!channel) return;
  // The target is given without the list volume, which extraChannelLevel adds from the id the
  // channel was started with.
  channel->fadeToVolume(extraChannelLevel(*channel, volume), fadeTime);
  Audio::addFadingTrack(this);
}
