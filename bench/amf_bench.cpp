// AMF3 decode and encode of a large animation-like value: 40 timelines of
// 100 frames of 20 layers, each layer with its matrix (about 168 000 objects
// sharing six classes, names drawn from a few strings). Target: decode at
// 150 MB/s or more.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/amf/amf.h"
#include "tests/runtime/amf/amf_fixtures.h"

namespace {

// Times decoding and encoding of one synthetic clip, each both as registered record classes and as
// generic values. The clip, its encoded bytes and two registries sit in a fixture built once and
// shared by the benchmarks, which fetch it before their timed loops so that building it is not
// measured. Each throughput figure is based on the size of those same bytes.
std::shared_ptr<amftest::Clip> makeClip() {
  auto clip = std::make_shared<amftest::Clip>();
  const char* names[] = {"body", "head", "arm_l", "arm_r", "leg_l", "leg_r", "shadow", ""};
  int n = 0;
  for (int t = 0; t < 40; ++t) {
    auto tl = std::make_shared<amftest::Timeline>();
    tl->frames.push_back(nullptr);  // slot 0 holds no frame
    for (int f = 1; f <= 100; ++f) {
      auto fr = std::make_shared<amftest::Frame>();
      for (int l = 0; l < 20; ++l, ++n) {
        auto layer = std::make_shared<amftest::Layer>();
        layer->libraryID = n % 300;
        layer->type = 1 + n % 3;
        layer->instanceName = names[n % 8];
        // n runs on across frames and timelines, from 0 to 79 999, and the differing moduli keep
        // neighbouring layers unlike. Layer 8, for example, gets 1.01, 0.04, -0.06, 0.98, 20.5 and
        // -26.
        layer->matrix = {1.0 + (n % 7) * 0.01, 0.02 * (n % 3), -0.02 * (n % 5), 0.98, 12.5 + n % 100, -3.25 * (n % 11)};
        layer->pivotX = n % 64;
        layer->pivotY = 0.5 * (n % 32);
        fr->layers.push_back(layer);
      }
      fr->layersNum = 20;
      tl->frames.push_back(fr);
    }
    tl->framesNum = 100;
    tl->frameLabels = {{"start", 1}, {"loop", 20}, {"end", 100}};
    tl->maxImages = 20;
    clip->timelineLibrary.push_back(tl);
  }
  return clip;
}

struct Fixture {
  rt::amf::Registry records;
  // Nothing is registered here, so decoding with it gives generic values.
  rt::amf::Registry none;
  std::shared_ptr<amftest::Clip> clip = makeClip();
  std::vector<std::uint8_t> bytes;
  Fixture() {
    // clip is already built by its member initialiser; registration comes before encoding because
    // the encoder is given this registry.
    amftest::registerRecords(records);
    bytes = rt::amf::encodeRecord(clip, &records);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_DecodeRecords(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto clip = rt::amf::decodeAs<amftest::Clip>(f.bytes, {.registry = &f.records});
    // SkipWithError does not leave the loop body, so the line below still runs on the failed
    // result.
    if (!clip) state.SkipWithError(clip.error().text().c_str());
    benchmark::DoNotOptimize(clip);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_DecodeRecords)->Unit(benchmark::kMillisecond);

void BM_DecodeGeneric(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto v = rt::amf::decode(f.bytes, {.registry = &f.none});
    if (!v) state.SkipWithError(v.error().text().c_str());
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_DecodeGeneric)->Unit(benchmark::kMillisecond);

void BM_EncodeRecords(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto out = rt::amf::encodeRecord(f.clip, &f.records);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_EncodeRecords)->Unit(benchmark::kMillisecond);

void BM_EncodeGeneric(benchmark::State& state) {
  auto& f = fixture();
  // Decoded once outside the timed loop, so only the encoding is measured.
  auto v = rt::amf::decode(f.bytes, {.registry = &f.none});
  for (auto _ : state) {
    auto out = rt::amf::encode(*v, &f.none);
    benchmark::DoNotOptimize(out);
  }
  // Counts the fixture's bytes rather than out.size(), so encode and decode rates share one
  // measure.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_EncodeGeneric)->Unit(benchmark::kMillisecond);

}  // namespace
