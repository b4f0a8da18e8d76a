// MP3 sounds made at test time: length, decoding as it plays, millisecond
// seeking, resampling of other rates, and bytes that are not MP3.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/trace.h"
#include "tools/common/media_writer.h"
#include "tests/runtime/sound/sound_test_util.h"

namespace {

using namespace zmtest;
using namespace media;
using rt::sound::SoftMixer;

struct Mp3Case {
  const char* name;
  int rate;
  int channels;
};

void PrintTo(const Mp3Case& c, std::ostream* os) { *os << c.name; }

class Mp3Decode : public ::testing::TestWithParam<Mp3Case> {};

// Largest difference between what the channel plays from `startFrame` on and
// the tone that was encoded.
float worstError(const std::vector<float>& out, const ToneFn& tone, std::int64_t startFrame,
                 int channels, std::size_t skip) {
  float worst = 0;
  for (std::size_t i = skip; i < out.size() / 2; ++i) {
    for (int side = 0; side < 2; ++side) {
      const float want = tone(startFrame + static_cast<std::int64_t>(i), channels == 1 ? 0 : side);
      worst = std::max(worst, std::fabs(out[2 * i + side] - want));
    }
  }
  return worst;
}

TEST_P(Mp3Decode, LengthAndSeekingFollowTheEncodedTone) {
  const Mp3Case c = GetParam();
  // 2 s of a 441 Hz tone; the right side quieter (mono files carry the left).
  AudioSpec spec{c.rate, c.channels, 2.0, sine(441, c.rate, 0.5f, 0.25f)};
  auto bytes = makeMp3(spec, scratchFile(".mp3"));
  ASSERT_FALSE(bytes.empty());
  auto sound = rt::sound::makeMp3Sound(bytes);
  ASSERT_TRUE(sound);
  EXPECT_NEAR(sound->lengthMs(), 2000.0, 1.0);

  // The tone as heard at 44.1 kHz.
  const ToneFn heard = sine(441, rt::sound::SAMPLE_RATE, 0.5f, c.channels == 1 ? 0.5f : 0.25f);
  for (double startMs : {0.0, 512.25, 1500.0}) {
    SCOPED_TRACE(startMs);
    SoftMixer m;
    auto ch = m.play(sound, startMs, 1, 1.0, 0);
    ASSERT_TRUE(ch);
    EXPECT_NEAR(ch->positionMs(), startMs, 0.05);
    auto out = renderMs(m, 200);
    // A resampler needs a few samples to settle after a seek.
    const std::size_t settle = c.rate == rt::sound::SAMPLE_RATE ? 0 : 64;
    const auto start = static_cast<std::int64_t>(std::llround(startMs * 44.1));
    // The encoder leaves the level about 5% low. At 44.1 kHz the decoded tone
    // lines up to the sample (one sample off already gives 0.04); resampled,
    // to within a sample or so. A millisecond off would give more than 1.
    const float err = worstError(out, heard, start, c.channels, settle);
    EXPECT_LT(err, c.rate == rt::sound::SAMPLE_RATE ? 0.032f : 0.05f);
    m.update();
    EXPECT_NEAR(ch->positionMs(), startMs + 200, 0.05);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, Mp3Decode,
                         ::testing::Values(Mp3Case{"stereo44k", 44100, 2}, Mp3Case{"mono22k", 22050, 1},
                                           Mp3Case{"stereo48k", 48000, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Mp3Sound, PlaysToItsEndLoopsAndCompletes) {
  AudioSpec spec{44100, 2, 0.5, sine(441, 44100, 0.5f, 0.5f)};
  auto sound = rt::sound::makeMp3Sound(makeMp3(spec, scratchFile(".mp3")));
  ASSERT_TRUE(sound);
  SoftMixer m;
  auto ch = m.play(sound, 0, 2, 1.0, 0);
  ASSERT_TRUE(ch);
  int completions = 0;
  ch->onComplete.add([&] { ++completions; });
  m.pump(750);
  m.update();
  EXPECT_NEAR(ch->positionMs(), 250, 0.05);  // in the second pass
  EXPECT_NEAR(ch->leftPeak(), 0.5, 0.03);
  m.pump(249);
  m.update();
  EXPECT_EQ(completions, 0);
  m.pump(2);
  m.update();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ch->playing());
}

TEST(Mp3Sound, KeepsWhatATruncatedFileHolds) {
  AudioSpec spec{44100, 2, 2.0, sine(441, 44100, 0.5f, 0.5f)};
  auto bytes = makeMp3(spec, scratchFile(".mp3"));
  ASSERT_GT(bytes.size(), 1000u);
  bytes.resize(bytes.size() / 2);
  auto sound = rt::sound::makeMp3Sound(bytes);
  ASSERT_TRUE(sound);
  EXPECT_GT(sound->lengthMs(), 800);
  EXPECT_LT(sound->lengthMs(), 1200);
  SoftMixer m;
  auto ch = m.play(sound, 0, 1, 1.0, 0);
  ASSERT_TRUE(ch);
  bool done = false;
  ch->onComplete.add([&] { done = true; });
  m.pump(sound->lengthMs() + 30);
  m.update();
  EXPECT_TRUE(done);
}

TEST(Mp3Sound, BytesWithoutMp3AudioGiveNoSound) {
  std::vector<std::uint8_t> text(4000);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>("not an mp3 "[i % 11]);
  std::vector<std::uint8_t> zeros(4000, 0);
  std::vector<std::uint8_t> noise(4000);
  std::uint32_t x = 12345;
  for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"empty", {}}, {"text", text}, {"zeros", zeros}, {"noise", noise}};
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    rt::TraceCapture traces;
    EXPECT_FALSE(rt::sound::makeMp3Sound(bytes));
    EXPECT_TRUE(traces.contains("[Sound.mp3] not an MP3:"));
  }
}

}  // namespace
