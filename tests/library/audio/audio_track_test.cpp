// Levels, short sounds, the short-sound list, extra channels and loading.
#include <gtest/gtest.h>

#include <functional>

#include "tests/library/audio/audio_fixture.h"

namespace {

using zmtest::AudioFixture;

// Ids 1, 2 and 4 are path entries and id 3 is a decoded sound. Id 9 is left without an entry so
// that tests can ask for an unknown id.
class AudioTrackTest : public AudioFixture {
 protected:
  AudioTrackTest() {
    addFile(1, "theme", 1.2);
    addFile(2, "other");
    addFile(4, "loud", 2);
    list->addAudioClass(3, embedded("embedded entry"), 1.5);
    // The path goes to the assets but not to the list, so it loads by name and carries no list
    // volume.
    assets->add(pathA);
  }
  const std::string pathA = "audio/loose/a.mp3";
};

// The level each kind of call gives the mixer, with V 0.8, M 0.7, G 0.9.
TEST_F(AudioTrackTest, VolumeRule) {
  // V and M go to makeTrack and G to Audio::masterVolume. The first case works out as 0.5 × 1.2 ×
  // 0.8 × 0.7 × 0.9 = 0.3024.
  constexpr double V = 0.8, M = 0.7, G = 0.9;
  using Run = std::function<void(AudioTrack&)>;
  struct Case {
    const char* what;
    Run run;
    double expected;
  } cases[] = {
      {"short by id", [](AudioTrack& t) { t.playShortAudioID(1, 0.5); }, 0.5 * 1.2 * V * M * G},
      {"short by id, embedded entry", [](AudioTrack& t) { t.playShortAudioID(3, 0.5); },
       0.5 * 1.5 * V * M * G},
      {"short by id above 1 stays above 1", [](AudioTrack& t) { t.playShortAudioID(4, 2); },
       2 * 2 * V * M * G},
      {"short by path", [this](AudioTrack& t) { t.playShortAudioFile(pathA, 0.5); }, 0.5 * V * M * G},
      {"short embedded", [this](AudioTrack& t) { t.playShortAudioClass(embedded("e"), 0.5); },
       0.5 * V * M * G},
      {"long by id", [](AudioTrack& t) { t.playLongAudioID(1, 0.5); }, 0.5 * V * M * G * 1.2},
      {"long by path", [this](AudioTrack& t) { t.playLongAudioFile(pathA, 0.5); }, 0.5 * V * M * G},
      {"long embedded", [this](AudioTrack& t) { t.playLongAudioClass(embedded("e"), 0.5); },
       0.5 * V * M * G},
      {"volume set, long by id",
       [](AudioTrack& t) {
         t.playLongAudioID(1, 0.5);
         // The set volume takes the place of both V and the start volume, so the level is 0.5 ×
         // 0.7 × 0.9 × 1.2 = 0.378 and V does not appear in it.
         t.setVolume(0.5);
       },
       0.5 * M * G * 1.2},
      {"volume set, long by path",
       [this](AudioTrack& t) {
         t.playLongAudioFile(pathA, 0.5);
         t.setVolume(0.5);
       },
       0.5 * M * G},
      {"fade of a long piece by id keeps its list volume",
       [](AudioTrack& t) {
         t.playLongAudioID(1, 1);
         t.fadeLongAudio(0.5, 1);
         // A fade of 1 s takes 30 steps of 1/30 s. The 31st is the one on which the track leaves
         // the fading list.
         steps(31);
       },
       0.5 * V * M * G * 1.2},
      {"extra channel by id",
       [](AudioTrack& t) { t.playAudioChannelID(t.createAudioChannel(), 3, 0.5); },
       0.5 * 1.5 * V * M * G},
      {"extra channel embedded, volume set",
       [this](AudioTrack& t) {
         unsigned ch = t.createAudioChannel();
         t.playAudioChannelClass(ch, embedded("e"), 1);
         // Unlike setVolume on the long piece, this replaces just the channel's own volume, so V
         // stays in the product.
         t.setAudioChannelVolume(ch, 0.5);
       },
       0.5 * V * M * G},
      {"extra channel by id, volume set",
       [](AudioTrack& t) {
         unsigned ch = t.createAudioChannel();
         t.playAudioChannelID(ch, 3, 1);
         t.setAudioChannelVolume(ch, 0.5);
       },
       0.5 * 1.5 * V * M * G},
      {"extra channel by id, faded",
       [](AudioTrack& t) {
         unsigned ch = t.createAudioChannel();
         t.playAudioChannelID(ch, 3, 1);
         t.fadeAudioChannelToVolume(ch, 0.5, 0.5);
         // Half a second is 15 steps, plus one for leaving the fading list.
         steps(16);
       },
       0.5 * 1.5 * V * M * G},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset comes before the master volume is set and before the track is made, so that each
    // case starts from the same state with G in force.
    Audio::reset();
    Audio::masterVolume = G;
    // Without this, a case that starts nothing would be measured on the channel of the case before
    // it.
    mixer().plays.clear();
    auto track = makeTrack(V, M);
    c.run(*track);
    ASSERT_FALSE(mixer().plays.empty());
    EXPECT_NEAR(mixer().last().volume(), c.expected, 1e-12);
  }
}

// The start volume and the set volume are both 0.5, so the level stays at 0.5 × 1.2 × 0.7 = 0.42.
// Had the start volume been kept as a further factor, the second level would be 0.21.
TEST_F(AudioTrackTest, MusicTrackLevelIsKeptWhenTheVolumeIsSet) {
  auto music = makeTrack(1, 0.7);
  music->playLongAudioID(1, 0.5);
  EXPECT_NEAR(play(0).volume(), 0.42, 1e-12);
  music->setVolume(0.5);  // the start volume 0.5 is not kept
  EXPECT_NEAR(play(0).volume(), 0.42, 1e-12);
  EXPECT_EQ(playCount(), 1u);
}

TEST_F(AudioTrackTest, ShortSoundsPlayOnceWithStartAndPan) {
  auto track = makeTrack();
  auto channel = track->playShortAudioFile(pathA, 1, 250, -0.5);
  ASSERT_NE(channel, nullptr);
  // The caller gets the very channel the mixer made, not a wrapper or a copy.
  EXPECT_EQ(channel.get(), mixer().plays.at(0).get());
  EXPECT_EQ(play(0).loops, 1);
  EXPECT_EQ(play(0).startMs, 250);
  EXPECT_EQ(play(0).pan(), -0.5);
  EXPECT_EQ(play(0).soundText(), pathA);
}

TEST_F(AudioTrackTest, ShortSoundsThatNameNothingPlayNothing) {
  auto track = makeTrack();
  // This track is built directly and not through makeTrack, so it has no list to look ids up in.
  auto withoutList = std::make_shared<AudioTrack>();
  using Run = std::function<AudioTrack::ChannelPtr()>;
  struct Case {
    const char* what;
    Run run;
  } cases[] = {
      {"id without entry", [&] { return track->playShortAudioID(9); }},
      {"id 0", [&] { return track->playShortAudioID(0); }},
      {"track without list", [&] { return withoutList->playShortAudioID(1); }},
      {"empty path", [&] { return track->playShortAudioFile(""); }},
      {"missing file", [&] { return track->playShortAudioFile("audio/none.mp3"); }},
      {"no sound", [&] { return track->playShortAudioClass(nullptr); }},
      {"no free channel",
       [&] {
         // Id 1 would start on a mixer with room, so the null result comes from the mixer alone.
         // The flag is put back at once because the mixer is shared with the later cases.
         mixer().full = true;
         auto c = track->playShortAudioID(1);
         mixer().full = false;
         return c;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), nullptr);
  }
  // Counted after the whole table: no case may leave a play behind even where it returned null.
  EXPECT_EQ(playCount(), 0u);
}

TEST_F(AudioTrackTest, CurrentShortAudioLevelFromPeaks) {
  struct Case {
    double volume, left, right, expected;
  } cases[] = {{0.5, 0.2, 0.4, 0.6}, {1, 0.2, 0.4, 0.3}, {0, 0.2, 0.4, 0}, {0.25, 0, 0, 0}};
  for (const auto& c : cases) {
    auto track = makeTrack(c.volume);
    EXPECT_EQ(track->currentShortAudioLevel(), 0) << "before any short sound";
    track->playShortAudioFile(pathA);
    // The peaks are set on the fake channel after the start, since the track reads them from the
    // channel when asked.
    mixer().last().left = c.left;
    mixer().last().right = c.right;
    EXPECT_NEAR(track->currentShortAudioLevel(), c.expected, 1e-12) << "V " << c.volume;
    mixer().full = true;  // a sound that does not start leaves the last one as it was
    track->playShortAudioFile(pathA);
    mixer().full = false;
    EXPECT_NEAR(track->currentShortAudioLevel(), c.expected, 1e-12) << "V " << c.volume;
  }
}

TEST_F(AudioTrackTest, ShortAudioListPlaysInOrderThenCallsBack) {
  auto track = makeTrack(1, 0.5);
  int calls = 0;
  // An item may be an id, a decoded sound or a path, and one list may mix them.
  track->playShortAudioList({1u, embedded("middle"), pathA}, 0.5, [&] { ++calls; });
  ASSERT_EQ(playCount(), 1u);
  EXPECT_EQ(play(0).soundText(), "audio/test/theme.mp3");
  // An id item brings in its list volume: 0.5 × 1.2 × 0.5 = 0.3. The other two kinds have none and
  // give 0.25.
  EXPECT_NEAR(play(0).volume(), 0.5 * 1.2 * 0.5, 1e-12);

  // The fake reports completion in this call, and the next item is started from inside it, so the
  // new play can be checked on the next line.
  play(0).finish();
  ASSERT_EQ(playCount(), 2u);
  EXPECT_EQ(play(1).soundText(), "middle");
  EXPECT_NEAR(play(1).volume(), 0.25, 1e-12);
  play(1).finish();
  ASSERT_EQ(playCount(), 3u);
  EXPECT_EQ(play(2).soundText(), pathA);
  // The third item has started but not finished, and the callback waits for its end.
  EXPECT_EQ(calls, 0);
  play(2).finish();
  EXPECT_EQ(calls, 1);
  play(2).finish();  // a stray second report changes nothing
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(playCount(), 3u);
}

TEST_F(AudioTrackTest, NewShortAudioListStopsTheOldOneWithoutItsCallback) {
  auto track = makeTrack();
  int first = 0, second = 0;
  track->playShortAudioList({1u, 2u}, 1, [&] { ++first; });
  track->playShortAudioList({pathA, 2u}, 1, [&] { ++second; });
  // Starting the second list stops the channel of the first, whose remaining item and callback are
  // dropped.
  EXPECT_TRUE(play(0).stopped);
  play(0).finish();  // the old item's completion no longer drives anything
  EXPECT_EQ(playCount(), 2u);
  play(1).finish();
  ASSERT_EQ(playCount(), 3u);
  EXPECT_EQ(second, 0);
  play(2).finish();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AudioTrackTest, ShortAudioListEndsAtOnceOnAnItemThatDoesNotStart) {
  auto track = makeTrack();
  struct Case {
    const char* what;
    std::vector<AudioTrack::ShortAudioItem> items;
    // Items that play and must finish before the list ends. It is also the total number of plays
    // expected.
    int finishesBeforeEnd;
  } cases[] = {
      {"empty list", {}, 0},
      {"missing file", {std::string("audio/none.mp3"), 1u}, 0},
      {"id without entry", {9u}, 0},
      {"no sound", {AudioTrack::SoundPtr()}, 0},
      {"missing file after one played", {1u, std::string("audio/none.mp3"), 2u}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mixer().plays.clear();
    int calls = 0;
    // Where the first item fails, the callback has already run when this call returns. Items after
    // a failed one are not tried, so the playable id 1 behind the missing file stays silent.
    track->playShortAudioList(c.items, 1, [&] { ++calls; });
    for (int i = 0; i < c.finishesBeforeEnd; ++i) {
      EXPECT_EQ(calls, 0);
      // In the last case, finishing item 0 makes the list try the missing file, fail and call
      // back, and id 2 is never reached.
      play(static_cast<std::size_t>(i)).finish();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(playCount(), static_cast<std::size_t>(c.finishesBeforeEnd));
  }
}

TEST_F(AudioTrackTest, ShortAudioListCallbackMayStartTheNextList) {
  auto track = makeTrack();
  int calls = 0;
  // The inner list is started while the completion of the outer one is still being handled, so the
  // outer list must be done with its state before it calls back. Adding 1 and then 10 gives 11
  // only if each callback ran once.
  track->playShortAudioList({1u}, 1, [&] {
    ++calls;
    track->playShortAudioList({2u}, 1, [&] { calls += 10; });
  });
  play(0).finish();
  ASSERT_EQ(playCount(), 2u);
  EXPECT_EQ(play(1).soundText(), "audio/test/other.mp3");
  play(1).finish();
  EXPECT_EQ(calls, 11);
}

TEST_F(AudioTrackTest, ExtraChannels) {
  auto track = makeTrack();
  const unsigned a = track->createAudioChannel();
  const unsigned b = track->createAudioChannel();
  // The ids count up from 2, and the first two channels made get 2 and 3.
  EXPECT_EQ(a, 2u);
  EXPECT_EQ(b, 3u);

  track->playAudioChannelClass(a, embedded("one"), 1, 1);
  EXPECT_EQ(play(0).loops, 1);
  track->playAudioChannelID(a, 3);  // stops what the channel played
  EXPECT_TRUE(play(0).stopped);
  // The loop count was left out in the call by id, and the default is to loop without end.
  EXPECT_EQ(play(1).loops, rt::sound::LOOP_FOREVER);
  EXPECT_EQ(play(1).soundText(), "embedded entry");

  {
    rt::TraceCapture traces;
    track->playAudioChannelID(b, 1);  // a path entry is not a decoded sound
    EXPECT_TRUE(traces.contains("[AudioTrack.playAudioChannelID]"));
  }
  // Calls on an id that was never made must do nothing: no play is added and no fade is
  // registered.
  track->playAudioChannelID(99, 3);
  track->setAudioChannelVolume(99, 0.1);
  track->fadeAudioChannelToVolume(99, 0.1, 1);
  track->stopAudioChannel(99);
  track->destroyAudioChannel(99);
  EXPECT_EQ(playCount(), 2u);
  EXPECT_FALSE(isFading(*track));

  track->destroyAudioChannel(a);
  EXPECT_TRUE(play(1).stopped);
  track->playAudioChannelID(a, 3);  // gone: nothing plays
  EXPECT_EQ(playCount(), 2u);
}

TEST_F(AudioTrackTest, LoadedSoundsAreCachedOnlyWhenAsked) {
  auto track = makeTrack();
  track->playShortAudioFile(pathA);
  track->playShortAudioFile(pathA);
  // Caching is off, so the same path is decoded twice and gives two separate sound objects.
  EXPECT_EQ(sound.decodes, 2);
  EXPECT_NE(play(0).sound, play(1).sound);

  Audio::cacheLoadedSounds = true;
  track->playShortAudioFile(pathA);
  track->playShortAudioFile(pathA);
  // The two earlier loads were not kept, so the first call with caching on decodes once more and
  // the second reuses that sound.
  EXPECT_EQ(sound.decodes, 3);
  EXPECT_EQ(play(2).sound, play(3).sound);

  const std::string late = "audio/late.mp3";
  EXPECT_EQ(track->playShortAudioFile(late), nullptr);  // a failed load is not kept
  assets->add(late);
  EXPECT_NE(track->playShortAudioFile(late), nullptr);

  Audio::clearLoadedSoundsCache();
  track->playShortAudioFile(pathA);
  // The count was 3. The late file adds one once it exists, its failed attempt adds none, and the
  // cleared cache makes pathA decode again: 5.
  EXPECT_EQ(sound.decodes, 5);
}

}  // namespace
