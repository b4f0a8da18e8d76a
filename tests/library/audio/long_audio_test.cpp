// The long piece: fades, cross-fades, fade-and-stop, start offsets and
// remembered positions, stepped by Audio::update at its fixed 1/30 s.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/library/audio/audio_fixture.h"

namespace {

using zmtest::AudioFixture;
using zmtest::FakeChannel;

// The tests hold one track and drive its fades by hand, so that time passes only when a test steps
// it.
class LongAudioTest : public AudioFixture {
 protected:
  LongAudioTest() {
    addFile(1, "a");
    addFile(2, "b");
    // Id 3 has a list volume other than 1, so tests can tell a faded level from a faded volume.
    addFile(3, "c", 0.7);
    track = makeTrack();
  }
  // Steps until the track leaves the fading list; gives the number of steps.
  int stepUntilDone(int limit = 1000) {
    // The limit keeps a fade that never ends from hanging the test. The count would then be far
    // from the one expected.
    int n = 0;
    while (isFading(*track) && n < limit) {
      Audio::update();
      ++n;
    }
    return n;
  }
  std::shared_ptr<AudioTrack> track;
};

TEST_F(LongAudioTest, FadesStayInRangeAndEndExactlyOnTarget) {
  // The step count is seconds × 30, as in 0.4 s → 12 and 0.7 s → 21. These lengths have no exact
  // binary form, so they show whether rounding adds or loses a step.
  struct Case {
    double from, to, seconds;
    int steps;
    // The last level applied. It differs from the target only for -0.5, where it is 0.
    double end;
  } cases[] = {
      {0, 1, 2, 60, 1},      {0, 1, 1, 30, 1},         {1, 0, 1, 30, 0},
      {1, 0, 0.4, 12, 0},    {1, 0, 0.7, 21, 0},       {0.6, 0.28, 0.7, 21, 0.28},
      {1, -0.5, 1, 30, 0},  // a level below 0 is never applied
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " over " << c.seconds << " s");
    // Each case needs a fresh piece at its own start level, with no fade left from the case
    // before.
    track->stopLongAudio();
    track->playLongAudioFile("audio/test/a.mp3", c.from);
    FakeChannel& ch = mixer().last();
    track->fadeLongAudio(c.to, c.seconds);
    // The channel has already recorded its start level, so only the changes after this point
    // belong to the fade.
    const std::size_t before = ch.levels.size();
    const int taken = stepUntilDone();
    EXPECT_EQ(static_cast<int>(ch.levels.size() - before), c.steps);
    EXPECT_EQ(taken, c.steps + 1);  // the track leaves on the step after the last change
    // An exact comparison: the last step must land on the target itself and not on a sum of small
    // increments.
    EXPECT_EQ(ch.volume(), c.end);
    // std::minmax gives references into c, which lives through the loop. The smaller end is the
    // lower bound whether the fade rises or falls.
    const auto [lo, hi] = std::minmax(c.from, c.end);
    for (std::size_t i = before; i < ch.levels.size(); ++i) {
      EXPECT_GE(ch.levels[i], lo);
      EXPECT_LE(ch.levels[i], hi);
    }
    // Fading to 0 leaves the channel running. Stopping it takes fadeOutAndStopLongAudio.
    EXPECT_FALSE(ch.stopped);
  }
}

TEST_F(LongAudioTest, FadeOfZeroSecondsAppliesAtOnce) {
  track->playLongAudioID(1);
  FakeChannel& ch = play(0);
  track->fadeLongAudio(0.5, 0);
  EXPECT_EQ(ch.volume(), 0.5);

  // The level drops at once, but the stop itself is left to the next update, which is why the
  // channel is still running two lines below.
  track->fadeOutAndStopLongAudio(0);
  EXPECT_EQ(ch.volume(), 0);
  EXPECT_FALSE(ch.stopped);
  Audio::update();
  EXPECT_TRUE(ch.stopped);
  EXPECT_FALSE(track->isPlayingLongAudio());
  EXPECT_FALSE(isFading(*track));
}

TEST_F(LongAudioTest, VolumeChangeReAimsARunningFade) {
  track->playLongAudioID(1);
  FakeChannel& ch = play(0);
  track->fadeLongAudio(0, 1);
  // Half of the 30 steps, from 1 down to 0.5.
  steps(15);
  EXPECT_NEAR(ch.volume(), 0.5, 1e-9);
  track->setVolume(2);  // the fade now ends at 2, still after 1 s in all
  EXPECT_NEAR(ch.volume(), 0.5, 1e-9);
  steps(15);
  EXPECT_EQ(ch.volume(), 2);
  // The 15 levels after the change must not dip first, which they would if the old aim of 0 were
  // still followed.
  EXPECT_TRUE(std::is_sorted(ch.levels.end() - 15, ch.levels.end()));
}

TEST_F(LongAudioTest, VolumeChangeDoesNotLiftAFadeOutToStop) {
  track->playLongAudioID(3);
  FakeChannel& ch = play(0);
  // The piece starts at its list volume 0.7 and has 30 steps to reach 0. The volume change after
  // 10 of them must neither raise the level nor lengthen the fade.
  track->fadeOutAndStopLongAudio(1);
  steps(10);
  track->setVolume(1.5);
  steps(20);
  EXPECT_EQ(ch.volume(), 0);
  // Read from the back, the levels must ascend, so the start level and every later one are
  // covered.
  EXPECT_TRUE(std::is_sorted(ch.levels.rbegin(), ch.levels.rend())) << "never rises";
  EXPECT_FALSE(ch.stopped);
  Audio::update();
  EXPECT_TRUE(ch.stopped);
  EXPECT_FALSE(track->isPlayingLongAudio());
}

TEST_F(LongAudioTest, CrossFadeKeepsTheOldPieceSilentOnThePreviousChannel) {
  track->playLongAudioID(1);
  // The arguments are id, volume and fade seconds. Two seconds are 60 steps.
  track->playLongAudioID(3, 1, 2);
  ASSERT_EQ(playCount(), 2u);
  FakeChannel& old = play(0);
  FakeChannel& now = play(1);
  EXPECT_EQ(now.startMs, 0);
  EXPECT_EQ(now.levels.front(), 0);
  EXPECT_FALSE(old.stopped);

  steps(30);
  EXPECT_NEAR(old.volume(), 0.5, 1e-9);
  // Half way to the new piece's own full level: 0.7 / 2 = 0.35.
  EXPECT_NEAR(now.volume(), 0.35, 1e-9);
  steps(30);
  EXPECT_EQ(old.volume(), 0);
  EXPECT_EQ(now.volume(), 0.7);
  // The levels are final after 60 steps, but the track leaves the list only on the step after.
  EXPECT_TRUE(isFading(*track));
  Audio::update();
  EXPECT_FALSE(isFading(*track));
  EXPECT_FALSE(old.stopped);  // plays on, silent

  // The track keeps one current and one previous channel. This start stops the silent piece in the
  // previous place and moves the current one there to fade out.
  track->playLongAudioID(2, 1, 2);  // the next start ends it
  EXPECT_TRUE(old.stopped);
  EXPECT_FALSE(now.stopped);
  steps(60);
  EXPECT_EQ(now.volume(), 0);
  EXPECT_EQ(play(2).volume(), 1);
}

TEST_F(LongAudioTest, StartWithoutCrossFadeReplacesThePiece) {
  track->playLongAudioID(1);
  track->playLongAudioID(2, 0.5);
  // With no fade time the old piece is stopped at once and not moved to the previous channel.
  EXPECT_TRUE(play(0).stopped);
  EXPECT_EQ(play(1).volume(), 0.5);
  EXPECT_TRUE(track->isPlayingLongAudio());
}

TEST_F(LongAudioTest, StartsThatNameNothingChangeNothing) {
  track->playLongAudioID(1, 0.5);
  struct Case {
    const char* what;
    // Each call asks for a cross-fade of 2 s, so a start that gave up too late would show as a
    // fade or a stop on the playing piece.
    std::function<void()> run;
  } cases[] = {
      {"current id at another volume", [&] { track->playLongAudioID(1, 1, 2); }},
      {"id without entry", [&] { track->playLongAudioID(9, 1, 2); }},
      {"negative id", [&] { track->playLongAudioID(-5, 1, 2); }},
      {"missing file", [&] { track->playLongAudioFile("audio/none.mp3", 1, 2, 1, false, 0, 2); }},
      {"empty path", [&] { track->playLongAudioFile("", 1, 2); }},
      {"no sound", [&] { track->playLongAudioSound(nullptr, 1, 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
    EXPECT_EQ(playCount(), 1u);
    // Only the start level is on record, so the volume was not touched either.
    EXPECT_EQ(play(0).levels.size(), 1u);
    EXPECT_FALSE(play(0).stopped);
    EXPECT_FALSE(isFading(*track));
  }
  track->storeLongAudioPosition();  // the id is still 1: a start by id 1 is still a no-op
  track->playLongAudioID(1, 1, 2);
  EXPECT_EQ(playCount(), 1u);
}

TEST_F(LongAudioTest, RestartRightAfterFadeOutCancelsTheStop) {
  track->playLongAudioID(1);
  FakeChannel& fading = play(0);
  // This clears the current id at once, although the piece is still sounding for another second.
  track->fadeOutAndStopLongAudio(1);
  steps(15);
  const double reached = fading.volume();
  EXPECT_NEAR(reached, 0.5, 1e-9);

  track->playLongAudioID(1, 1, 2);  // the id was cleared, so the piece starts anew
  ASSERT_EQ(playCount(), 2u);
  FakeChannel& fresh = play(1);
  EXPECT_EQ(fresh.soundText(), "audio/test/a.mp3");
  EXPECT_EQ(fresh.levels.front(), 0);

  Audio::update();
  // The cross-fade takes the old piece over at 0.5 and spreads that over 60 steps, so the first
  // step takes off about 0.0083.
  EXPECT_NEAR(fading.volume(), reached - reached / 60, 1e-9);  // from where it was, over 2 s
  steps(59);
  EXPECT_EQ(fading.volume(), 0);
  EXPECT_EQ(fresh.volume(), 1);
  steps(5);
  // The stop that belonged to the first fade-out must be gone. Five steps past the end give it
  // time to show if it were not.
  EXPECT_FALSE(fading.stopped);
  EXPECT_FALSE(fresh.stopped);
  EXPECT_TRUE(track->isPlayingLongAudio());
}

TEST_F(LongAudioTest, StopLongAudioEndsBothChannelsAndTheirFades) {
  track->playLongAudioID(1);
  track->playLongAudioID(2, 1, 2);
  steps(10);
  track->stopLongAudio();
  EXPECT_TRUE(play(0).stopped);
  EXPECT_TRUE(play(1).stopped);
  EXPECT_FALSE(track->isPlayingLongAudio());
  EXPECT_FALSE(isFading(*track));

  track->playLongAudioID(2, 0.8);  // the id was cleared; no fade carries over
  ASSERT_EQ(playCount(), 3u);
  // Exactly the start volume: a cross-fade left over from before the stop would have begun at 0 or
  // gone on moving the level.
  EXPECT_EQ(play(2).volume(), 0.8);
  track->setVolume(0.5);
  EXPECT_EQ(play(2).volume(), 0.5);  // applied at once, not taken as a fade re-aim
  steps(30);
  EXPECT_EQ(play(2).volume(), 0.5);
}

TEST_F(LongAudioTest, StartOffsetPlaysOnceThenLoopsFromTheStart) {
  // The last three arguments are the loop count, rememberPosition and the start in milliseconds.
  track->playLongAudioID(1, 1, 0, rt::sound::LOOP_FOREVER, false, 5000);
  FakeChannel& first = play(0);
  EXPECT_EQ(first.startMs, 5000);
  // The pass from the offset is played once, and its completion starts the endless loop from 0.
  EXPECT_EQ(first.loops, 1);
  track->setVolume(0.5);
  first.finish();
  ASSERT_EQ(playCount(), 2u);
  EXPECT_EQ(play(1).startMs, 0);
  EXPECT_EQ(play(1).loops, rt::sound::LOOP_FOREVER);
  EXPECT_EQ(play(1).volume(), 0.5);  // the volume it has by then
  // The second pass reuses the loaded sound.
  EXPECT_EQ(play(1).sound, first.sound);
}

TEST_F(LongAudioTest, StartOffsetRestartSurvivesACrossFade) {
  track->playLongAudioID(1, 1, 0, rt::sound::LOOP_FOREVER, false, 5000);
  track->playLongAudioID(2, 1, 2);
  steps(30);
  // The piece is now on the previous channel and half faded. Its restart must take over that place
  // and the level of 0.5, not become the current piece.
  play(0).finish();  // the faded-out piece reaches its end
  ASSERT_EQ(playCount(), 3u);
  FakeChannel& again = play(2);
  EXPECT_EQ(again.soundText(), "audio/test/a.mp3");
  EXPECT_EQ(again.startMs, 0);
  EXPECT_NEAR(again.volume(), 0.5, 1e-9);
  steps(30);
  EXPECT_EQ(again.volume(), 0);  // and goes on fading out
  EXPECT_EQ(play(1).volume(), 1);
  play(1).finish();  // the current piece loops forever; nothing restarts it
  EXPECT_EQ(playCount(), 3u);

  track->playLongAudioID(3, 1, 2);
  EXPECT_TRUE(again.stopped);
}

TEST_F(LongAudioTest, RememberedPositionsSurviveCrossFades) {
  track->playLongAudioID(1, 1, 2, rt::sound::LOOP_FOREVER, true);
  EXPECT_EQ(play(0).startMs, 0);
  play(0).position = 1234.7;
  // The position is cut down to whole milliseconds, not rounded: 1234.7 gives 1234.
  EXPECT_EQ(track->getLongAudioPosition(), 1234u);
  track->storeLongAudioPosition();

  track->playLongAudioID(2, 1, 2, rt::sound::LOOP_FOREVER, true);
  EXPECT_EQ(play(1).startMs, 0);  // nothing stored for 2 yet
  play(1).position = 777;
  steps(20);
  // Positions are kept per id, so storing 777 for id 2 leaves the 1234 of id 1 in place.
  track->storeLongAudioPosition();

  track->playLongAudioID(1, 1, 2, rt::sound::LOOP_FOREVER, true);
  EXPECT_EQ(play(2).startMs, 1234);
  EXPECT_EQ(play(2).loops, 1);
  track->playLongAudioID(2, 1, 2, rt::sound::LOOP_FOREVER, true, 50);
  // The stored position wins over the start time of 50 given in the call.
  EXPECT_EQ(play(3).startMs, 777);
  track->playLongAudioID(1, 1, 2, rt::sound::LOOP_FOREVER, false, 50);
  EXPECT_EQ(play(4).startMs, 50);  // without rememberPosition the start time holds

  track->stopLongAudio();
  EXPECT_EQ(track->getLongAudioPosition(), 0u);
}

TEST_F(LongAudioTest, ExtraChannelFadesStepWithTheTrack) {
  list->addAudioClass(5, embedded("x"), 0.5);
  const unsigned ch = track->createAudioChannel();
  track->playAudioChannelID(ch, 5);
  track->fadeAudioChannelToVolume(ch, 0, 0.5);
  EXPECT_TRUE(isFading(*track));
  // 0.5 s is 15 steps, and the track leaves on the 16th, the same rule as for the long piece.
  EXPECT_EQ(stepUntilDone(), 16);
  EXPECT_EQ(play(0).volume(), 0);
  EXPECT_FALSE(play(0).stopped);
}

TEST_F(LongAudioTest, ReplacedTrackLeavesTheFadingList) {
  Audio::music = track;
  track->playLongAudioID(1);
  track->playLongAudioID(2, 1, 2);
  ASSERT_EQ(Audio::fadingTracksList().size(), 1u);
  // The test gives up its own reference first, so that replacing Audio::music drops the last one
  // and destroys the track.
  track.reset();
  Audio::music = std::make_shared<AudioTrack>();  // the old track goes
  EXPECT_TRUE(Audio::fadingTracksList().empty());
  EXPECT_TRUE(play(0).stopped);
  EXPECT_TRUE(play(1).stopped);
  // Stepping once more shows that the update no longer reaches the destroyed track.
  steps(3);
}

TEST_F(LongAudioTest, EachTrackJoinsTheFadingListOnce) {
  auto other = makeTrack();
  track->playLongAudioID(1);
  other->playLongAudioID(2);
  track->fadeLongAudio(0.5, 1);
  other->fadeLongAudio(0.5, 0.5);
  // A second fade on a track already in the list must not add it again.
  track->fadeLongAudio(0.2, 1);
  ASSERT_EQ(Audio::fadingTracksList().size(), 2u);
  EXPECT_EQ(Audio::fadingTracksList()[0], track.get());
  // The fade of 0.5 s needs 15 steps and one to leave, while the other track still has about half
  // of its second to go.
  steps(16);
  ASSERT_EQ(Audio::fadingTracksList().size(), 1u);  // the shorter fade has left
  EXPECT_EQ(Audio::fadingTracksList()[0], track.get());
}

}  // namespace
