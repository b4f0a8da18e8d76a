// Core services: signal dispatch, many delays, many running tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/core/signal.h"
#include "runtime/core/timers.h"
#include "runtime/core/tween.h"

namespace {

// Times a signal calling 1, 10 or 100 listeners, timers coming due together and tweens advancing
// together. Signal and tweens are filled once before timing; the timers are refilled in every
// iteration.
void BM_SignalDispatch(benchmark::State& state) {
  rt::Signal<int> s;
  std::vector<int> keys(static_cast<std::size_t>(state.range(0)));
  long sum = 0;
  // Each element's address is a distinct listener key; keys is never resized, so the addresses
  // stay put.
  for (auto& k : keys) s.add(&k, [&sum](int v) { sum += v; });
  for (auto _ : state) {
    s.dispatch(1);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SignalDispatch)->Arg(1)->Arg(10)->Arg(100);

// Setting 1 000 delays and running them all.
void BM_ThousandDelays(benchmark::State& state) {
  auto clock = std::make_shared<rt::ManualClock>();
  rt::setClock(clock);
  rt::Timers timers;
  int runs = 0;
  for (auto _ : state) {
    // Delays lie within 1 to 3000 (i = 857 gives 1 + 5999 % 3000 = 3000), so advancing by 3001
    // passes them all.
    for (int i = 0; i < 1000; ++i) timers.setTimeout(1 + (i * 7) % 3000, [&runs] { ++runs; });
    clock->advance(3001);
    timers.runDue(clock->nowMs());
  }
  benchmark::DoNotOptimize(runs);
  rt::setClock(nullptr);
}
BENCHMARK(BM_ThousandDelays);

// One frame's step of 1 000 running tweens.
void BM_ThousandTweensPerFrame(benchmark::State& state) {
  rt::Tweens tweens;
  std::vector<double> values(1000);
  // Against a duration of 1e9, steps of 1/30 leave every tween still running.
  for (auto& v : values) tweens.to({rt::field(v)}, {1.0}, 1e9, rt::Ease::QuadInOut);
  for (auto _ : state) {
    tweens.advance(1.0 / 30);
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_ThousandTweensPerFrame);

}  // namespace
