// Mixer arithmetic on synthetic PCM: gain, pan, the output clamp, peaks,
// positions within loops, start offsets, completion and stop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "runtime/core/testing/alloc_counter.h"
#include "runtime/core/trace.h"
#include "runtime/sound/output_ring.h"
#include "tests/runtime/sound/sound_test_util.h"

namespace {

using namespace zmtest;
using rt::sound::Channel;
using rt::sound::LOOP_FOREVER;
using rt::sound::SoftMixer;

// One row of the level table. The expected values serve for both the rendered samples and the
// channel's reported peaks.
struct LevelCase {
  const char* name;
  float inL, inR;  // square-wave amplitudes of the sound
  double volume, pan;
  float wantL, wantR;  // peaks, and the largest output sample of each side
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class MixerLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(MixerLevels, OutputAndPeaksFollowGainAndPan) {
  const LevelCase c = GetParam();
  SoftMixer m;
  auto ch = m.play(squarePcm(1000, c.inL, c.inR), 0, 1, c.volume, c.pan);
  ASSERT_TRUE(ch);
  // Renders only 100 ms of a 1000 ms sound, so the channel is still playing when its peaks are
  // read; a finished one reports 0.
  auto out = renderMs(m, 100);
  // The samples are ready after rendering, but the peaks are read only after update() has
  // published them.
  m.update();
  EXPECT_NEAR(maxAbs(out, 0), c.wantL, 1e-6);
  EXPECT_NEAR(maxAbs(out, 1), c.wantR, 1e-6);
  EXPECT_NEAR(ch->leftPeak(), c.wantL, 1e-6);
  EXPECT_NEAR(ch->rightPeak(), c.wantR, 1e-6);
  // The square wave keeps its sign pattern: nothing is inverted.
  EXPECT_GE(out[0], 0.0f);
  // Samples are interleaved, so out[0] and out[2] are the left side of the first two frames, one
  // positive and one negative. The comparisons allow 0 because some cases silence the left side.
  EXPECT_LE(out[2], 0.0f);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Pan lowers the opposite side and leaves the near side at full gain: pan 0.5 gives the left 0.5 ×
// (1 - 0.5) = 0.25 while the right stays 0.5. Pan beyond 1 acts as 1, a negative or NaN volume is
// silence, and a NaN pan is the centre. The last argument turns each name into part of the test
// name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, MixerLevels,
    ::testing::Values(LevelCase{"unity", 0.5f, 0.25f, 1, 0, 0.5f, 0.25f},
                      LevelCase{"half", 0.5f, 0.5f, 0.5, 0, 0.25f, 0.25f},
                      LevelCase{"hardLeft", 0.5f, 0.5f, 1, -1, 0.5f, 0},
                      LevelCase{"hardRight", 0.5f, 0.5f, 1, 1, 0, 0.5f},
                      LevelCase{"halfRight", 0.5f, 0.5f, 1, 0.5, 0.25f, 0.5f},
                      LevelCase{"panBeyondOne", 0.5f, 0.5f, 1, 3, 0, 0.5f},
                      LevelCase{"gainAboveOne", 0.3f, 0.3f, 2, 0, 0.6f, 0.6f},
                      // 0.8 × 2: the output is clamped to full scale, the peak capped at 1.
                      LevelCase{"clamped", 0.8f, 0.2f, 2, 0, 1, 0.4f},
                      LevelCase{"negativeVolume", 0.5f, 0.5f, -0.5, 0, 0, 0},
                      LevelCase{"nanVolume", 0.5f, 0.5f, kNaN, 0, 0, 0},
                      LevelCase{"nanPan", 0.5f, 0.5f, 1, kNaN, 0.5f, 0.5f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Mixer, SumsChannelsAndClampsTheSum) {
  SoftMixer m;
  auto a = m.play(squarePcm(1000, 0.3f, 0.6f), 0, 1, 1, 0);
  auto b = m.play(squarePcm(1000, 0.3f, 0.6f), 0, 1, 1, 0);
  ASSERT_TRUE(a && b);
  auto out = renderMs(m, 50);
  m.update();
  EXPECT_NEAR(maxAbs(out, 0), 0.6f, 1e-6);  // 0.3 + 0.3
  EXPECT_EQ(maxAbs(out, 1), 1.0f);          // 0.6 + 0.6, clamped
  // Peaks are per channel, before the clamp.
  EXPECT_NEAR(a->rightPeak(), 0.6, 1e-6);
  EXPECT_NEAR(b->rightPeak(), 0.6, 1e-6);
}

TEST(Mixer, VolumeAndPanChangesRampOverOneBlockAndShowInTheNextPeaks) {
  SoftMixer m;
  auto ch = m.play(squarePcm(2000, 0.5f, 0.5f), 0, 1, 1, 0);
  // Gives the channel settled gains first, so that the changes below have something to glide from.
  renderMs(m, 50);
  m.update();
  ch->setVolume(0.5);
  ch->setPan(1);
  auto out = renderMs(m, 50);
  // No step: the first block glides from the old gains to the new ones.
  for (std::size_t i = 1; i < rt::sound::MIX_BLOCK_FRAMES; ++i) {
    // Even indices are the left side, which falls from 0.5 towards 0 as the pan goes hard right.
    // Its magnitude must not rise from one frame to the next; 1e-6 leaves room for rounding.
    EXPECT_LE(std::fabs(out[2 * i]), std::fabs(out[2 * (i - 1)]) + 1e-6);
  }
  const std::size_t after = rt::sound::MIX_BLOCK_FRAMES;
  // From the second block on the new gains hold: left 0, right 0.5 × 0.5 = 0.25.
  EXPECT_NEAR(maxAbs(out, 0, after), 0.0f, 1e-6);
  EXPECT_NEAR(maxAbs(out, 1, after), 0.25f, 1e-6);
  m.update();  // this window still holds the glide down from 0.5
  renderMs(m, 50);
  m.update();
  EXPECT_NEAR(ch->leftPeak(), 0.0, 1e-6);
  EXPECT_NEAR(ch->rightPeak(), 0.25, 1e-6);
}

// One row of the loop table. The loop count is the total number of passes, and the start offset
// shortens only the first one, so a 1000 ms sound lasts 1000 × loops - offset.
struct LoopCase {
  const char* name;
  double startMs;
  int loops;
  double playedMs;   // pumped in one go
  double wantPosMs;  // within the current loop
  bool complete;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class MixerLoops : public ::testing::TestWithParam<LoopCase> {};

// A 1000 ms sound.
TEST_P(MixerLoops, PositionIsWithinTheCurrentLoop) {
  const LoopCase c = GetParam();
  SoftMixer m;
  auto ch = m.play(squarePcm(1000, 0.5f, 0.5f), c.startMs, c.loops, 1, 0);
  ASSERT_TRUE(ch);
  // The start offset is clamped into the sound and visible before anything is mixed. The tolerance
  // of 0.03 ms is a little more than one frame, 1 / 44.1 = 0.023 ms.
  EXPECT_NEAR(ch->positionMs(), std::clamp(c.startMs, 0.0, 1000.0), 0.03);
  int completions = 0;
  ch->onComplete.add([&] { ++completions; });
  m.pump(c.playedMs);
  m.update();
  EXPECT_NEAR(ch->positionMs(), c.wantPosMs, 0.03);
  EXPECT_EQ(completions, c.complete ? 1 : 0);
  EXPECT_EQ(ch->playing(), !c.complete);
  // Ten more seconds end the finite cases that were still playing and run past the end of those
  // already done; neither may report completion twice.
  m.pump(10000);
  m.update();
  EXPECT_LE(completions, 1);
}

// From offset 250, three passes take 750 + 1000 + 1000 = 2750 ms, and a finished channel stays at
// 1000 rather than returning to 0. From 900, 5150 ms is 100 to the end, five full passes and 50
// more. An offset past the end makes the first pass empty: with one loop the sound ends at once,
// with two the second pass starts from 0.
INSTANTIATE_TEST_SUITE_P(
    Table, MixerLoops,
    ::testing::Values(LoopCase{"onceMidway", 0, 1, 400, 400, false},
                      LoopCase{"onceJustBeforeTheEnd", 0, 1, 999.9, 999.9, false},
                      LoopCase{"onceAtTheEnd", 0, 1, 1000, 1000, true},
                      LoopCase{"offsetThenLoopsFromZero", 250, 3, 1000, 250, false},
                      LoopCase{"offsetThreeLoopsEnd", 250, 3, 2750, 1000, true},
                      LoopCase{"offsetThreeLoopsNearlyEnd", 250, 3, 2749, 999, false},
                      LoopCase{"endlessManyLoopsIn", 0, LOOP_FOREVER, 7300, 300, false},
                      LoopCase{"endlessFromOffset", 900, LOOP_FOREVER, 5150, 50, false},
                      LoopCase{"zeroLoopsPlaysOnce", 0, 0, 1000, 1000, true},
                      LoopCase{"offsetPastTheEnd", 5000, 1, 10, 1000, true},
                      LoopCase{"offsetPastTheEndThenLoops", 5000, 2, 100, 100, false},
                      LoopCase{"negativeOffset", -40, 1, 100, 100, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Mixer, CompletionWaitsForUpdateAndComesInTheOrderTheAudioEnded) {
  SoftMixer m;
  // Started first but ends last, so the expected order can't come from the order of the play()
  // calls.
  auto longer = m.play(squarePcm(300, 0.5f, 0.5f), 0, 1, 1, 0);
  auto shorter = m.play(squarePcm(200, 0.5f, 0.5f), 0, 1, 1, 0);
  std::vector<std::string> order;
  longer->onComplete.add([&] { order.push_back("longer"); });
  shorter->onComplete.add([&] { order.push_back("shorter"); });
  m.pump(400);
  EXPECT_TRUE(order.empty());  // only update() dispatches
  m.update();
  EXPECT_EQ(order, (std::vector<std::string>{"shorter", "longer"}));
  EXPECT_EQ(shorter->leftPeak(), 0);  // a finished channel is silent
}

TEST(Mixer, NoCompletionAfterStopEvenWhenBothEndInOneUpdate) {
  SoftMixer m;
  auto first = m.play(squarePcm(100, 0.5f, 0.5f), 0, 1, 1, 0);
  auto second = m.play(squarePcm(150, 0.5f, 0.5f), 0, 1, 1, 0);
  auto third = m.play(squarePcm(1000, 0.5f, 0.5f), 0, 1, 1, 0);
  int secondDone = 0, thirdDone = 0;
  // Both sounds end within the same pump, at 100 and 150 ms. The first listener stops the second
  // channel while update() is still dispatching, and that must cancel a completion already due.
  first->onComplete.add([&] { second->stop(); });
  second->onComplete.add([&] { ++secondDone; });
  third->onComplete.add([&] { ++thirdDone; });
  third->stop();
  EXPECT_FALSE(third->playing());
  m.pump(200);
  m.update();
  EXPECT_EQ(secondDone, 0);
  m.pump(2000);
  m.update();
  EXPECT_EQ(thirdDone, 0);
  EXPECT_EQ(m.playingCount(), 0);
}

TEST(Mixer, AListenerCanStartTheNextSoundOnTheFreedChannel) {
  SoftMixer m(1);
  auto sound = squarePcm(100, 0.5f, 0.5f);
  auto ch = m.play(sound, 0, 1, 1, 0);
  std::shared_ptr<Channel> next;
  // With a single channel, this play() succeeds only if the finished channel is freed before its
  // listeners run.
  ch->onComplete.add([&] { next = m.play(sound, 0, 1, 1, 0); });
  m.pump(100);
  m.update();
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->playing());
}

TEST(Mixer, GivesNoChannelWhenNoneIsFreeOrTheSoundCannotPlay) {
  SoftMixer m(2);
  auto sound = squarePcm(500, 0.5f, 0.5f);
  auto a = m.play(sound, 0, 1, 1, 0);
  auto b = m.play(sound, 0, 1, 1, 0);
  ASSERT_TRUE(a && b);
  rt::TraceCapture traces;
  EXPECT_FALSE(m.play(sound, 0, 1, 1, 0));
  EXPECT_TRUE(traces.contains("[Mixer.play] no free channel"));
  // Stopping frees the channel at once; no update() is needed before the next play().
  a->stop();
  EXPECT_TRUE(m.play(sound, 0, 1, 1, 0));

  // A sound type the mixer has no way to decode. It reports a length, so the refusal can't be put
  // down to an empty sound.
  struct Foreign final : rt::sound::Sound {
    double lengthMs() const override { return 100; }
  };
  // A fresh mixer, so the refusals below are not for want of a free channel.
  SoftMixer n;
  EXPECT_FALSE(n.play(nullptr, 0, 1, 1, 0));
  EXPECT_FALSE(n.play(std::make_shared<Foreign>(), 0, 1, 1, 0));
  // Zero frames looped forever would never reach an end, so an empty sound is refused at the
  // start.
  EXPECT_FALSE(n.play(rt::sound::makePcmSound({}), 0, LOOP_FOREVER, 1, 0));
  EXPECT_EQ(n.playingCount(), 0);
}

TEST(Mixer, PumpCarriesFractionsOfAFrame) {
  SoftMixer m;
  // Each step is 44100 / 30 = 1470 frames, but 33.33… ms has no exact double and may come out just
  // under. The remainder has to carry over for the total to be exact.
  for (int i = 0; i < 30; ++i) m.pump(1000.0 / 30);
  EXPECT_EQ(m.framesMixed(), rt::sound::SAMPLE_RATE);
}

TEST(Mixer, SteadyFramesAllocateNothing) {
  SoftMixer m;
  std::vector<std::shared_ptr<Channel>> channels;
  // The sounds loop because the counted run of 60 frames lasts 2 s, far beyond 300 ms, so wrapping
  // to the start is measured as well.
  for (int i = 0; i < 16; ++i)
    channels.push_back(m.play(squarePcm(300, 0.1f, 0.1f), 0, LOOP_FOREVER, 0.5, 0));
  m.pump(100);
  m.update();
  rt::testing::AllocCounter allocs;
  for (int frame = 0; frame < 60; ++frame) {
    m.pump(1000.0 / 30);
    m.update();
    // Changing one volume per frame brings the gain ramps into the counted work.
    channels[static_cast<std::size_t>(frame % 16)]->setVolume(0.25);
  }
  EXPECT_TRUE(rt::testing::allocCounterLinked());
  EXPECT_EQ(allocs.count(), 0u);
}

// With a device the mixer runs ahead; positions, peaks and completions follow
// what the device has taken, and completion is still dispatched by update()
// on the frame thread.
TEST(MixerDevice, TimesEverythingByWhatTheDeviceHasPlayed) {
  SoftMixer m;
  auto ring = std::make_shared<rt::sound::OutputRing>(8192);
  const std::size_t lead = framesOf(100);
  m.attachOutput(ring, lead, 1024);
  // The latency is the lead plus the 1024 frames given as third argument: (4410 + 1024) / 44.1,
  // about 123 ms. Only the lead decides how far ahead update() mixes.
  EXPECT_NEAR(m.latencyMs(), (static_cast<double>(lead) + 1024) * 1000 / 44100, 1e-9);
  auto ch = m.play(squarePcm(300, 0.5f, 0.5f), 0, 1, 1, 0);
  std::thread::id completedOn;
  int completions = 0;
  ch->onComplete.add([&] {
    ++completions;
    completedOn = std::this_thread::get_id();
  });
  m.update();
  EXPECT_EQ(static_cast<std::size_t>(m.framesMixed()), lead);
  EXPECT_EQ(ch->positionMs(), 0);  // mixed, not yet heard

  // The device takes 200 ms on its own thread while the frame thread mixes.
  std::vector<float> heard;
  auto pullOnDeviceThread = [&](std::size_t frames) {
    std::thread device([&] {
      std::vector<float> buf(2 * frames);
      ring->pull(buf.data(), frames);
      heard.insert(heard.end(), buf.begin(), buf.end());
    });
    // Joining before returning keeps the steps in a fixed order and lets this thread read the
    // collected samples without a lock.
    device.join();
  };
  for (int i = 0; i < 4; ++i) {
    pullOnDeviceThread(framesOf(50));
    m.update();
  }
  EXPECT_NEAR(ch->positionMs(), 200, 6);  // to within a mixing block
  EXPECT_NEAR(ch->leftPeak(), 0.5, 1e-6);
  EXPECT_NEAR(maxAbs(heard, 0), 0.5f, 1e-6);
  EXPECT_EQ(completions, 0);
  // Everything is mixed by now, but the last 100 ms are not yet heard.
  pullOnDeviceThread(framesOf(60));
  m.update();
  EXPECT_EQ(completions, 0);
  // Brings the total heard from 260 to 320 ms, past the sound's 300 ms, so the next update() may
  // complete it.
  pullOnDeviceThread(framesOf(60));
  m.update();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completedOn, std::this_thread::get_id());
  // No pull took more than 60 ms from a lead of 100 ms topped up by each update(), so the ring
  // never ran dry.
  EXPECT_EQ(ring->silentFrames(), 0u);

  m.detachOutput();
  EXPECT_EQ(m.latencyMs(), 0);
  const auto before = m.framesMixed();
  // Without an output, pump() drives the mixing again: 10 ms is 441 frames.
  m.pump(10);
  EXPECT_EQ(m.framesMixed() - before, 441);
}

TEST(MixerDevice, ALeadLongerThanTheSoundStillEndsItWhenTheDeviceHasPlayedIt) {
  SoftMixer m;
  auto ring = std::make_shared<rt::sound::OutputRing>(framesOf(2000));
  m.attachOutput(ring, framesOf(1500));  // more blocks in flight than a channel keeps marks for
  auto ch = m.play(squarePcm(1000, 0.5f, 0.5f), 0, 1, 1, 0);
  int completions = 0;
  ch->onComplete.add([&] { ++completions; });
  m.update();
  std::vector<float> buf(2 * framesOf(100));
  double last = 0;
  for (int i = 0; i < 9; ++i) {
    ring->pull(buf.data(), framesOf(100));
    m.update();
    EXPECT_GE(ch->positionMs(), last);
    // Positions may lag behind the device but must not run ahead of it or go back, so the test
    // sets bounds instead of exact values: after the first pull, at most 100.03 ms.
    EXPECT_LE(ch->positionMs(), 100.0 * (i + 1) + 0.03);
    last = ch->positionMs();
  }
  EXPECT_EQ(completions, 0);
  ring->pull(buf.data(), framesOf(100));
  m.update();
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(ch->positionMs(), 1000, 0.03);
}

TEST(OutputRingTest, WrapsAroundKeepsOrderAndPlaysSilenceWhenDry) {
  rt::sound::OutputRing ring(100);  // rounds up to 128 frames
  EXPECT_EQ(ring.capacity(), 128u);
  std::vector<float> in(2 * 96), out(2 * 128);
  float next = 0;
  for (int round = 0; round < 5; ++round) {  // 96 + 32 frames a round: the ring wraps
    // The values keep counting up across rounds, so a sample left over from an earlier round would
    // not match.
    for (auto& s : in) s = next++;
    ASSERT_EQ(ring.write(in.data(), 96), 96u);
    EXPECT_EQ(ring.writable(), 32u);
    EXPECT_EQ(ring.write(in.data(), 96), 32u);  // only what fits: in's first 32 frames
    ASSERT_EQ(ring.pull(out.data(), 128), 128u);
    for (std::size_t i = 0; i < 2 * 96; ++i) ASSERT_EQ(out[i], in[i]);
    for (std::size_t i = 0; i < 2 * 32; ++i) ASSERT_EQ(out[2 * 96 + i], in[i]);
  }
  EXPECT_EQ(ring.silentFrames(), 0u);
  // Filled with 7 so that the zeros checked below must have been written by pull() itself.
  std::vector<float> dry(2 * 10, 7.0f);
  ring.write(in.data(), 4);
  EXPECT_EQ(ring.pull(dry.data(), 10), 4u);
  for (std::size_t i = 0; i < 2 * 4; ++i) EXPECT_EQ(dry[i], in[i]);
  for (std::size_t i = 2 * 4; i < dry.size(); ++i) EXPECT_EQ(dry[i], 0.0f);
  EXPECT_EQ(ring.silentFrames(), 6u);
  // Counts only real frames, 5 × 128 + 4 = 644; the six frames of silence are left out.
  EXPECT_EQ(ring.consumed(), 5u * 128u + 4u);
}

}  // namespace
