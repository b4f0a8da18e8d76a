// Sound: the mixer's cost with 16 channels playing, and MP3 decoding speed.
//
//   core_share  - CPU time per second of audio, printed as a time: 10ms is
//                 1% of one core, the mixer's budget for 16 channels.
//   x_realtime  - seconds of audio made per second of CPU time, printed as a
//                 rate ("/s").
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/core/frame_loop.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/source.h"
#include "tools/common/media_writer.h"

namespace {

using rt::sound::SAMPLE_RATE;

std::shared_ptr<rt::sound::Sound> noisePcm(double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * SAMPLE_RATE);
  std::vector<std::uint8_t> bytes(frames * 8);
  std::uint32_t x = 1;
  for (std::size_t i = 0; i < frames * 2; ++i) {
    x = x * 1664525u + 1013904223u;
    const float v = static_cast<float>(static_cast<int>(x >> 8) - (1 << 23)) / static_cast<float>(1 << 24);
    std::memcpy(&bytes[4 * i], &v, 4);
  }
  return rt::sound::makePcmSound(bytes);
}

void setCounters(benchmark::State& state, double audioSecondsPerIteration) {
  const double audio = audioSecondsPerIteration * static_cast<double>(state.iterations());
  state.counters["x_realtime"] = benchmark::Counter(audio, benchmark::Counter::kIsRate);
  state.counters["core_share"] =
      benchmark::Counter(audio, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One stage frame of audio (1/30 s) and the frame's update, with N channels
// of looping PCM at varied volume and pan.
void BM_MixFrame(benchmark::State& state) {
  rt::sound::SoftMixer mixer;
  std::vector<std::shared_ptr<rt::sound::Channel>> channels;
  for (int i = 0; i < state.range(0); ++i)
    channels.push_back(mixer.play(noisePcm(1.0 + 0.1 * i), 0, rt::sound::LOOP_FOREVER, 0.3 + 0.02 * i,
                                  -1.0 + 0.125 * i));
  std::vector<float> out(2 * 1470);
  for (auto _ : state) {
    mixer.render(out);
    mixer.update();
    benchmark::DoNotOptimize(out.data());
  }
  setCounters(state, 1470.0 / SAMPLE_RATE);
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(16)->Arg(32);

// Decoding a 10 s stereo 44.1 kHz MP3 (160 kbit/s) as a channel plays it.
void BM_Mp3Decode(benchmark::State& state) {
  const auto scratch = std::filesystem::temp_directory_path() / "zm_sound_bench.mp3";
  media::AudioSpec spec{44100, 2, 10.0, media::sine(441, 44100, 0.5f, 0.3f)};
  auto sound = rt::sound::makeMp3Sound(media::makeMp3(spec, scratch));
  if (!sound) {
    state.SkipWithError("could not make the MP3");
    return;
  }
  std::vector<float> out(2 * 4096);
  for (auto _ : state) {
    auto cursor = sound->open();
    while (cursor->read(out.data(), 4096) == 4096) benchmark::DoNotOptimize(out.data());
  }
  setCounters(state, 10.0);
}
BENCHMARK(BM_Mp3Decode)->Unit(benchmark::kMillisecond);

}  // namespace
