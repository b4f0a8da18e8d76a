// The installed services: the factory's two encodings, raw PCM reading, the
// SDL2 device, and timeline sound through mixer().
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/trace.h"
#include "runtime/sound/sdl_output.h"
#include "runtime/sound/timeline_sound.h"
#include "tools/common/media_writer.h"
#include "tests/runtime/sound/sound_test_util.h"

namespace {

using namespace zmtest;
using namespace media;
using rt::sound::SoftMixer;

// Checks sound from encoded bytes to mixed samples, with no need for real audio hardware. The
// fixture installs the default services, which fill a process-wide factory and mixer, and keeps
// the returned mixer so that tests can drive it by hand with render or pump; its teardown clears
// both again. The timeline tests add a frame loop that syncs a sound to a playhead and then mixes
// audio. The SDL tests use a mixer of their own.
class SoundServices : public ::testing::Test {
 protected:
  SoundServices() : mixer(rt::sound::installDefaultServices()) {}
  ~SoundServices() override {
    rt::sound::setSoundFactory({});
    rt::sound::setMixer(nullptr);
  }
  std::shared_ptr<SoftMixer> mixer;
};

TEST_F(SoundServices, FactoryReadsBothEncodingsAndMixerIsTheRealOne) {
  EXPECT_EQ(&rt::sound::mixer(), mixer.get());
  // 441 stereo frames at 44100 a second are 10 ms.
  auto wav = rt::sound::makeSound(pcmBytes(std::vector<float>(2 * 441, 0.5f)),
                                  rt::sound::Encoding::PcmFloatStereo);
  ASSERT_TRUE(wav);
  EXPECT_NEAR(wav->lengthMs(), 10, 1e-9);
  // 13230 samples don't fill whole MP3 frames of 1152: twelve of those last 313 ms, so the 1 ms
  // tolerance rules out a length counted in whole frames.
  auto mp3 = rt::sound::makeSound(makeMp3(AudioSpec{44100, 2, 0.3}, scratchFile(".mp3")),
                                  rt::sound::Encoding::Mp3);
  ASSERT_TRUE(mp3);
  EXPECT_NEAR(mp3->lengthMs(), 300, 1);
  EXPECT_TRUE(rt::sound::mixer().play(wav, 0, 1, 1, 0));
  EXPECT_TRUE(rt::sound::mixer().play(mp3, 0, 1, 1, 0));
  // Float samples are no MP3.
  EXPECT_FALSE(rt::sound::makeSound(pcmBytes(std::vector<float>(64, 0.5f)), rt::sound::Encoding::Mp3));
}

TEST_F(SoundServices, PcmIsLittleEndianFloatWithBadSamplesSilenced) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Three frames of 8 bytes: one good, one with both samples bad and one with only the left bad,
  // to show that silencing works per sample and not per frame.
  auto bytes = pcmBytes({0.25f, -0.5f, inf, nan, -inf, 0.75f});
  bytes.push_back(0x3F);  // a partial frame at the end
  rt::TraceCapture traces;
  auto sound = rt::sound::makeSound(bytes, rt::sound::Encoding::PcmFloatStereo);
  ASSERT_TRUE(sound);
  EXPECT_TRUE(traces.contains("[Sound.pcm] ignoring a trailing partial frame of 1 bytes"));
  EXPECT_NEAR(sound->lengthMs(), 3 * 1000.0 / 44100, 1e-9);
  mixer->play(sound, 0, 1, 1, 0);
  // Room for four frames, one more than the sound has, filled with 9 so that a sample render fails
  // to write shows up; the fourth must come out silent.
  std::vector<float> out(2 * 4, 9.0f);
  mixer->render(out);
  EXPECT_EQ(out, (std::vector<float>{0.25f, -0.5f, 0, 0, 0, 0.75f, 0, 0}));
}

TEST(SdlAudio, OpensADeviceAndGivesTheMixerBackWhenClosed) {
  auto mixer = std::make_shared<SoftMixer>();
  {
    auto out = rt::sound::SdlAudioOutput::open(mixer, {.bufferFrames = 512, .leadMs = 50, .driver = "dummy"});
    ASSERT_TRUE(out);
    // The 50 ms lead is 2205 frames; with the buffer's 512 that makes 2717 frames, about 61.6 ms.
    EXPECT_NEAR(mixer->latencyMs(), (2205.0 + 512) * 1000 / 44100, 1e-9);
    EXPECT_GE(mixer->framesMixed(), 2205);  // the lead is mixed before the device starts
    rt::TraceCapture traces;
    mixer->pump(10);
    EXPECT_TRUE(traces.contains("[Mixer.pump] a device is attached"));
  }
  EXPECT_EQ(mixer->latencyMs(), 0);
  // Read once the device is gone, so only the pump can add to it: 10 ms are 441 frames.
  const auto before = mixer->framesMixed();
  mixer->pump(10);
  EXPECT_EQ(mixer->framesMixed() - before, 441);
}

TEST(SdlAudio, NoDeviceLeavesTheMixerOffline) {
  auto mixer = std::make_shared<SoftMixer>();
  rt::TraceCapture traces;
  auto out = rt::sound::SdlAudioOutput::open(mixer, {.driver = "no-such-driver"});
  EXPECT_FALSE(out);
  EXPECT_TRUE(traces.contains("[SdlAudioOutput.open] no audio:"));
  EXPECT_EQ(mixer->latencyMs(), 0);
}

// A clip's frame loop, 30 frames a second: sync, then the frame's audio.
class TimelineSoundTest : public SoundServices {
 protected:
  void frame(rt::sound::TimelineSound& t, bool playing, double playheadMs, double volume = 1,
             double audioMs = rt::FRAME_MS) {
    // Sync comes before the audio, so a channel started at the playhead has moved on by one
    // frame's audio when the test looks: a start at 200 ms reads about 233 ms.
    t.sync(playing, playheadMs, volume);
    mixer->pump(audioMs);
    mixer->update();
  }
  // The peak of 0.5 on both sides makes a clip volume readable from leftPeak: volume 0.2 gives
  // 0.1.
  std::shared_ptr<rt::sound::Sound> sound = squarePcm(1000, 0.5f, 0.5f);
};

TEST_F(TimelineSoundTest, StartsAtThePlayheadStopsWithTheClipAndResumesWhereItIs) {
  rt::sound::TimelineSound t(sound);
  frame(t, true, 200);
  ASSERT_TRUE(t.channel());
  auto first = t.channel();
  EXPECT_NEAR(first->positionMs(), 200 + rt::FRAME_MS, 0.05);
  for (int i = 1; i <= 5; ++i) frame(t, true, 200 + i * rt::FRAME_MS);
  EXPECT_EQ(t.channel(), first);  // a playhead moving on frame by frame keeps the channel
  frame(t, false, 400);
  EXPECT_FALSE(t.channel());
  EXPECT_FALSE(first->playing());
  frame(t, false, 400);
  frame(t, true, 400);
  ASSERT_TRUE(t.channel());
  EXPECT_NEAR(t.channel()->positionMs(), 400 + rt::FRAME_MS, 0.05);
}

TEST_F(TimelineSoundTest, AJumpRestartsFromTheNewPlaceAndOutsideTheSoundIsSilent) {
  rt::sound::TimelineSound t(sound);
  frame(t, true, 0);
  auto first = t.channel();
  frame(t, true, 700);  // jump forwards
  ASSERT_TRUE(t.channel());
  EXPECT_NE(t.channel(), first);
  EXPECT_NEAR(t.channel()->positionMs(), 700 + rt::FRAME_MS, 0.05);
  frame(t, true, 100);  // back
  EXPECT_NEAR(t.channel()->positionMs(), 100 + rt::FRAME_MS, 0.05);
  frame(t, true, 1500);  // past the sound's end
  EXPECT_FALSE(t.channel());
  EXPECT_EQ(mixer->playingCount(), 0);
  frame(t, true, -200);  // before the sound's frame
  EXPECT_FALSE(t.channel());
}

TEST_F(TimelineSoundTest, FollowsTheClipVolumeAndDoesNotReplayASoundThatHasEnded) {
  rt::sound::TimelineSound t(sound);
  // Slow frames: 50 ms of audio for each frame the playhead moves on.
  double playhead = 800;
  frame(t, true, playhead, 0.5, 50);
  ASSERT_TRUE(t.channel());
  EXPECT_NEAR(t.channel()->leftPeak(), 0.25, 1e-6);
  frame(t, true, playhead += rt::FRAME_MS, 0.2, 50);
  EXPECT_EQ(t.channel()->volume(), 0.2);
  frame(t, true, playhead += rt::FRAME_MS, 0.2, 50);
  EXPECT_NEAR(t.channel()->leftPeak(), 0.1, 1e-6);
  // Four frames of 50 ms take the audio from 800 to 1000 ms while the playhead is only at 900. The
  // growing gap must not count as a jump, or the channel would restart and still be playing.
  frame(t, true, playhead += rt::FRAME_MS, 0.2, 50);  // the audio reaches 1000 ms
  EXPECT_FALSE(t.channel()->playing());
  // The playhead (933 ms) is still within the sound; it stays silent.
  frame(t, true, playhead += rt::FRAME_MS, 0.2, 50);
  EXPECT_FALSE(t.channel());
  EXPECT_EQ(mixer->playingCount(), 0);
  frame(t, true, 0, 0.2, 50);  // until the playhead jumps
  EXPECT_TRUE(t.channel());
}

TEST_F(TimelineSoundTest, GoingAwayStopsTheSound) {
  std::shared_ptr<rt::sound::Channel> ch;
  {
    rt::sound::TimelineSound t(sound);
    frame(t, true, 0);
    // This second owner keeps the channel alive past the timeline sound, so the later check sees
    // it stopped and not merely released.
    ch = t.channel();
    ASSERT_TRUE(ch && ch->playing());
  }
  EXPECT_FALSE(ch->playing());
}

}  // namespace
